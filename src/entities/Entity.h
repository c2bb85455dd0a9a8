#pragma once

#include "core/NameList.h"
#include "core/Vec.h"
#include "entities/GameComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <vector>

// Id counter: every entity constructed or copied takes the next value. The game logic
// sets it back to 0 when a level is unloaded.
extern int32_t g_nextUid;
// Base name -> count, for the numbered names of attached entities.
extern std::map<std::string, int32_t> g_nameCounts;

// Changes (to a value never seen before) whenever SetName gives an entity another name:
// whoever keeps something looked up by entity name can tell that it may be stale.
extern uint64_t g_entityNamesStamp;

// Puts g_nextUid and g_nameCounts back to their start values; g_entityNamesStamp moves on.
void ResetEntityGlobals();

class Entity;

// Deletes an entity together with all of its descendants. Families outside the
// factory's list (archetype templates, the editor's clipboard) are freed this way,
// since an entity does not own its children.
void DeleteFamily(Entity* root);
struct FamilyDeleter
{
    void operator()(Entity* root) const { DeleteFamily(root); }
};
// Owning handle of a detached family.
using EntityFamily = std::unique_ptr<Entity, FamilyDeleter>;

// True when `a` sorts before `b` with both names converted to upper case (the editor's order).
bool NameLessIgnoringCase(const std::string& a, const std::string& b);

// A named container of components with a few flags, a tag, an optional parent and
// child entities. An attached entity's components register with their systems; a
// detached one (an archetype template, the editor's clipboard) only holds data.
// An entity owns its components and scripts, not its children.
class Entity
{
public:
    // AddComponent results.
    static constexpr int32_t kAdded = 0;
    static constexpr int32_t kUnknownType = -1;
    static constexpr int32_t kSecondCollider = -2;
    static constexpr int32_t kAlreadyPresent = -3;
    static constexpr int32_t kNeedsCamera = -5;

    // Entity families deeper than this are refused (by AddChild and by the readers), so
    // that every walk over a family stays shallow.
    static constexpr int kMaxDepth = 128;

    // A new entity with the next id; an attached entity's name is numbered (SetName).
    Entity(bool attach, const std::string& name);
    // A copy with a new id and every component cloned. With `copyChildren` each child
    // is copied the same way and linked; with `listChildren` each child copy is also
    // appended to the factory's entity list. Callers set at most one of the two.
    Entity(const Entity& source, bool attach, bool copyChildren, bool listChildren);
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    // Destroys the components; unlinks the entity from its parent and its children
    // (children are not destroyed).
    virtual ~Entity();

    // Numbered naming: the base (up to the first "(") becomes the name the first time it
    // is used, and base(n) with the base's running count after that.
    void SetName(const std::string& name);

    // Adds the registry's component `typeName`; returns kAdded or one of the codes above.
    // A collider brings a "rigidbody" first (which stays even when the collider is refused).
    int32_t AddComponent(const std::string& typeName);
    // Removes the component or script; "transform" is never removed.
    void RemoveComponent(const std::string& typeName);
    // Components first, then scripts; null when absent.
    GameComponent* GetComponent(const std::string& typeName) const;
    // GetComponent cast to the class the caller knows the name stands for; null when
    // absent or of another class.
    template <class T> T* GetComponent(const std::string& typeName) const
    {
        static_assert(std::is_base_of_v<GameComponent, T>);
        return dynamic_cast<T*>(GetComponent(typeName));
    }
    // The same, under the class's own type name T::kTypeName.
    template <class T> T* GetComponent() const { return GetComponent<T>(T::kTypeName); }
    // Unregisters (when attached) and destroys every component, then every script.
    void DestroyComponents();
    // Sets m_hasScripts, and has the addable and present name lists rebuilt when next asked
    // for: an entity read from a file gains its components one by one, and the editor looks
    // at few of them.
    void RefreshComponentLists();
    // Registry names this entity could still add.
    const NameList& AddableComponents() const;
    // Type names held, or "No Components".
    const NameList& PresentComponents() const;

    // Links `child` under this entity. Refused (false) when child is this entity, is
    // already linked here, is an ancestor of this entity, or the family would grow
    // deeper than kMaxDepth.
    bool AddChild(Entity* child);
    // Unlinks every occurrence of `child`.
    void RemoveChild(Entity* child);
    // Every direct child's m_persistant becomes this entity's value.
    void PropagatePersistence();
    // The number of ancestors above this entity.
    int Depth() const;

    // Level-file writer: an "entity_name" element under `parent` with the components,
    // scripts and a "children" container; nothing for a child (written by its parent).
    void WriteEntity(pugi::xml_node parent) const;
    // Writes this entity as a child "entity_name" (its own children in "extra_children").
    void WriteChild(pugi::xml_node parent) const;
    // Reads a top-level level-file entity into this attached, heap-allocated entity and
    // hands it to the factory's list (unless it is there already); its children are
    // created, linked, read and listed too.
    void ReadEntity(pugi::xml_node element);
    // Reads a child entity (link it to its parent first, so that its stored relative
    // position becomes absolute); with `attach` it and its descendants join the
    // factory's list, otherwise they form a detached family under this entity.
    void ReadChild(pugi::xml_node element, bool attach);
    // Writes this entity as an archetype file (replace protocol); true on success.
    bool SaveArchetype(const std::string& path) const;
    // Reads an archetype file into this (detached, template) entity; false when the file
    // cannot be read, in which case nothing changes.
    bool LoadArchetype(const std::string& path);

    int32_t m_uid;
    std::string m_name;
    Entity* m_parent = nullptr;
    std::string m_tag = "None";
    Vec3 m_respawnPoint{};
    std::vector<Entity*> m_children; // not owned: each child is an entity of the factory too
    bool m_attached = false;
    bool m_active = true; // not saved
    bool m_player = false;
    bool m_hasScripts = false;
    bool m_hasCollider = false;
    bool m_isChild = false;
    bool m_isCamera = false;
    bool m_persistant = false; // spelt as the level file's "persistant" attribute
    std::map<std::string, std::unique_ptr<GameComponent>> m_components;
    std::map<std::string, std::unique_ptr<GameComponent>> m_scripts;

    // A "component" element of a type this build does not know (a newer build's, a typo),
    // kept exactly as read and written back after the known element it followed (or
    // first), so that saving the level loses nothing.
    struct UnknownComponent
    {
        std::string after; // type name of the known element before it; empty: first
        std::shared_ptr<const pugi::xml_document> element;
    };
    std::vector<UnknownComponent> m_unknownComponents;

private:
    void BuildComponentLists() const;
    void WriteElement(pugi::xml_node parent, const char* containerName) const;
    // Name, flags and components; returns the children's container element (or null).
    pugi::xml_node ReadHeaderAndComponents(pugi::xml_node element);
    void ReadElement(pugi::xml_node element, bool attach, int depth, bool unlisted);
    void ReadChildren(pugi::xml_node container, bool attach, int depth);
    void JoinFactoryList();
    int SubtreeHeight() const;

    // Built when asked for (AddableComponents, PresentComponents).
    mutable NameList m_addableComponents;
    mutable NameList m_presentComponents;
    mutable bool m_componentListsStale = true;
};
