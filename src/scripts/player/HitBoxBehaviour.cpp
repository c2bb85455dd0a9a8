/*
 * Times the player's attack: StartAttack in PlayerController raises m_isAttacking, and Update then
 * counts the life span down until it clears the flag and refills the span.
 */
#include "scripts/player/HitBoxBehaviour.h"

#include "entities/FieldList.h"
#include "scripts/GameLogic.h"

HitBoxBehaviour::HitBoxBehaviour() : ScriptClass(kTypeName, ScriptKind::HitBoxBehaviour) {}

void HitBoxBehaviour::Init()
{
    m_isAttacking = false;
}

void HitBoxBehaviour::Update(double dt)
{
    if (!m_isAttacking)
        return;
    // Starting from 0.3 with steps of 0.016 s, the span runs out in the 19th update.
    m_hitBoxLifeSpan -= static_cast<float>(dt);
    if (m_hitBoxLifeSpan <= 0.0f)
    {
        m_isAttacking = false;
        // Every attack lasts the same, whatever a file held.
        m_hitBoxLifeSpan = kLifeSpan;
    }
}

const FieldList<HitBoxBehaviour>& HitBoxBehaviour::Fields()
{
    static const FieldList<HitBoxBehaviour> list{
        Saved("hitBoxLifeSpan", &HitBoxBehaviour::m_hitBoxLifeSpan),
        Saved("isAttacking", &HitBoxBehaviour::m_isAttacking),
    };
    return list;
}

bool HitBoxBehaviour::TouchesFrozenBoar() const
{
    return GameLogic::Instance()->GetWeather() == Weather::Snow && TouchesTag("Fireboar");
}
