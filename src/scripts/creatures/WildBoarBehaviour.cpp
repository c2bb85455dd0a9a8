/*
 * Drives a patrolling creature whose collider, sprite, sound and emitter follow the weather. Each
 * frame Update gathers the owner's parts and contacts, then runs either RunBounce or ApplyForm and
 * the handler of the current weather, followed by Patrol for a moving boar outside snow. The
 * handlers share m_aiState and m_aiPrevState, which step from Spawn through Idle to Move.
 * CheckSpikes comes last, so its return to Spawn overrides what the handlers chose.
 */
#include "scripts/creatures/WildBoarBehaviour.h"

#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/player/PlayerLink.h"

#include <cmath>

namespace
{
constexpr float kBounceFrameTime = 0.15f;
constexpr float kFireTrailRate = 75.0f;

// The x of the emitter's velocity and spread to one side, so the fire trails behind.
void TurnTrail(EmitterComponent* emitter, float side)
{
    if (!emitter)
        return;
    // fabs drops the old sign first, so repeated calls while the boar still touches a waypoint
    // change nothing: with side -1 an x of 30 becomes -30 and stays -30.
    for (Vec3* v : {&emitter->m_defVel, &emitter->m_offset, &emitter->m_modVel, &emitter->m_modPos})
        v->x = side * std::fabs(v->x);
}
} // namespace

WildBoarBehaviour::WildBoarBehaviour() : ScriptClass(kTypeName, ScriptKind::WildBoarBehaviour) {}

void WildBoarBehaviour::Init()
{
    m_audio = OwnerAudio();
    m_aiState = m_aiPrevState = Idle;
    if (RigidBody* body = OwnerBody())
        body->state = RigidBody::Dynamic;
    else
        ReportMissing("has no rigidbody");
    if (TransformComponent* transform = OwnerTransform())
        m_spawnPoint = transform->GetPosition();
}

// Looks the parts up on each call instead of storing them. Missing ones are reported but stay
// null, so every user of Parts has to test for that.
WildBoarBehaviour::Parts WildBoarBehaviour::TakeParts() const
{
    Parts parts{OwnerSprite(), OwnerBody(), Owner<AABB>(), Owner<EmitterComponent>()};
    if (!parts.sprite)
        ReportMissing("has no sprite");
    if (!parts.body)
        ReportMissing("has no rigidbody");
    if (!parts.box)
        ReportMissing("has no AABB collider");
    if (!parts.emitter)
        ReportMissing("has no particle system");
    return parts;
}

void WildBoarBehaviour::Update(double)
{
    const Parts parts = TakeParts();
    const std::vector<Entity*> touching = TouchingEntities();
    if (g_paused)
    {
        PauseSounds(true);
        return;
    }
    PauseSounds(false);

    const uint8_t weather = Weather();
    // The state at the start of the frame. The handlers change m_aiState, but the later tests read
    // this copy: a boar going from Idle to Move first patrols in the next frame, and one that
    // starts a bounce still patrols in this one.
    const State state = m_aiState;
    if (weather != m_formWeather)
    {
        m_formWeather = weather;
        const TransformComponent* transform = OwnerTransform();
        const long x = transform ? std::lround(transform->GetPosition().x) : 0;
        const char* form = weather == Weather::Clear ? "Clear" : weather == Weather::Rain ? "Rain" : "Snow";
        Log("WildBoarBehaviour::Form::" + m_owner->m_name + " takes its " + form + " form at x " +
            std::to_string(x));
    }
    if (state == Debug || state == None || state > Bounce)
        return;
    // A bounce plays to its end whatever the weather does meanwhile; a new form waits for the
    // frame after it.
    if (state == Bounce)
        RunBounce(parts);
    else
    {
        ApplyForm(parts, weather);
        if (weather == Weather::Clear)
            RunClear(parts);
        else if (weather == Weather::Rain)
            RunRain(parts, touching);
        else
            RunSnow(parts);
        if (state == Move && weather != Weather::Snow)
            Patrol(parts, touching);
    }
    // A harmless idling boar in the rain stays where it is, spikes or not.
    if (!(weather == Weather::Rain && state == Idle))
        CheckSpikes(touching);
}

