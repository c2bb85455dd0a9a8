/*
 * Runs a boss through a chase whose phase lies in two flags: m_waiting alone means hidden, both
 * m_chasing and m_waiting mean the roar, m_chasing alone means the run. Update calls TryStart,
 * which plays Roar frame by frame and then clears m_waiting; after that Move drives the boss while
 * Land and the vine check switch its ghost flag. CatchPlayer ends in Reset, which restores the
 * hidden phase. Init must run first, as it stores the component pointers and the start position.
 */
#include "scripts/cutscenes/ChaseBossBehaviour.h"

#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "core/TimeSeed.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/CutsceneCues.h"
#include "scripts/cutscenes/PanToBossDeath.h"
#include "scripts/player/PlayerController.h"
#include "scripts/player/PlayerLink.h"

#include <cstdlib>

namespace
{
constexpr int32_t kSoundMusic = 0;
constexpr int32_t kSoundRoar = 1;
constexpr int32_t kSoundLanding = 2;
constexpr int32_t kSoundVine = 3;

} // namespace

ChaseBossBehaviour::ChaseBossBehaviour() : ScriptClass(kTypeName, ScriptKind::ChaseBossBehaviour) {}

void ChaseBossBehaviour::Init()
{
    m_transform = OwnerTransform();
    m_sprite = OwnerSprite();
    m_body = OwnerBody();
    m_audio = OwnerAudio();
    if (!m_transform)
        ReportMissing("has no transform: the boss cannot move");
    if (!m_sprite)
        ReportMissing("has no sprite: the boss is never seen");
    if (!m_body)
        ReportMissing("has no rigidbody: the boss cannot run");
    FindPlayerParts();
    m_startPosition = m_transform ? m_transform->GetPosition() : Vec3{};
    if (m_body)
    {
        m_body->state = RigidBody::Static;
        m_body->m_enabled = false;
    }
    if (m_sprite)
    {
        m_sprite->m_currAnim = 0;
        m_sprite->m_timePerFrame = 0.2f;
        m_sprite->m_enabled = false;
    }
    SetColliderEnabled(false);
}

// Keeps the pointers once both are found and otherwise searches again on each call, so a player
// that appears after the boss is still picked up.
bool ChaseBossBehaviour::FindPlayerParts()
{
    if (m_player && m_playerTransform)
        return true;
    Entity* player = FindEntity("Player");
    m_playerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
    m_player = player ? player->GetComponent<PlayerController>() : nullptr;
    if (!m_player || !m_playerTransform)
        return ReportMissing(
            "finds no entity \"Player\" with a transform and a playercontroller: the boss stays hidden");
    return true;
}

void ChaseBossBehaviour::SetColliderEnabled(bool on)
{
    if (auto* collider = Owner<AABB>())
        collider->m_enabled = on;
}

void ChaseBossBehaviour::SetMusicPaused(bool paused)
{
    if (m_audio && !m_audio->m_channels.empty())
        m_audio->m_channels[kSoundMusic]->channel.setPaused(paused);
}

void ChaseBossBehaviour::Update(double dt)
{
    // The boss runs while the game is paused so that it can hold its music.
    SetMusicPaused(g_paused);
    if (g_paused)
        return;
    if (!m_transform || !m_body || !FindPlayerParts())
        return;
    const float fdt = static_cast<float>(dt);
    // A dead player starts no chase and advances no roar; a run already under way goes on below.
    if (m_player->m_state != PlayerController::DEATH)
        TryStart(dt);
    // Contacts of this frame's physics step may predate a reset made earlier in the
    // frame (the player's death): a boss that is not chasing ignores them.
    if (!m_chasing)
        return;
    if (!m_waiting)
        Move(fdt);
    // Land comes before the vine check: where the boss touches floor and vine at once, Land sets
    // ghost and the vine clears it again, so the vine wins.
    Land();
    if (TouchesTag("Vine"))
    {
        m_body->ghost = false;
        PlaySound(kSoundVine);
    }
    CatchPlayer();
}

// Passes the first test only before the run, with the player at least 1500 to the right: a boss at
// x 400 starts when the player reaches 1900. The steps up to Roar repeat on each frame of the
// roar, so they must bear repetition; m_roarPlayed keeps the sound to one play.
void ChaseBossBehaviour::TryStart(double dt)
{
    if (m_playerTransform->GetPosition().x - m_transform->GetPosition().x < kStartDistance || !m_waiting)
        return;
    m_chasing = true;
    if (m_sprite)
        m_sprite->m_enabled = true;
    m_body->m_enabled = true;
    m_body->state = RigidBody::Dynamic;
    if (!m_roarPlayed)
    {
        m_roarPlayed = true;
        PlaySound(kSoundRoar);
    }
    if (!Roar(dt))
        return;
    SetColliderEnabled(true);
    m_body->m_enabled = true;
    m_body->state = RigidBody::Dynamic;
    PlaySound(kSoundMusic, -1);
    if (m_audio && !m_audio->m_channels.empty())
    {
        m_audio->m_channels[kSoundMusic]->rate = 1.0f;
        m_audio->m_channels[kSoundMusic]->fadeState = SoundChannel::kFadeRising;
    }
    // Ends further starts and lets Update call Move, already in this frame.
    m_waiting = false;
}

