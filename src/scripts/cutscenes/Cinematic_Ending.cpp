/*
 * Plays a scripted scene as a chain of one-way steps, Walk, Bubble, Fly and Drift, of which Update
 * runs one per frame. The contacts of the boar, fetched once per frame, decide when a step ends,
 * except for Bubble, which runs on a timer. Each step sets the flag that selects its successor,
 * and no step clears it again. Leaving goes through m_skip: Escape, GiveUp and the end of Drift
 * set it, and Update then asks for the next level instead of playing on.
 */
#include "scripts/cutscenes/Cinematic_Ending.h"

#include "audio/AudioComponent.h"
#include "core/BasePath.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/RigidBody.h"
#include "platform/Cursor.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/cutscenes/CutsceneCues.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
// The first entity of `root`'s family (below it, depth first) with `tag`.
Entity* FindTagged(const Entity* root, const std::string& tag)
{
    // Depth first means a child's whole subtree is searched before its next sibling, so a deep
    // match under the first child beats a direct second child. The root itself is not tested.
    for (Entity* child : root->m_children)
    {
        if (!child)
            continue;
        if (child->m_tag == tag)
            return child;
        if (Entity* deeper = FindTagged(child, tag))
            return deeper;
    }
    return nullptr;
}

bool Touches(const std::vector<Entity*>& touching, const Entity* entity)
{
    return entity && std::find(touching.begin(), touching.end(), entity) != touching.end();
}
} // namespace

Cinematic_Ending::Cinematic_Ending() : ScriptClass(kTypeName, ScriptKind::Cinematic_Ending) {}

Entity* Cinematic_Ending::FindChild(const char* tag) const
{
    Entity* child = m_owner ? FindTagged(m_owner, tag) : nullptr;
    if (!child)
        ReportMissing(std::string("has no child tagged \"") + tag + "\"");
    return child;
}

void Cinematic_Ending::Init()
{
    m_fireboar = FindChild("Fireboar");
    m_tiki = FindChild("Tiki");
    m_bubbles = FindChild("Bubbles");
    m_enemies = FindChild("enemies");
    m_audio = OwnerAudio();
    PlaySound(4);
    platform::ShowCursor(false);
    // Update tests m_skip before it uses the boar, so giving up here keeps the steps from
    // dereferencing a null m_fireboar.
    if (!m_fireboar)
        GiveUp("has no boar to walk");
}

bool Cinematic_Ending::CreditsThere()
{
    // A game without its credits level still ends in the menu.
    std::error_code error;
    // The overload with an error code returns false on a file system error instead of throwing, so
    // trouble reading the folder also leads to the menu.
    return std::filesystem::is_regular_file(
        std::filesystem::path(BasePath()) / GameLogic::kLevelFolder / kCreditsLevel, error);
}

void Cinematic_Ending::GiveUp(const std::string& why)
{
    ReportMissing(why + ": the ending goes straight to the menu");
    m_skip = true;
}

void Cinematic_Ending::Update(double dt)
{
    if (KeyDown(VK_ESCAPE))
        m_skip = true;
    if (m_skip)
    {
        // The condition groups as (m_playedOut && CreditsThere()), so the disk is only asked after
        // a full play-through; Escape and GiveUp leave m_playedOut false and get kNextLevel.
        GameLogic::Instance()->ChangeLevel(m_playedOut && CreditsThere() ? kCreditsLevel : kNextLevel);
        return;
    }
    const float fdt = static_cast<float>(dt);
    const std::vector<Entity*> touching = cutscene::TouchingEntitiesOf(m_fireboar);
    // Tested from the latest step back to the first, because earlier flags stay set: m_bubbling is
    // still true while the boar flies.
    if (m_flying && m_atWaypoint)
        Drift(fdt, touching);
    else if (m_flying)
        Fly(fdt, touching);
    else if (m_bubbling)
        Bubble(dt);
    else
        Walk(fdt, touching);

    // The steps only set m_walking; the looped sound is started and stopped here, after the step
    // has settled the flag for this frame.
    if (m_walking)
        PlaySound(1, -1);
    else
        StopSound(1);
    FloatTiki(fdt);
}