void WildBoarBehaviour::PauseSounds(bool paused) const
{
    AudioComponent* audio = OwnerAudio();
    if (!audio)
        return;
    // Covers entries 0 and 1, the rain and clear sounds; the bounce sound at 2 is left alone.
    for (size_t i = 0; i < 2 && i < audio->m_channels.size(); ++i)
        audio->m_channels[i]->channel.setPaused(paused);
}

// Rewritten every frame outside a bounce, so nothing depends on catching the moment the weather
// changes. The box is 140 wide in each form and 110 high, or 120 in snow (-60 to 60).
void WildBoarBehaviour::ApplyForm(const Parts& parts, uint8_t weather) const
{
    const bool snow = weather == Weather::Snow;
    if (parts.body)
    {
        parts.body->offset.x = snow ? -10.0f : 0.0f;
        parts.body->offset.y = snow ? -65.0f : -70.0f;
        if (snow && m_aiState == Move && m_facingRight)
            parts.body->offset.x = 10.0f;
    }
    if (parts.box)
    {
        parts.box->minPos.x = -70.0f;
        parts.box->maxPos.x = 70.0f;
        parts.box->minPos.y = snow ? -60.0f : -55.0f;
        parts.box->maxPos.y = snow ? 60.0f : 55.0f;
    }
    if (parts.emitter)
    {
        // In Clear a boar that is not moving keeps the rate it had: after rain that is 0 until it
        // is in Move.
        if (weather != Weather::Clear)
            parts.emitter->m_rate = 0.0f;
        else if (m_aiState == Move)
            parts.emitter->m_rate = kFireTrailRate;
    }
}

// Takes one state step per call: Spawn in one frame, Idle in the next, then Move until CheckSpikes
// sends the boar back to Spawn.
void WildBoarBehaviour::RunClear(const Parts& parts)
{
    switch (m_aiState)
    {
    case Spawn:
        SetAnimation(parts.sprite, kAnimIdle, 0.2f, true);
        m_aiState = Idle;
        m_aiPrevState = Spawn;
        break;
    case Idle:
        PlaySound(kSoundClear);
        SetAnimation(parts.sprite, kAnimIdle, 0.2f, true);
        StopSideways(parts.body);
        m_aiState = Move;
        m_aiPrevState = Idle;
        break;
    default: // Move
        SetAnimation(parts.sprite, kAnimWalk, 0.2f, true);
        PlaySound(kSoundClear);
        break;
    }
}

void WildBoarBehaviour::RunRain(const Parts& parts, const std::vector<Entity*>& touching)
{
    switch (m_aiState)
    {
    case Spawn:
        SetAnimation(parts.sprite, kAnimRain, 0.2f, true);
        m_aiState = Idle;
        m_aiPrevState = Spawn;
        break;
    case Idle:
        PlaySound(kSoundRain);
        SetAnimation(parts.sprite, kAnimRain, 0.2f, true);
        m_aiState = Move;
        m_aiPrevState = Idle;
        break;
    default: // Move
        PlaySound(kSoundRain);
        SetAnimation(parts.sprite, kAnimRain, 0.2f, true);
        for (Entity* other : touching)
        {
            if (other->m_name != "Player" || IsPlayerDead(*other))
                continue;
            if (parts.sprite)
            {
                parts.sprite->m_timer = 0.0f;
                // The bounce starts from its first frame, whatever frame the rain form showed.
                parts.sprite->m_currSprite = 0;
            }
            if (m_aiState != Bounce)
                Log("WildBoarBehaviour::Rain::" + m_owner->m_name + " bounces the player");
            m_aiState = Bounce;
            // Move is stored here as the state RunBounce goes back to.
            m_aiPrevState = Move;
            PlaySound(kSoundBounce);
        }
        break;
    }
}

