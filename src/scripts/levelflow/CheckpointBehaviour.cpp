/*
 * Watches for the player's touch and reacts to it once. Update polls the contacts while m_armed is
 * set; Reach then moves the respawn point, clears m_armed and starts the sprite animation, the
 * child emitters and the sounds. The flag is saved with the level, so a checkpoint saved after
 * being reached loads unarmed.
 */
#include "scripts/levelflow/CheckpointBehaviour.h"

#include "core/Log.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"

CheckpointBehaviour::CheckpointBehaviour() : ScriptClass(kTypeName, ScriptKind::CheckpointBehaviour) {}

void CheckpointBehaviour::Init()
{
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_colour = Colour{255, 255, 255, 255};
    else
        ReportMissing("has no sprite");
}

void CheckpointBehaviour::Update(double)
{
    if (!m_armed)
        return;
    for (Entity* other : TouchingEntities())
        if (other->m_name == "Player")
        {
            Reach(*other);
            return;
        }
}

void CheckpointBehaviour::Reach(Entity& player)
{
    // Without a transform the player keeps the old respawn point, yet the checkpoint still disarms
    // and lights up.
    if (const TransformComponent* transform = OwnerTransform())
        player.m_respawnPoint = transform->GetPosition();
    m_armed = false;
    Log("CheckpointBehaviour::Update::" + m_owner->m_name + " reached: " + player.m_name + " respawns at x " +
        LogUnits(player.m_respawnPoint.x) + " y " + LogUnits(player.m_respawnPoint.y));
    if (SpriteComponent* sprite = OwnerSprite())
    {
        sprite->m_currAnim = kAnimLit;
        sprite->m_animating = true;
    }
    for (Entity* child : m_owner->m_children)
        if (auto* emitter = child->GetComponent<EmitterComponent>())
            emitter->m_enabled = true;
    PlaySound(kSoundReached, 0);
    // The first sound plays without repeats, while a loop count of -1 keeps the burning going.
    PlaySound(kSoundBurning, -1);
}

const FieldList<CheckpointBehaviour>& CheckpointBehaviour::Fields()
{
    static const FieldList<CheckpointBehaviour> list{
        Saved("comp_enabled", &CheckpointBehaviour::m_armed).In("enabled"),
    };
    return list;
}

void CheckpointBehaviour::Deserialize(pugi::xml_node component)
{
    ReadFields(Fields(), *this, component);
    // Set whatever the file says, because the saved "comp_enabled" went into m_armed and says
    // nothing about the script itself.
    m_enabled = true;
}

void CheckpointBehaviour::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node component = AppendTypedElement(parent);
    WriteFields(Fields(), *this, component);
    // Goes in after the fields and stays empty; Deserialize reads nothing back from it.
    component.append_child("CheckPoint");
}
