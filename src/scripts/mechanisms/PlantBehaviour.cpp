/*
 * Runs a plant that reacts to hits according to the weather and can be cut down and regrown. Each
 * Update refreshes the weather pair, handles touching hitboxes, and then either changes the form
 * of a living plant or counts a cut one down to its removal. Cut clears m_alive, which moves
 * Update onto the countdown, and Reset is the way back. SetPresent keeps sprite, collider and body
 * in step for both removal and return.
 */
#include "scripts/mechanisms/PlantBehaviour.h"

#include "core/Log.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/player/PlayerLink.h"

PlantBehaviour::PlantBehaviour() : ScriptClass(kTypeName, ScriptKind::PlantBehaviour) {}

void PlantBehaviour::Init()
{
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_timePerFrame = 0.2f;
    SetPresent(true);
    m_audio = OwnerAudio();
    // Both values start equal, so the first Update sees a weather change only if the weather has
    // moved on since Init.
    m_previousWeather = m_currentWeather = GameLogic::Instance()->GetWeather();
    m_firstUpdate = true;
}

void PlantBehaviour::Update(double dt)
{
    const GameLogic* logic = GameLogic::Instance();
    m_previousWeather = m_currentWeather;
    m_currentWeather = logic->GetWeather();
    logic->TakeLevelWeatherAsHandled(m_previousWeather, m_firstUpdate);
    // Hits come before the m_alive test, so a plant cut in this frame already loses this frame's
    // dt from its one second.
    TakeHits();
    if (m_alive)
    {
        if (m_currentWeather != m_previousWeather)
            ShowWeatherForm();
        return;
    }
    m_deathTimer -= static_cast<float>(dt);
    if (m_deathTimer > 0.0f)
        return;
    SetPresent(false);
    m_owner->m_active = false;
    Log("PlantBehaviour::Update::" + m_owner->m_name + " is gone");
}

void PlantBehaviour::TakeHits()
{
    for (Entity* other : TouchingEntities())
    {
        if (other->m_name != "hitbox" || !HitBoxAttacking(*other))
            continue;
        if (m_currentWeather == Weather::Clear)
        {
            const SpriteComponent* sprite = OwnerSprite();
            // In Clear, a hit on any frame but 6 makes the sound and leaves the plant standing.
            if (sprite && sprite->m_currSprite == kCuttableFrame)
                Cut();
            PlaySound(kSoundClear);
        }
        else if (m_currentWeather == Weather::Rain)
            PlaySound(kSoundRain);
        else
            PlaySound(kSoundSnow);
    }
}

void PlantBehaviour::Cut()
{
    if (SpriteComponent* sprite = OwnerSprite())
    {
        sprite->m_currAnim = kAnimCut;
        sprite->m_animating = true;
        sprite->m_repeat = false;
    }
    m_alive = false;
    PlaySound(kSoundClear);
    Log("PlantBehaviour::Cut::" + (m_owner ? m_owner->m_name : std::string("?")) + " is cut");
}

void PlantBehaviour::Reset()
{
    // A plant that is still standing is reset without a log line, though its timer and animation
    // are set anew all the same.
    if (!m_alive || (m_owner && !m_owner->m_active))
        Log("PlantBehaviour::Reset::" + (m_owner ? m_owner->m_name : std::string("?")) + " grows back");
    m_deathTimer = kDeathTime;
    m_alive = true;
    if (m_owner)
        m_owner->m_active = true;
    SetPresent(true);
    if (SpriteComponent* sprite = OwnerSprite())
    {
        // ShowWeatherForm changes nothing in Snow, so the rain form is set first; without it a
        // plant reset in Snow would keep the cut animation.
        sprite->m_currAnim = kAnimRain;
        sprite->m_animating = true;
    }
    ShowWeatherForm();
}

void PlantBehaviour::ShowWeatherForm() const
{
    SpriteComponent* sprite = OwnerSprite();
    // Snow has no form of its own: the plant keeps the one it had, and the next change to Clear or
    // Rain plays that form from frame 0.
    if (!sprite || (m_currentWeather != Weather::Clear && m_currentWeather != Weather::Rain))
        return;
    sprite->m_currAnim = m_currentWeather == Weather::Clear ? kAnimClear : kAnimRain;
    sprite->m_animating = true;
    sprite->m_repeat = false;
    sprite->m_currSprite = 0;
}

void PlantBehaviour::SetPresent(bool present) const
{
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_enabled = present;
    else
        ReportMissing("has no sprite");
    if (AABB* box = Owner<AABB>())
        box->m_enabled = present;
    else
        ReportMissing("has no AABB collider");
    if (RigidBody* body = OwnerBody())
    {
        body->m_enabled = present;
        body->ghost = !present;
    }
    else
        ReportMissing("has no rigidbody");
}