// Still advances Spawn and Idle to Move although the boar stands still, so that it can patrol as
// soon as the snow ends.
void WildBoarBehaviour::RunSnow(const Parts& parts)
{
    if (parts.sprite)
    {
        parts.sprite->m_currAnim = kAnimFrozen;
        parts.sprite->m_animating = true;
        parts.sprite->m_repeat = false;
    }
    StopSideways(parts.body);
    if (m_aiState == Spawn)
    {
        m_aiState = Idle;
        m_aiPrevState = Spawn;
    }
    else if (m_aiState == Idle)
    {
        m_aiState = Move;
        m_aiPrevState = Idle;
    }
}

void WildBoarBehaviour::RunBounce(const Parts& parts)
{
    if (parts.emitter)
        parts.emitter->m_rate = 0.0f;
    StopSideways(parts.body);
    if (!parts.sprite)
    {
        m_aiState = m_aiPrevState;
        m_aiPrevState = Bounce;
        return;
    }
    SetAnimation(parts.sprite, kAnimBounce, kBounceFrameTime, false);
    // Signed, so that a missing bounce animation (no frames) ends the bounce at once.
    const int64_t frames = parts.sprite->m_currAnim < parts.sprite->m_animations.size()
                               ? parts.sprite->m_animations[parts.sprite->m_currAnim].m_frameCount
                               : 0;
    // Ends when the last frame is reached, not once it has been shown in full: with 4 frames the
    // test is index >= 3, with none it is 0 >= -1.
    if (static_cast<int64_t>(parts.sprite->m_currSprite) >= frames - 1)
    {
        m_aiState = m_aiPrevState;
        m_aiPrevState = Bounce;
    }
}

// The facing changes only on contact with a waypoint and holds in between. If both kinds are
// touched in one frame, the later one in the list decides.
void WildBoarBehaviour::Patrol(const Parts& parts, const std::vector<Entity*>& touching)
{
    const bool wasFacingRight = m_facingRight;
    for (Entity* other : touching)
    {
        if (other->m_tag == "waypoint_L")
        {
            m_facingRight = true;
            TurnTrail(parts.emitter, -1.0f);
        }
        else if (other->m_tag == "waypoint_R")
        {
            m_facingRight = false;
            TurnTrail(parts.emitter, 1.0f);
        }
    }
    if (m_facingRight != wasFacingRight)
        Log("WildBoarBehaviour::Patrol::" + m_owner->m_name + " turns " + (m_facingRight ? "right" : "left"));
    if (parts.sprite)
        parts.sprite->m_flipped = m_facingRight;
    // Set anew each frame, since a bounce, snow or the Idle step in Clear leaves it at 0.
    if (parts.body)
        parts.body->velocity.x = m_facingRight ? m_speed : -m_speed;
}

// Can cut a bounce short too, as Update calls this after RunBounce. m_aiPrevState is left as it
// was.
void WildBoarBehaviour::CheckSpikes(const std::vector<Entity*>& touching)
{
    TransformComponent* transform = OwnerTransform();
    if (!transform)
        return;
    for (Entity* other : touching)
    {
        if (other->m_tag != "Spike")
            continue;
        transform->Translate(m_spawnPoint - transform->GetPosition());
        m_aiState = Spawn;
        Log("WildBoarBehaviour::Spikes::" + m_owner->m_name + " back at its spawn point");
    }
}

// Touches neither frame index nor timer, so the handlers can call it every frame without
// restarting the animation. The old index therefore carries over, which is why RunRain sets it to
// 0 before a bounce.
void WildBoarBehaviour::SetAnimation(SpriteComponent* sprite, uint32_t anim, float timePerFrame, bool repeat)
{
    if (!sprite)
        return;
    sprite->m_currAnim = anim;
    sprite->m_timePerFrame = timePerFrame;
    sprite->m_animating = true;
    sprite->m_repeat = repeat;
}

// Leaves velocity.y alone, so a stopped boar can still fall.
void WildBoarBehaviour::StopSideways(RigidBody* body)
{
    if (body)
        body->velocity.x = 0.0f;
}
