/*
 * Runs the player as a state machine, one pass per frame. Update takes in the world first
 * (contacts, water, ground), then the keys, and both may set m_state; SelectAnimation shows that
 * state and StepState acts on it and picks the next one. The body's inWater and grounded flags
 * carry most transitions, and m_prevState keeps the last frame's result so that entering and
 * leaving water can be heard. A missing body, sprite, hit box or emitter is tolerated by null
 * checks throughout. Death runs on a timer that ends in Respawn, which restores the state for the
 * next life.
 */
#include "scripts/player/PlayerController.h"

#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/RigidBody.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/cutscenes/ChaseBossBehaviour.h"
#include "scripts/cutscenes/PanToBossDeath.h"
#include "scripts/mechanisms/PlantBehaviour.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/JumpCheckBehaviour.h"
#include "scripts/player/PlayerHud.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
bool IsSpikeTag(const std::string& tag)
{
    return tag == "Spike" || tag == "MovingSpike_Top" || tag == "MovingSpike_Bot";
}

// The bubble emitter is optional, so the states may call this without checking for it.
void SetEmitting(EmitterComponent* emitter, bool on)
{
    if (emitter)
        emitter->m_emitting = on;
}

// The boss chase starts over when the player dies.
void ResetBossChase()
{
    Entity* boss = Script::FindEntity("ChaseBoss");
    if (!boss)
        return;
    if (auto* chase = boss->GetComponent<ChaseBossBehaviour>())
        chase->Reset();
}

// The pan to the boss's death must be able to trigger again after a respawn.
void ResetBossDeathPan()
{
    Entity* trigger = Script::FindEntity("BossTrigger");
    if (!trigger)
        return;
    if (auto* pan = trigger->GetComponent<PanToBossDeath>())
        pan->Reset();
}

// Plants grow back for a player who comes back to life.
void ResetPlants()
{
    for (Entity* plant : Script::FindEntitiesWithTag("Dvine"))
        if (auto* behaviour = plant->GetComponent<PlantBehaviour>())
            behaviour->Reset();
}
} // namespace

const char* PlayerController::StateName(int32_t state)
{
    // Indexed by the state's number, so the order here must follow the numeric order of the
    // states; a new state needs its name at the same position and a wider range check below.
    static constexpr const char* kNames[] = {"IDLE",   "WALK", "SWIM",  "JUMP",    "DROWN",
                                             "ATTACK", "PUSH", "DEATH", "CUTSCENE"};
    return state >= IDLE && state <= CUTSCENE ? kNames[state] : "UNKNOWN";
}

PlayerController::PlayerController() : ScriptClass(kTypeName, ScriptKind::PlayerController) {}

void PlayerController::Init()
{
    m_body = OwnerBody();
    m_audio = OwnerAudio();
    if (!m_body)
        ReportMissing("has no rigidbody: it cannot move");
    if (!m_audio)
        ReportMissing("has no audio component"); // the same words as the sound helpers, said once

    m_children = m_owner ? m_owner->m_children : std::vector<Entity*>{};
    // Only the first child is looked at for the bubbles, so the order of the children matters.
    m_bubbles = m_children.empty() || !m_children.front()
                    ? nullptr
                    : m_children.front()->GetComponent<EmitterComponent>();
    if (m_bubbles)
        m_bubbles->m_emitting = false;
    else
        ReportMissing("has no first child with a particle system: no bubbles");

    const std::string level = GameLogic::Instance()->GetLevelName();
    // Key 3 brings snow only in these two levels. The names are compared exactly, so renaming a
    // level file switches its snow off.
    m_snowAllowed = level == "Gold_Level3.xml" || level == "Gold_Level4.xml";

    m_hitbox = FindEntity("hitbox");
    if (!m_hitbox)
    {
        // An entity named "hitbox" wins; the tag is a fallback, and the first entity carrying it
        // is taken.
        const auto tagged = FindEntitiesWithTag("player_hitbox");
        m_hitbox = tagged.empty() ? nullptr : tagged.front();
    }
    if (!m_hitbox)
        ReportMissing("finds no hit box (\"hitbox\" or tag \"player_hitbox\"): it cannot attack");
    else if (!m_hitbox->GetComponent<HitBoxBehaviour>())
        ReportMissing("finds the hit box \"" + m_hitbox->m_name +
                      "\" without a hitboxbehaviour: it cannot attack");

    // Decided once, here: with a sensor in the level the sensor alone writes the body's grounded
    // flag, otherwise Update does. A sensor that appears later would leave both writing it.
    m_ownGroundCheck = !JumpCheckBehaviour::LevelHasSensor();
    if (m_ownGroundCheck)
        ReportMissing("finds no ground sensor (jumpcheckbehaviour): ground is what its own body touches");

    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_animating = true;
    m_hitBoxOffset = {90.0f, 0.0f, 0.0f};
    // The starting position serves as the respawn point until a checkpoint is touched.
    if (TransformComponent* transform = OwnerTransform(); transform && m_owner)
        m_owner->m_respawnPoint = transform->GetPosition();
}

