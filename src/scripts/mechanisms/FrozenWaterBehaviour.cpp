/*
 * Turns the owner between liquid water and solid floor according to the weather that GameLogic
 * reports. In Snow, Update calls Freeze once on the change into it and then leaves the ice alone;
 * in other weather it calls StayLiquid every frame, which also starts the thaw. Both paths use
 * SetSolid for the body and collider and rewrite the owner's tag. The flags m_frozen and
 * m_freezeDone are raised together by Freeze and dropped together by the thaw.
 */
#include "scripts/mechanisms/FrozenWaterBehaviour.h"

#include "audio/AudioComponent.h"
#include "core/Log.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"

FrozenWaterBehaviour::FrozenWaterBehaviour() : ScriptClass(kTypeName, ScriptKind::FrozenWaterBehaviour) {}

void FrozenWaterBehaviour::Init()
{
    m_sprite = OwnerSprite();
    m_audio = OwnerAudio();
    if (!m_sprite)
        ReportMissing("has no sprite");
}

void FrozenWaterBehaviour::Update(double)
{
    // The cached pointers are only trusted while they are still the owner's components.
    if (m_sprite != OwnerSprite() || m_audio != OwnerAudio())
        Init();
    const GameLogic& logic = *GameLogic::Instance();
    if (logic.GetWeather() == Weather::Snow)
    {
        // Only the change into Snow freezes: if the previous weather was Snow too, nothing happens
        // here and the water keeps the state it has.
        if (m_audio && logic.GetPreviousWeather() != Weather::Snow && !m_freezeDone)
            Freeze();
        return;
    }
    StayLiquid(logic.GetPreviousWeather());
}

void FrozenWaterBehaviour::Freeze()
{
    Log("FrozenWaterBehaviour::Update::" + m_owner->m_name + " freezes into floor");
    PlaySound(kSoundFreeze);
    if (m_sprite)
    {
        m_sprite->m_currAnim = kAnimFreeze;
        m_sprite->m_currSprite = 0;
        m_sprite->m_repeat = false;
        m_sprite->m_colour.a = 255;
    }
    SetSolid(true);
    m_owner->m_tag = "floor";
    m_frozen = m_freezeDone = true;
}

void FrozenWaterBehaviour::StayLiquid(uint8_t previousWeather)
{
    if (m_sprite)
        m_sprite->m_animating = true;
    // Repeated on every liquid frame, so a body or collider enabled elsewhere is switched off
    // again.
    SetSolid(false);
    m_owner->m_tag = "water";
    if (previousWeather == Weather::Snow && m_frozen)
    {
        Log("FrozenWaterBehaviour::Update::" + m_owner->m_name + " thaws");
        PlaySound(kSoundThaw);
        if (m_sprite)
        {
            m_sprite->m_currAnim = kAnimThaw;
            m_sprite->m_currSprite = 0;
        }
        // Clearing m_frozen lets the thaw play. The next frames find kAnimThaw before frame 7 and
        // leave it running, whereas a flag still set would bring the waves back at once.
        m_frozen = m_freezeDone = false;
        return;
    }
    if (!m_sprite)
        return;
    // The thaw plays until it shows its last frame, then the waves come back.
    if (m_frozen || m_sprite->m_currAnim != kAnimThaw || m_sprite->m_currSprite == kThawLastFrame)
    {
        m_sprite->m_currAnim = kAnimWaves;
        m_sprite->m_colour.a = kLiquidAlpha;
    }
}

void FrozenWaterBehaviour::SetSolid(bool solid) const
{
    if (RigidBody* body = OwnerBody())
        body->m_enabled = solid;
    else
        ReportMissing("has no rigidbody");
    if (AABB* box = Owner<AABB>())
        box->m_enabled = solid;
    else
        ReportMissing("has no AABB collider");
}
