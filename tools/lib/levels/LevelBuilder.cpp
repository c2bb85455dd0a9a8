/*
 * Creates entities in the factory's list, attaches components by type name and fills in their
 * fields directly, without running any system. Add or AddSprite comes first; the other helpers
 * take the entity it returns. Along the way the builder collects the animations, sounds and tags
 * it used and the scripts it could not add, so a caller can check them before saving.
 */
#include "LevelBuilder.h"

#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"

#include <pugixml.hpp>

namespace content::levels
{
Entity* LevelBuilder::Add(const std::string& name, Vec3 position, Vec3 scale, Entity* parent,
                          const std::string& tag)
{
    // The factory owns the entity from here on; callers get a plain pointer that must not outlive
    // the factory.
    Entity* entity = FactorySys::Instance()->AddEntity(std::make_unique<Entity>(false, ""));
    entity->SetName(name);
    if (!tag.empty())
    {
        entity->m_tag = tag;
        m_tags.insert(tag);
    }
    if (parent)
        parent->AddChild(entity);
    entity->AddComponent(TransformComponent::kTypeName);
    auto* transform = entity->GetComponent<TransformComponent>();
    transform->m_position = position;
    transform->m_scale = scale;
    transform->UpdateMatrix();
    return entity;
}

Entity* LevelBuilder::AddSprite(const std::string& name, Vec3 position, Vec3 scale, const Look& look,
                                Entity* parent, const std::string& tag)
{
    Entity* entity = Add(name, position, scale, parent, tag);
    entity->AddComponent(SpriteComponent::kTypeName);
    SetLook(entity, look);
    return entity;
}

void LevelBuilder::SetLook(Entity* entity, const Look& look)
{
    auto* sprite = entity->GetComponent<SpriteComponent>();
    sprite->m_layer = look.layer;
    sprite->m_animations.clear();
    for (const std::string& animation : look.animations)
    {
        sprite->m_animations.push_back(Animation{animation, {}, {}, 0});
        m_animations.insert(animation);
    }
    // A time of 0 leaves the animating flag and frame time as they are.
    if (look.timePerFrame > 0.0f)
    {
        sprite->m_animating = true;
        sprite->m_timePerFrame = look.timePerFrame;
    }
    sprite->m_flipped = look.flipped;
    sprite->RebuildAnimationNameList();
}

void LevelBuilder::AddBox(Entity* entity, int32_t state, Vec2 half, bool ghost, Vec2 offset)
{
    entity->AddComponent(AABB::kTypeName);
    auto* box = entity->GetComponent<AABB>(AABB::kTypeName);
    box->minPos = {-half.x, -half.y, 0.0f};
    box->maxPos = {half.x, half.y, 0.0f};
    box->corners = box->CornersOfBounds();
    // No body is added here: the code relies on one being present once the AABB is attached.
    auto* body = entity->GetComponent<RigidBody>();
    body->state = state;
    body->ghost = ghost;
    body->offset = {offset.x, offset.y, 0.0f};
}

void LevelBuilder::AddSounds(Entity* entity, const std::vector<Sound>& sounds)
{
    entity->AddComponent(AudioComponent::kTypeName);
    auto* audio = entity->GetComponent<AudioComponent>();
    for (const Sound& sound : sounds)
    {
        audio->AddSound(sound.name);
        // Reads the channel AddSound has just appended, so entries keep the order of the list. The
        // same name may come twice with different volumes; m_sounds holds it once.
        SoundChannel& record = *audio->m_channels.back();
        record.volume = sound.volume;
        record.volumeMax = sound.volume;
        m_sounds.insert(sound.name);
    }
}

EmitterComponent& LevelBuilder::AddEmitter(Entity* entity, const std::string& animation,
                                           uint32_t maxParticles)
{
    entity->AddComponent(EmitterComponent::kTypeName);
    auto* emitter = entity->GetComponent<EmitterComponent>();
    emitter->m_animation = Animation{animation, {}, {}, 0};
    emitter->SetMaxParticles(maxParticles);
    m_animations.insert(animation);
    return *emitter;
}

void LevelBuilder::AddScript(Entity* entity, const std::string& typeName, const std::string& settings)
{
    // The lookup comes first, so an unregistered name never reaches AddComponent. Either failure
    // records the name and leaves the entity without the script.
    if (!FindPrototype(typeName) || entity->AddComponent(typeName) != Entity::kAdded)
    {
        m_missingScripts.insert(typeName);
        return;
    }
    pugi::xml_document document;
    // The settings are pasted in unescaped, so they must be well-formed XML. Text that does not
    // parse is not applied, and the component keeps its initial values.
    const std::string text = "<component comp_type=\"" + typeName + "\">" +
                             (settings.empty() ? std::string("<enabled comp_enabled=\"true\"/>") : settings) +
                             "</component>";
    if (document.load_string(text.c_str()))
        entity->GetComponent(typeName)->Deserialize(document.child("component"));
}
} // namespace content::levels