void Cinematic_Ending::Walk(float dt, const std::vector<Entity*>& touching)
{
    cutscene::MoveBy(m_fireboar, {kWalkSpeed * dt, 0.0f, 0.0f});
    m_walking = true;
    if (std::any_of(touching.begin(), touching.end(),
                    [](const Entity* e) { return e->m_tag == "Checkpoint"; }))
    {
        m_bubbling = true;
        cutscene::SetShown(m_bubbles, true);
        m_walking = false;
    }
}

void Cinematic_Ending::Bubble(double dt)
{
    PlaySound(2);
    auto* sprite = m_fireboar->GetComponent<SpriteComponent>();
    if (sprite)
        sprite->m_animating = false;
    cutscene::SetShown(m_bubbles, true);
    // Counts down from 2 s, so at 0.5 s per frame the fourth call goes on to the flight.
    m_bubbleTime -= dt;
    if (m_bubbleTime > 0.0)
        return;
    m_flying = true;
    cutscene::SetShown(m_bubbles, false);
    if (sprite)
    {
        sprite->m_animating = true;
        sprite->m_timePerFrame = 0.1f;
    }
    // Checked as the flight begins, since Fly has no other way to end than touching a waypoint.
    if (!cutscene::LabelExists("waypoint"))
        GiveUp("finds no entity named or tagged \"waypoint\" to fly to");
}

void Cinematic_Ending::Fly(float dt, const std::vector<Entity*>& touching)
{
    cutscene::MoveBy(m_fireboar, {kFlySpeed * dt, 0.0f, 0.0f});
    m_walking = true;
    auto* body = m_fireboar->GetComponent<RigidBody>();
    // The push is renewed on every frame of contact, while m_metEnemies limits the sound and the
    // bounce animation to the first one.
    if (Touches(touching, m_enemies) || cutscene::AnyLabelled(touching, "enemies"))
    {
        if (body)
            body->velocity = {100.0f, 400.0f, 0.0f};
        m_walking = false;
        if (!m_metEnemies)
        {
            m_metEnemies = true;
            PlaySound(3);
            if (auto* sprite = m_fireboar->GetComponent<SpriteComponent>())
            {
                sprite->m_currAnim = 1;
                sprite->m_repeat = false;
            }
        }
    }
    if (cutscene::AnyLabelled(touching, "waypoint"))
    {
        m_atWaypoint = true;
        m_walking = false;
        m_metEnemies = false;
        if (!cutscene::LabelExists("floor"))
            GiveUp("finds no entity named or tagged \"floor\" to land on");
    }
}

void Cinematic_Ending::Drift(float dt, const std::vector<Entity*>& touching)
{
    m_walking = false;
    // Cleared every frame so that speed left from the bounce does not add to the drift, which
    // moves the boar by position alone.
    if (auto* body = m_fireboar->GetComponent<RigidBody>())
        body->velocity = {0.0f, 0.0f, 0.0f};
    if (auto* sprite = m_fireboar->GetComponent<SpriteComponent>())
    {
        sprite->m_currAnim = 0;
        sprite->m_currSprite = 1;
        sprite->m_animating = false;
    }
    // The boar takes the tiki's vertical step of the previous frame, as FloatTiki runs after this,
    // and the same sideways speed, so the two travel together. Without a tiki the bob stays 0 and
    // the boar drifts level.
    cutscene::MoveBy(m_fireboar, {kDriftSpeed * dt, m_tikiBob, 0.0f});
    cutscene::MoveBy(m_tiki, {kDriftSpeed * dt, 0.0f, 0.0f});
    if (cutscene::AnyLabelled(touching, "floor"))
    {
        m_skip = true;
        m_playedOut = true;
    }
}

void Cinematic_Ending::FloatTiki(float dt)
{
    if (!m_tiki)
        return;
    // m_tikiBob is a step per frame that gains or loses 0.35 * dt: with dt 0.02 it grows by 0.007
    // at or below the line and shrinks by 0.007 above it. The tiki therefore crosses the line
    // still moving and swings back.
    m_tikiBob += cutscene::PositionOf(m_tiki).y <= kTikiFloatLine ? 0.35f * dt : -0.35f * dt;
    cutscene::MoveBy(m_tiki, {0.0f, m_tikiBob, 0.0f});
}