// The timer is tested before dt is added. With dt 0.5 the calls see 0, 0.5, 1 and so on: the shake
// starts at 2, the first value above 1.5, and the seventh call sees 3 and returns true.
bool ChaseBossBehaviour::Roar(double dt)
{
    CameraBehaviour* camera = cutscene::FindCameraBehaviour();
    if (camera)
        camera->PanTo(m_transform->GetPosition());
    else
        ReportMissing("finds no camera with a \"camerabehaviour\": the roar is not shown");
    if (m_introTimer < kRoarTime && m_waiting)
    {
        if (m_introTimer > kShakeAt && !m_shaken)
        {
            m_shaken = true;
            if (camera)
                camera->Shake(kShakeTime);
            std::srand(TimeSeed());
        }
        if (m_sprite)
        {
            if (m_introTimer > kAnimateAt)
                m_sprite->m_animating = true;
            // A latch: the sprite's frame index moves on after frame 5, but animation 1 has to
            // stay.
            if (!m_roarFrameSeen && m_sprite->m_currSprite == kRoarFrame)
                m_roarFrameSeen = true;
            m_sprite->m_currAnim = m_roarFrameSeen ? 1 : 0;
        }
        cutscene::HoldPlayer(m_player);
        m_introTimer += dt;
        return false;
    }
    m_introTimer = 0.0;
    cutscene::ReleasePlayer(m_player);
    if (camera)
        camera->FollowTarget();
    if (m_sprite)
    {
        m_sprite->m_currAnim = 1;
        m_sprite->m_timePerFrame = 0.1f;
        m_sprite->m_animating = true;
    }
    return true;
}

// A ghost is moved through its transform, 180 * 0.02 = 3.6 units in a frame of 0.02 s. A solid
// boss gets a velocity instead and keeps its y, so that it can fall.
void ChaseBossBehaviour::Move(float dt)
{
    if (m_body->ghost)
    {
        m_transform->Translate({kGlideSpeed * dt, 0.0f, 0.0f});
        const Vec3 p = m_transform->GetPosition();
        m_transform->SetPosition(p.x, p.y, 0.0f);
    }
    else
        m_body->velocity = {kRunSpeed, m_body->velocity.y, 0.0f};
}

// Floor contact makes the boss a ghost, and each later frame clears the ghost's vertical motion.
// Only the first landing of a chase clears it at once and plays the sound.
void ChaseBossBehaviour::Land()
{
    if (m_body->ghost)
    {
        m_body->velocity.y = 0.0f;
        m_body->acceleration.y = 0.0f;
        m_body->force = {};
    }
    else if (TouchesTag("FloorTiles"))
    {
        m_body->ghost = true;
        if (!m_landingPlayed)
        {
            m_landingPlayed = true;
            m_body->velocity.y = 0.0f;
            m_body->acceleration.y = 0.0f;
            m_body->force = {};
            PlaySound(kSoundLanding);
        }
    }
    // Silences the music below y -600; the chase flags stay as they are.
    if (m_transform->GetPosition().y < kFallLine)
        StopSound(kSoundMusic);
}

void ChaseBossBehaviour::CatchPlayer()
{
    if (!TouchesName("Player"))
        return;
    // A catch is a defeat: the player dies as on a spike and respawns at its checkpoint.
    Entity* player = m_player->m_owner;
    // Tested in order: a dead player is left alone, a living one is defeated, and only if
    // DefeatPlayer returns false is the player moved to the respawn point here.
    if (player && !IsPlayerDead(*player) && !DefeatPlayer(*player))
        MoveEntityTo(player, player->m_respawnPoint);
    Reset();
}

// The camera check reads m_chasing and m_waiting, so it has to come before they are set back
// below.
void ChaseBossBehaviour::Reset()
{
    // A roar cut short would leave the camera on the boss.
    if (m_chasing && m_waiting)
        if (CameraBehaviour* camera = cutscene::FindCameraBehaviour())
            camera->FollowTarget();
    if (m_transform)
        MoveEntityTo(m_owner, m_startPosition);
    if (m_sprite)
    {
        m_sprite->m_enabled = false;
        m_sprite->m_animating = false;
        m_sprite->m_currAnim = 0;
        m_sprite->m_currSprite = 0;
        m_sprite->m_timePerFrame = 0.2f;
    }
    SetColliderEnabled(false);
    if (m_body)
    {
        m_body->m_enabled = false;
        // Clears leftover motion, so the next chase does not begin with the speed of the last one.
        m_body->velocity = {};
        m_body->acceleration = {};
        m_body->force = {};
        m_body->state = RigidBody::Static;
        m_body->ghost = false;
    }
    m_introTimer = 0.0;
    m_shaken = m_chasing = false;
    m_waiting = true;
    m_roarFrameSeen = false;
    m_roarPlayed = m_landingPlayed = false;
    StopSound(kSoundMusic);
    Entity* trigger = FindEntity("BossTrigger");
    if (auto* pan = trigger ? trigger->GetComponent<PanToBossDeath>() : nullptr)
        pan->Reset();
}

// The looped music has no end of its own, so it is stopped here.
void ChaseBossBehaviour::Exit()
{
    StopSound(kSoundMusic);
}
