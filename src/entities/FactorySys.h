#pragma once

#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "entities/Entity.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Owns every live entity, top-level and child alike, in creation order; defines the
// entity tags; reads and writes level, archetype and tag files.
class FactorySys : public Systems, public SingleInstance<FactorySys>
{
public:
    // Writes the tag file back after clearing every entity and emptying the registry.
    ~FactorySys() override;
    // The registry outlives this factory, for the next one (Engine::ShareResources).
    void KeepComponentRegistry() { m_keepRegistry = true; }
    // Does nothing.
    void Update(double dt) override;

    // With `keepPersistent`: destroys every non-persistent entity and renumbers the kept
    // ones from fresh name counters. Without: destroys every entity and empties the
    // component tables of every system that handed in its clearer (the renderer, physics
    // and game logic).
    void Clear(bool keepPersistent);
    // A system above the factory that keeps component tables hands in how to empty them when
    // it is created, and takes it back (by the same owner) when it goes; they run in the order
    // they were handed in. Kept apart from the factory's instance, which may come later.
    static void AddTableClearer(const void* owner, std::function<void()> clear);
    static void RemoveTableClearer(const void* owner);

    // Appends an entity to the list; returns it.
    Entity* AddEntity(std::unique_ptr<Entity> entity);
    bool Contains(const Entity* entity) const;
    // A new attached entity named (numbered) `name`, appended to the list.
    Entity* CreateEntity(const std::string& name);
    // Destroys one entity of the list; its children stay, unlinked. Ignores an entity
    // that is not in the list.
    void DestroyEntity(Entity* entity);

    // The first entity flagged player or named exactly "Player"; null when none.
    Entity* FindPlayer() const;
    // The first entity named exactly `name`; null when none.
    Entity* FindEntityByName(const std::string& name) const;
    // The first entity with id `uid` (ids restart per level; kept entities keep theirs).
    Entity* FindEntityById(int32_t uid) const;
    // Every entity tagged exactly `tag`, in list order.
    std::vector<Entity*> FindEntitiesByTag(const std::string& tag) const;

    // Adds a tag to the table (a name already present is ignored) and rebuilds the list.
    void AddTag(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void RemoveTag(const std::string& name);
    // Reads m_tagFilePath into the tag table.
    void LoadTags();
    // Writes the tag table to m_tagFilePath (replace protocol).
    bool SaveTags() const;
    // The exit's save: only when the table changed since it was read, and never over a
    // tag file that could not be read whole.
    void SaveChangedTags() const;

    // False (with a diagnostic) when `scene` holds an entity family deeper than
    // Entity::kMaxDepth; such a file must be refused as a whole.
    bool ValidateScene(pugi::xml_node scene) const;
    // Creates one attached entity per child element of `scene` and reads it. Refuses
    // the scene (false, nothing created) when ValidateScene fails.
    bool ReadScene(pugi::xml_node scene);
    // A new attached entity "Entity" read from a level-file entity element (with its
    // family), in the list; the one step of ReadScene.
    Entity* ReadEntityElement(pugi::xml_node element);
    // WriteEntity of every entity in list order under `parent`.
    void WriteEntities(pugi::xml_node parent) const;
    // Empties the Serializer document and writes a "scene" of every entity into it.
    void BuildScene();
    // Saves the Serializer document to `path` (".xml" appended when absent) with the
    // replace protocol; true on success.
    bool SaveDocument(const std::string& path);
    // BuildScene, then SaveDocument.
    bool SaveLevel(const std::string& path);

    // A live copy of an archetype template: the root and its whole family, attached,
    // linked and appended to the list (root first). Returns the new root.
    Entity* InstantiateArchetype(const Entity& archetype);

    // The configured tag file; a shipped one is read from and written to the player's copy
    // once there is one (core/UserPaths.h).
    std::string m_tagFilePath;
    std::list<std::unique_ptr<Entity>> m_entities;

private:
    friend class SingleInstance<FactorySys>;
    FactorySys();

    void InstantiateChildren(const Entity& source, Entity* copy);

    bool m_keepRegistry = false;
};
