/*
 * Plays the opening in two stages: a walk that lasts until a trigger is touched, then a timeline
 * read off m_timer. Update does one or the other and afterwards checks the contacts, so a scene
 * change made there takes effect on the next frame. Only the timeline advances m_timer, so its
 * times count from the start of scene two. Props are looked up by name each time they are needed,
 * and a missing one costs only its own effect.
 */
#include "scripts/cutscenes/PlayerCutScene.h"

#include "audio/AudioComponent.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/CutsceneCues.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Passes null through, so a lookup by name can be nested in the call without a check between.
EmitterComponent* EmitterOf(Entity* entity)
{
    return entity ? entity->GetComponent<EmitterComponent>() : nullptr;
}

AudioComponent* AudioOf(Entity* entity)
{
    return entity ? entity->GetComponent<AudioComponent>() : nullptr;
}
} // namespace

PlayerCutScene::PlayerCutScene() : ScriptClass(kTypeName, ScriptKind::PlayerCutScene) {}

void PlayerCutScene::Init()
{
    m_audio = OwnerAudio();
    PlaySound(0);
    Entity* crash = FindEntity("Crash");
    // Must be read before the flash changes the scale, because FlashCrash uses it as the lower
    // limit when shrinking.
    if (auto* transform = crash ? crash->GetComponent<TransformComponent>() : nullptr)
        m_crashRestScale = transform->m_scale;
    if (!FindEntity("Scene2Trigger"))
    {
        ReportMissing("finds no entity \"Scene2Trigger\": the second scene starts at once");
        StartSceneTwo();
    }
}

Entity* PlayerCutScene::Prop(const char* name) const
{
    Entity* entity = FindEntity(name);
    if (!entity)
        ReportMissing(std::string("finds no entity \"") + name + "\": that part of the opening is skipped");
    return entity;
}

void PlayerCutScene::Update(double dt)
{
    if (KeyDown(VK_ESCAPE))
    {
        GameLogic::Instance()->ChangeLevel(kNextLevel);
        return;
    }
    const float fdt = static_cast<float>(dt);
    if (!m_sceneTwo)
        Walk(fdt);
    else
        StepTimeline(fdt);
    ReactToTriggers();
}

void PlayerCutScene::Walk(float dt)
{
    TransformComponent* transform = OwnerTransform();
    if (!transform)
    {
        ReportMissing("has no transform: the walk is skipped");
        return;
    }
    const float x = transform->GetPosition().x;
    // The bob takes its phase from the x position and not from time, so it follows the ground
    // covered and repeats every pi units.
    transform->Translate({kWalkSpeed * dt, 0.75f * std::sin(2.0f * x), 0.0f});
}

void PlayerCutScene::ReactToTriggers()
{
    for (Entity* other : TouchingEntities())
    {
        if (other->m_name == "RainTrigger")
        {
            Entity* rain = Prop("Rain1");
            if (EmitterComponent* emitter = EmitterOf(rain))
            {
                emitter->m_emitting = true;
                // Added on every frame of contact, so the rain thickens while the character
                // crosses the trigger: 60 frames add 30 to the rate.
                emitter->m_rate += 0.5f;
            }
            cutscene::PlayEntryOnce(AudioOf(rain), 2);
        }
        else if (other->m_name == "Scene2Trigger" && !m_sceneTwo)
            StartSceneTwo();
    }
}

void PlayerCutScene::StartSceneTwo()
{
    m_sceneTwo = true;
    StopSound(0);
    PlaySound(1);
}

void PlayerCutScene::StepTimeline(float dt)
{
    if (EmitterComponent* drizzle = EmitterOf(Prop("Rain1")))
        drizzle->m_emitting = false;
    FadeBlackGround();
    if (!m_panned)
        FlashCrash(dt);
    // The first frame at or past 4.2 s pans. The flag is set even when the ship or camera is
    // missing, so there is one attempt, and it also ends the calls to FlashCrash.
    if (!m_panned && m_timer >= kPanTime)
    {
        if (Entity* ship = Prop("BrokenShip"))
        {
            if (CameraBehaviour* camera = cutscene::FindCameraBehaviour())
                camera->PanTo(cutscene::PositionOf(ship));
            else
                ReportMissing("finds no camera with a \"camerabehaviour\": the pan is skipped");
        }
        m_panned = true;
    }
    // Runs on every frame from 6 s on, not just once.
    if (m_timer >= kStormTime)
    {
        Entity* storm = Prop("Rain");
        if (EmitterComponent* emitter = EmitterOf(storm))
            emitter->m_emitting = true;
        cutscene::PlayEntryOnce(AudioOf(storm), 2);
        StopSound(1);
        PlaySound(2);
    }
    if (m_timer >= kEndTime)
        GameLogic::Instance()->ChangeLevel(kNextLevel);
    // Advanced last, so the first step of the timeline sees time 0.
    m_timer += dt;
}

void PlayerCutScene::FadeBlackGround()
{
    auto* sprite = [this]
    {
        Entity* black = Prop("BlackGround");
        return black ? black->GetComponent<SpriteComponent>() : nullptr;
    }();
    if (!sprite)
        return;
    // Moves one step per frame: up until 4 s, unchanged until 6 s, then down. The limits stop it
    // at 251 and 5, so the 8-bit value cannot wrap.
    uint8_t& alpha = sprite->m_colour.a;
    if (m_timer <= 4.0f && alpha <= 250)
        ++alpha;
    else if (m_timer >= 6.0f && alpha > 5)
        --alpha;
}

void PlayerCutScene::FlashCrash(float dt)
{
    Entity* crash = Prop("Crash");
    auto* transform = crash ? crash->GetComponent<TransformComponent>() : nullptr;
    if (!transform || m_timer < 3.0f || m_timer >= 4.0f)
        return;
    cutscene::SetShown(crash, true);
    Vec3& scale = transform->m_scale;
    // Half a second of growth adds about 1024 in x and 512 in y, and the next half second takes
    // the same away.
    if (m_timer < 3.5f)
        scale = scale + Vec3{2048.0f * dt, 1024.0f * dt, 0.0f};
    else // back down to where it started, not past it when the frames do not split evenly
        scale = {std::max(m_crashRestScale.x, scale.x - 2048.0f * dt),
                 std::max(m_crashRestScale.y, scale.y - 1024.0f * dt), scale.z};
}