void PlayerController::Update(double dt)
{
    const float fdt = static_cast<float>(dt);
    // Placed before the keys are read, so after a turn the hit box changes sides in the next
    // frame.
    PlaceHitBox();
    // Comes before ReadInput so that a deadly contact shuts out the keys in the same frame.
    ReactToContacts();
    // Both body flags must be fresh before the keys and the state step, which choose between
    // swimming, jumping and walking by them.
    if (m_body)
        m_body->inWater = TouchesTag("water_collider");
    if (m_body && m_ownGroundCheck)
        m_body->grounded = TouchesGround();
    if (m_weatherCooldown > 0.0f)
        m_weatherCooldown -= fdt;
    auto* hitBox = m_hitbox ? m_hitbox->GetComponent<HitBoxBehaviour>() : nullptr;
    m_pushing = hitBox && hitBox->TouchesFrozenBoar();
    // These three states ignore the whole keyboard here, pausing and weather included. An attack
    // therefore cannot be restarted or walked out of before StepState ends it.
    if (m_state != ATTACK && m_state != DEATH && m_state != CUTSCENE)
        ReadInput();
    // Stops at exactly 0.0, because the Escape test compares with == 0.0; a value left slightly
    // below zero would block pausing for good.
    m_pauseDebounce = m_pauseDebounce > 0.0 ? m_pauseDebounce - dt : 0.0;
    // Breath drains by real time in water and is full again in the first frame out of it, however
    // short the surfacing.
    if (InWater())
        m_breath -= fdt;
    else
        m_breath = m_oxygenTimer;
    m_attackCoolDown -= fdt;
    if (m_printStateChange && m_state != m_prevState && g_verbose)
        Log(std::string("Player State change from ") + StateName(m_prevState) + " to " + StateName(m_state));
    // Must run before StepState: it rewinds the sprite when an attack begins, and StepState ends
    // an attack on sprite 4. In the other order a leftover index of 4 could end the attack in the
    // frame it started.
    SelectAnimation();
    StepState(fdt);
    // Needs the state after StepState and the previous one before it is overwritten below; moved
    // past that line it would find no change.
    PlayWaterSounds();
    m_prevState = m_state;
    DrawHud(*this);
}

bool PlayerController::InWater() const
{
    return m_body && m_body->inWater;
}

bool PlayerController::Grounded() const
{
    return m_body && m_body->grounded;
}

// Stands in for the ground sensor and goes by tags alone: contact on any side counts, without the
// sensor's check of where the top of the ground lies.
bool PlayerController::TouchesGround() const
{
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    for (Entity* other : TouchingEntities())
        if (JumpCheckBehaviour::IsGround(other->m_tag, weather))
            return true;
    return false;
}

void PlayerController::PlaceHitBox()
{
    TransformComponent* transform = OwnerTransform();
    if (!m_hitbox || !transform)
        return;
    const Vec3 p = transform->GetPosition();
    // Mirrors the offset to the side the player faces: with an offset of 90 and the player at x
    // 500, the box goes to 590 facing right and 410 facing left.
    const float side = m_isRight ? 1.0f : -1.0f;
    MoveEntityTo(m_hitbox, {p.x + side * m_hitBoxOffset.x, p.y + side * m_hitBoxOffset.y, 0.0f});
}

void PlayerController::ReactToContacts()
{
    // The weather decides what a boar does: in Clear it kills unless m_isInvul is set, in Rain it
    // throws the player up, in Snow it does nothing here. Spikes kill in every weather, m_isInvul
    // or not.
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    for (Entity* other : TouchingEntities())
    {
        const std::string& tag = other->m_tag;
        if (tag == "Checkpoint")
        {
            // The checkpoint's own position is stored, not the player's, and the one touched last
            // replaces any earlier one.
            if (auto* at = other->GetComponent<TransformComponent>(); at && m_owner)
                m_owner->m_respawnPoint = at->GetPosition();
        }
        else if (tag == "Fireboar")
        {
            if (!m_isInvul && weather == Weather::Clear)
                m_state = DEATH;
            if (weather == Weather::Rain && m_body)
            {
                m_body->velocity.y = m_wildBoarBounceForce;
                // Clearing the flag keeps Space, read later in this frame, from replacing the
                // bounce with an ordinary jump when out of water.
                m_body->grounded = false;
            }
        }
        else if (IsSpikeTag(tag))
            m_state = DEATH;
    }
}

