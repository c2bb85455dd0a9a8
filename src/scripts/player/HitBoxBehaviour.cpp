/*
 * Times how long an attack can hit. PlayerController::StartAttack raises m_isAttacking; from then
 * on Update takes each frame's time off the life span and lowers the flag once the span is used
 * up. TouchesFrozenBoar does not depend on that flag, since the player controller asks it every
 * frame to tell pushing from walking.
 */
#include "scripts/player/HitBoxBehaviour.h"

#include "entities/XmlValues.h"
#include "scripts/GameLogic.h"

HitBoxBehaviour::HitBoxBehaviour() : ScriptClass(kTypeName, ScriptKind::HitBoxBehaviour) {}

void HitBoxBehaviour::Init()
{
    m_isAttacking = false;
}

void HitBoxBehaviour::Update(double dt)
{
    // The span stands still between attacks, so waiting does not shorten the next one.
    if (!m_isAttacking)
        return;
    m_hitBoxLifeSpan -= static_cast<float>(dt);
    if (m_hitBoxLifeSpan <= 0.0f)
    {
        m_isAttacking = false;
        // Every attack lasts the same, whatever a file held.
        m_hitBoxLifeSpan = kLifeSpan;
    }
}

void HitBoxBehaviour::Deserialize(pugi::xml_node component)
{
    Script::Deserialize(component);
    const pugi::xml_node element = component.child("HitBoxBehaviour");
    m_hitBoxLifeSpan = ReadFloat(element.attribute("hitBoxLifeSpan"));
    m_isAttacking = ReadBool(element.attribute("isAttacking"));
}

void HitBoxBehaviour::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node element = AppendComponentElement(parent).append_child("HitBoxBehaviour");
    WriteFloat(element.append_attribute("hitBoxLifeSpan"), m_hitBoxLifeSpan);
    WriteBool(element.append_attribute("isAttacking"), m_isAttacking);
}

bool HitBoxBehaviour::TouchesFrozenBoar() const
{
    return GameLogic::Instance()->GetWeather() == Weather::Snow && TouchesTag("Fireboar");
}
