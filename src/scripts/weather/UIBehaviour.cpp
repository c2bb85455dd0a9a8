/*
 * Polls the weather each frame and pushes it onto two entities that Init looks up by name. Colour,
 * animation flag and particle rate are simply rewritten each time, so repeating them does no harm.
 * The sun's position is different: it moves by a relative step, and m_sunRaised remembers which
 * side of that step it is on.
 */
#include "scripts/weather/UIBehaviour.h"

#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "scripts/GameLogic.h"
#include "scripts/ScriptKind.h"

namespace
{
constexpr uint8_t kBright = 255;
constexpr uint8_t kStormGrey = 125;
constexpr float kDrizzleRate = 10.0f;
} // namespace

UIBehaviour::UIBehaviour() : ScriptClass(kTypeName, ScriptKind::UIBehaviour) {}

void UIBehaviour::Init()
{
    m_sun = FindEntity("sun");
    m_cloud = FindEntity("cloud");
    // Wherever the level places the sun counts as raised. A level that starts in Rain therefore
    // lowers it once, in the first Update.
    m_sunRaised = true;
}

void UIBehaviour::Update(double)
{
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    if (weather != Weather::Clear && weather != Weather::Rain && weather != Weather::Snow)
        return;
    const bool clear = weather == Weather::Clear;
    if (SpriteComponent* sun = m_sun ? m_sun->GetComponent<SpriteComponent>() : nullptr)
        sun->m_animating = clear;
    else
        ReportMissing("finds no entity \"sun\" with a sprite");
    // Without this test the sun would drift another 25 units every frame.
    if (clear != m_sunRaised)
        MoveSun(clear);
    const uint8_t grey = weather == Weather::Rain ? kStormGrey : kBright;
    Colour(grey);
    Drizzle(clear ? 0.0f : kDrizzleRate, clear ? nullptr : &grey);
}

void UIBehaviour::MoveSun(bool raise)
{
    auto* transform = m_sun ? m_sun->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
    {
        ReportMissing("finds no entity \"sun\" with a transform");
        return;
    }
    // Set only once a transform is found, so a move that could not be made is tried again next
    // frame.
    m_sunRaised = raise;
    const float step = raise ? kSunDrop : -kSunDrop;
    transform->Translate({step, step, 0.0f});
}

void UIBehaviour::Colour(uint8_t grey) const
{
    for (Entity* entity : {m_sun, m_cloud})
        if (auto* sprite = entity ? entity->GetComponent<SpriteComponent>() : nullptr)
            sprite->m_colour = {grey, grey, grey, kBright};
}

void UIBehaviour::Drizzle(float rate, const uint8_t* grey) const
{
    auto* emitter = m_cloud ? m_cloud->GetComponent<EmitterComponent>() : nullptr;
    if (!emitter)
    {
        ReportMissing("finds no entity \"cloud\" with a sprite and a particle system");
        return;
    }
    emitter->m_rate = rate;
    // Clear passes null: the rate falls to 0 and the particle colour stays as it was.
    if (grey)
        emitter->m_colour.r = emitter->m_colour.g = *grey;
}