void PlayerController::ReadInput()
{
    // False means the attack key is down, which drops all remaining keys for this frame.
    if (g_windowActive && !ReadFocusedInput())
        return;
    ReadWeatherKeys();
    if (KeyDown('0'))
        GameLogic::Instance()->ChangeLevel("Gold_Level4.xml");
}

bool PlayerController::ReadFocusedInput()
{
    if (KeyDown('C'))
    {
        if (m_attackCoolDown <= 0.0f)
            StartAttack();
        // Returned even while the cooldown still runs, so holding C also keeps the player from
        // walking or jumping.
        return false;
    }
    if (KeyDown('I'))
        m_isInvul = m_isCheat = false;
    if (KeyDown('X') && m_owner)
        MoveEntityTo(m_owner, m_owner->m_respawnPoint);
    if (KeyDown(VK_ESCAPE) && m_pauseDebounce == 0.0)
    {
        g_paused = !g_paused;
        // Without this wait a held Escape would flip the pause again in the following frames.
        m_pauseDebounce = kPauseDebounce;
    }
    if (KeyDown(VK_SPACE) && m_body)
    {
        if (m_body->inWater)
        {
            // A stroke, repeated every frame the key is held.
            m_body->velocity.y = m_jumpForceWater;
            m_body->grounded = false;
        }
        else if (m_body->grounded)
        {
            m_body->velocity.y = m_jumpForce;
            m_state = JUMP;
            PlaySound(kSoundJump);
            Log("PlayerController::Update::Jump");
        }
    }
    // Left wins when both arrows are held.
    const bool left = KeyDown(VK_LEFT);
    if (left)
        Walk(-1.0f);
    else if (KeyDown(VK_RIGHT))
        Walk(1.0f);
    static constexpr const char* kSkipLevels[] = {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml"};
    // Keys 7, 8 and 9 map to entries 0, 1 and 2; for example '7' + 1 is '8' and asks for
    // Gold_Level2.xml.
    for (int i = 0; i < 3; ++i)
        if (KeyDown('7' + i))
            GameLogic::Instance()->ChangeLevel(kSkipLevels[i]);
    return true;
}

void PlayerController::StartAttack()
{
    m_state = ATTACK;
    if (m_body)
        m_body->velocity.x = 0.0f;
    // SelectAnimation uses this up later in the same frame and starts the swing from sprite 0.
    m_restartAnimation = true;
    // The swing goes on without a hit box; it just has nothing to switch on. HitBoxBehaviour
    // lowers the flag itself when its life span ends.
    if (auto* hitBox = m_hitbox ? m_hitbox->GetComponent<HitBoxBehaviour>() : nullptr)
        hitBox->m_isAttacking = true;
    PlaySound(kSoundAttack);
    m_attackCoolDown = kAttackCooldown;
}

void PlayerController::Walk(float direction)
{
    m_isRight = direction > 0.0f;
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_flipped = !m_isRight;
    if (!m_body)
        return;
    // In water only the speed changes; the state is left to StepState.
    if (m_body->inWater)
    {
        m_body->velocity.x = direction * m_swimSpeed;
        return;
    }
    // In the air the arrows steer but keep the current state. m_pushing was worked out earlier in
    // this Update, from the hit box touching a frozen boar.
    if (m_body->grounded)
        m_state = m_pushing ? PUSH : WALK;
    m_body->velocity.x = direction * m_moveSpeed;
}

void PlayerController::ReadWeatherKeys()
{
    // Every key is asked every frame, so that a press made during the cooldown is
    // spent and does not take effect when the cooldown runs out.
    const bool clear = KeyDown('1');
    const bool rain = KeyDown('2');
    const bool snow = KeyDown('3');
    if (m_weatherCooldown > 0.0f)
        return;
    GameLogic* logic = GameLogic::Instance();
    const uint8_t now = logic->GetWeather();
    // Each key on its own: one asking for the weather there is already leaves the next free.
    uint8_t wanted = now;
    if (clear && now != Weather::Clear)
        wanted = Weather::Clear;
    else if (rain && now != Weather::Rain)
        wanted = Weather::Rain;
    else if (snow && m_snowAllowed && now != Weather::Snow)
        wanted = Weather::Snow;
    if (wanted == now)
        return;
    logic->SetWeather(wanted);
    // Starts only after a real change: asking for the weather already there returns above and
    // costs no wait.
    m_weatherCooldown = kWeatherCooldown;
}

void PlayerController::SelectAnimation()
{
    SpriteComponent* sprite = OwnerSprite();
    if (!sprite)
        return;
    if (m_restartAnimation)
    {
        sprite->m_currSprite = 0;
        m_restartAnimation = false;
    }
    // The state's number is the animation's index, so a sprite sheet for the player must list its
    // animations in state order.
    sprite->m_currAnim = static_cast<uint32_t>(m_state);
    if (m_state != JUMP && m_state != DEATH)
    {
        sprite->m_animating = true;
        sprite->m_repeat = true;
        return;
    }
    sprite->m_repeat = false;
    // A sheet may hold fewer animations than there are states; a missing one counts as having no
    // frames instead of being read out of range.
    const size_t frames = sprite->m_currAnim < sprite->m_animations.size()
                              ? sprite->m_animations[sprite->m_currAnim].m_frames.size()
                              : 0;
    if (m_state == JUMP)
    {
        // The rising pose; an animation too short to have it keeps its own frames.
        if (m_body && m_body->velocity.y >= 0.0f && frames > 3)
            sprite->m_currSprite = 3;
        return;
    }
    // DEATH plays through once and holds its last frame.
    const bool last = frames == 0 || sprite->m_currSprite + 1 >= frames;
    // With 5 frames, index 4 stops the animation. An index of 7 left over from a longer animation
    // also counts as last and is pulled back to 4; with no frames the index stays untouched, since
    // frames - 1 would wrap around.
    sprite->m_animating = !last;
    if (last && frames > 0)
        sprite->m_currSprite = static_cast<uint32_t>(frames - 1);
}

void PlayerController::StepState(float dt)
{
    // ReadInput walks on the arrow keys and sets WALK or PUSH anew each frame. With neither A nor
    // D held, a grounded WALK falls back to IDLE here, and once the arrows are released the IDLE
    // step sets the speed to zero.
    const bool letterWalkKeys = KeyDown('A') || KeyDown('D');
    switch (m_state)
    {
    case IDLE:
        if (m_body)
            m_body->velocity.x = 0.0f;
        SetEmitting(m_bubbles, false);
        StopMovementSounds();
        // Water is tested before ground, so a player standing on the bottom of a pool swims.
        if (InWater())
            m_state = SWIM;
        else if (!Grounded())
            m_state = JUMP;
        break;
    case WALK:
        SetEmitting(m_bubbles, false);
        PlaySound(kSoundWalk);
        if (InWater())
            m_state = SWIM;
        else if (!Grounded())
            m_state = JUMP;
        else if (!letterWalkKeys)
            m_state = IDLE;
        break;
    case SWIM:
        StopSound(kSoundWalk);
        PlaySound(kSoundSwim);
        SetEmitting(m_bubbles, true);
        if (!InWater())
        {
            // Leaving the water leads through JUMP, which turns into IDLE in the next step if
            // there is ground.
            SetEmitting(m_bubbles, false);
            m_state = JUMP;
        }
        else if (m_breath <= kDrownBreath)
            m_state = DROWN;
        break;
    case JUMP:
        StopMovementSounds();
        if (Grounded())
            m_state = IDLE;
        // A separate test, not an else: water overrides the IDLE just chosen.
        if (InWater())
            m_state = SWIM;
        break;
    case DROWN:
        if (!m_audio || m_audio->m_curSound != kSoundSwim)
            StopSound(kSoundSwim);
        PlaySound(kSoundDrown);
        // Reaching the air is checked before the breath, so surfacing in the last moment saves the
        // player. DROWN does not go back to SWIM directly.
        if (!InWater())
            m_state = JUMP;
        else if (m_breath <= 0.0f)
        {
            SetEmitting(m_bubbles, false);
            m_state = DEATH;
        }
        break;
    case ATTACK:
        // The attack lasts until sprite 4 shows, so its animation needs at least five frames;
        // without a sprite it ends at once.
        if (SpriteComponent* sprite = OwnerSprite(); !sprite || sprite->m_currSprite == 4)
            m_state = IDLE;
        break;
    case PUSH:
        PlaySound(kSoundPush, -1);
        if (!letterWalkKeys && !InWater())
        {
            StopSound(kSoundPush);
            m_state = IDLE;
        }
        break;
    case DEATH:
        StepDeath(dt);
        break;
    case CUTSCENE:
        // No step leads out of this state; whatever ends the cutscene has to set m_state.
        if (m_body)
            m_body->velocity.x = 0.0f;
        StopMovementSounds();
        break;
    }
}

void PlayerController::StepDeath(float dt)
{
    if (m_body)
    {
        m_body->ghost = true;
        m_body->velocity.x = 0.0f;
    }
    // Holds only in the first step of a death: the timer is lowered just below, and Respawn puts
    // the same constant back. Setting it to any other value would lose the sound and the log line.
    if (m_deathTimer == kDeathTime)
    {
        PlaySound(kSoundDeath);
        Log("PlayerController::Death::at " + PositionText());
    }
    m_deathTimer -= dt;
    // This reset and the one for the pan run in every step of a death, so both Reset methods must
    // bear being called repeatedly.
    ResetBossChase();
    if (m_deathTimer <= 0.0f)
        Respawn();
    ResetBossDeathPan();
}

void PlayerController::StopMovementSounds()
{
    StopSound(kSoundWalk);
    StopSound(kSoundSwim);
    StopSound(kSoundDrown);
}

void PlayerController::PlayWaterSounds()
{
    const auto restart = [this](int32_t index)
    {
        // A splash still sounding is stopped first, so that quick dips each start it from the
        // beginning.
        if (SoundPlaying(index))
            StopSound(index);
        PlaySound(index);
    };
    // SWIM and DROWN both count as wet, so passing from one to the other makes no splash.
    const bool wasWet = m_prevState == SWIM || m_prevState == DROWN;
    if (m_state == SWIM && m_prevState != SWIM)
        restart(kSoundEnterWater);
    else if (m_state != SWIM && m_state != DROWN && wasWet)
        restart(kSoundLeaveWater);
}

void PlayerController::Respawn()
{
    if (m_body)
        m_body->ghost = false;
    ResetPlants();
    // Only x and y are cleared, so that the speed of the fall or the hit does not carry over into
    // the new life; z is kept.
    if (m_body)
        m_body->velocity = {0.0f, 0.0f, m_body->velocity.z};
    if (m_owner)
        MoveEntityTo(m_owner, m_owner->m_respawnPoint);
    // Breath is not touched here; the first Update out of water fills it.
    m_state = IDLE;
    if (m_body)
        m_body->m_enabled = true;
    m_deathTimer = kDeathTime;
    Log("PlayerController::Respawn::at " + PositionText());
}

std::string PlayerController::PositionText() const
{
    const TransformComponent* transform = OwnerTransform();
    const Vec3 p = transform ? transform->GetPosition() : Vec3{};
    char text[64];
    // Positions too long for the buffer are cut off, not written past its end; usual ones read
    // like "(12.50, -4.00)".
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.y);
    return text;
}

