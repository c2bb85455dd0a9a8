/*
 * Shows each frame whether the player touches the totem, through its own animation and the flame
 * sprite on its first child. The state is worked out afresh every time, and m_lit keeps the last
 * frame's answer only to find the moment of arrival.
 */
#include "scripts/mechanisms/TotemBehaviour.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Log.h"
#include "graphics/SpriteComponent.h"

TotemBehaviour::TotemBehaviour() : ScriptClass(kTypeName, ScriptKind::TotemBehaviour) {}

void TotemBehaviour::Update(double)
{
    const bool touched = TouchesName("Player");
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_currAnim = touched ? kAnimLit : kAnimDark;
    else
        ReportMissing("has no sprite");
    SpriteComponent* flame =
        m_owner->m_children.empty() ? nullptr : m_owner->m_children.front()->GetComponent<SpriteComponent>();
    if (flame)
        flame->m_enabled = touched;
    else
        ReportMissing("has no flame (a first child with a sprite)");
    // Staying in contact does not repeat the sound; the player has to leave for at least one frame
    // before it plays again.
    if (touched && !m_lit)
    {
        Log("TotemBehaviour::Update::" + m_owner->m_name + " lights up");
        if (AudioComponent* audio = OwnerAudio())
            SoundSys::Instance()->Play(audio, 0);
        else
            ReportMissing("has no audio component");
    }
    m_lit = touched;
}