// The saved values read as their defaults when the file lacks them; the tuning values are
// the editor's only.
const FieldList<PlayerController>& PlayerController::Fields()
{
    using P = PlayerController;
    static const FieldList<P> list{
        Saved("isInvul", &P::m_isInvul).OrDefault(),
        Saved("isCheat", &P::m_isCheat).OrDefault(),
        Saved("isRight", &P::m_isRight).OrDefault(),
        Saved("isSliding", &P::m_isSliding).OrDefault(),
        Saved("attackCoolDown", &P::m_attackCoolDown).OrDefault(),
        Saved("jumpingCollDown", &P::m_jumpingCollDown).OrDefault(),
        Saved("slidingCoolDown", &P::m_slidingCoolDown).OrDefault(),
        Saved("breath", &P::m_breath).OrDefault(),
        Saved("hitBoxOffset", &P::m_hitBoxOffset).OrDefault(),
        NotSaved(&P::m_jumpForce).FloatRow("Jump Force", "##jumpforce"),
        NotSaved(&P::m_moveSpeed).FloatRow("Move Speed", "##movespeed"),
        NotSaved(&P::m_swimSpeed).FloatRow("Swim Speed", "##swimspeed"),
        NotSaved(&P::m_jumpForceWater).FloatRow("Jump Force (Water)", "##jumpforcewater"),
        NotSaved(&P::m_oxygenTimer).FloatRow("Oxygen Timer", "##oxygentimer"),
        NotSaved(&P::m_wildBoarBounceForce).FloatRow("WildBoar Bounce Force", "##wildboarjumpforce"),
        NotSaved(&P::m_printStateChange).CheckRow("Print out player state change", "##printplayerstate"),
    };
    return list;
}
