/*
 * Implements an entity's identity, its components and its place in a family. AddComponent looks up
 * a registry prototype and has it create a component for this entity, while the copy constructor
 * clones the components of another entity. The attached flag decides whether components register
 * with their systems, and so whether they are unregistered before being destroyed. Adding or
 * removing a component marks the name lists stale, and they are rebuilt when next asked for.
 * Parent and child links are raw pointers that AddChild and RemoveChild change on both sides
 * together; the destructor cuts them in both directions.
 */
#include "entities/Entity.h"

#include "core/ChangeStamp.h"
#include "core/Log.h"
#include "entities/ComponentRegistry.h"
#include "entities/FactorySys.h"

#include <algorithm>
#include <cctype>

int32_t g_nextUid = 0;
std::map<std::string, int32_t> g_nameCounts;
uint64_t g_entityNamesStamp = NextChangeStamp();

namespace
{
const char* const kCameraType = "camera";
const char* const kCameraBehaviourType = "camerabehaviour";
const char* const kRigidBodyType = "rigidbody";
const char* const kTransformType = "transform";

std::string ToUpper(std::string text)
{
    // Characters are taken as unsigned char because std::toupper is undefined for the negative
    // values a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

void DeleteFamily(Entity* root)
{
    if (!root)
        return;
    std::vector<Entity*> family{root};
    // Walked by index because the vector grows, and may reallocate, inside the loop. Parents
    // always land before their children, which is what makes the reverse walk below delete
    // children first.
    for (size_t i = 0; i < family.size(); ++i)
        family.insert(family.end(), family[i]->m_children.begin(), family[i]->m_children.end());
    // Deepest first, so that no destructor meets a dangling link.
    for (auto member = family.rbegin(); member != family.rend(); ++member)
        delete *member;
}

void ResetEntityGlobals()
{
    g_nextUid = 0;
    g_nameCounts.clear();
    // Not rewound like the other two: a cache holding an older stamp could otherwise match again.
    g_entityNamesStamp = NextChangeStamp();
}

bool NameLessIgnoringCase(const std::string& a, const std::string& b)
{
    return ToUpper(a) < ToUpper(b);
}

Entity::Entity(bool attach, const std::string& name) : m_uid(g_nextUid++), m_attached(attach)
{
    if (attach)
        SetName(name);
    else
        m_name = name;
    RefreshComponentLists();
}

Entity::Entity(const Entity& source, bool attach, bool copyChildren, bool listChildren)
    : m_uid(g_nextUid++), m_tag(source.m_tag), m_respawnPoint(source.m_respawnPoint), m_attached(attach),
      m_active(source.m_active), m_player(source.m_player), m_hasScripts(source.m_hasScripts),
      m_hasCollider(source.m_hasCollider), m_persistant(source.m_persistant),
      m_unknownComponents(source.m_unknownComponents)
{
    if (attach)
        SetName(source.m_name);
    else
        m_name = source.m_name;
    for (const auto& [typeName, component] : source.m_components)
        m_components[typeName] = component->Clone(this, attach);
    for (const auto& [typeName, script] : source.m_scripts)
        m_scripts[typeName] = script->Clone(this, attach);
    m_isCamera = m_components.count(kCameraType) != 0;
    RefreshComponentLists();

    for (Entity* child : source.m_children)
    {
        if (copyChildren)
        {
            // Owned by whoever holds this family (DeleteFamily frees it).
            AddChild(new Entity(*child, attach, copyChildren, false));
        }
        if (listChildren)
        {
            // The nested constructor finishes before AddEntity is called, so grandchildren are
            // handed to the factory before their own parent.
            Entity* copy = FactorySys::Instance()->AddEntity(
                std::make_unique<Entity>(*child, attach, copyChildren, listChildren));
            AddChild(copy);
        }
    }
}

Entity::~Entity()
{
    DestroyComponents();
    if (m_parent)
        m_parent->RemoveChild(this);
    for (Entity* child : m_children)
    {
        child->m_parent = nullptr;
        child->m_isChild = false;
    }
}

// Any "(" suffix is cut off before counting, so a copied or reloaded name gets a fresh number.
// Starting with no counts, three entities named "Crate" become "Crate" (count 0), "Crate(0)"
// (count 1) and "Crate(1)" (count 2).
void Entity::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    const std::string oldName = m_name;
    g_entityNamesStamp = NextChangeStamp();
    const std::string base = name.substr(0, name.find('('));
    const auto found = g_nameCounts.find(base);
    if (found == g_nameCounts.end())
    {
        g_nameCounts.emplace(base, 0);
        m_name = base;
    }
    else
    {
        m_name = base + "(" + std::to_string(found->second) + ")";
        ++found->second;
    }
    // Keys are base names without "(", so an old name such as "Crate(1)" has no entry: it is
    // entered at 0, falls to -1 and is erased again, leaving the count of "Crate" alone.
    const auto old = g_nameCounts.try_emplace(oldName, 0).first;
    if (--old->second < 0)
        g_nameCounts.erase(old);
}

int32_t Entity::AddComponent(const std::string& typeName)
{
    const GameComponent* prototype = FindPrototype(typeName);
    if (!prototype)
    {
        Log("Attempt to add a component that does not exist.");
        return kUnknownType;
    }
    if (m_components.count(typeName) || m_scripts.count(typeName))
    {
        Log("Component already exists within this entity.");
        return kAlreadyPresent;
    }
    if (prototype->m_kind == ComponentKind::Script)
    {
        if (typeName == kCameraBehaviourType && !m_components.count(kCameraType))
            return kNeedsCamera;
        m_scripts[typeName] = prototype->Create(this, m_attached);
        RefreshComponentLists();
        return kAdded;
    }
    if (prototype->IsCollider())
    {
        if (!m_components.count(kRigidBodyType))
            AddComponent(kRigidBodyType);
        // The name check above cannot catch a second collider of another name: "collision mesh"
        // and "AABB collider" are different keys. This flag allows one collider per entity,
        // whatever its name.
        if (m_hasCollider)
            return kSecondCollider;
        m_hasCollider = true;
    }
    if (prototype->m_kind == ComponentKind::Camera)
    {
        m_isCamera = true;
        m_tag = kCameraType;
    }
    // The right-hand side is evaluated first, so when Create registers the component, GetComponent
    // does not find it on this entity yet.
    m_components[typeName] = prototype->Create(this, m_attached);
    RefreshComponentLists();
    return kAdded;
}

void Entity::RemoveComponent(const std::string& typeName)
{
    if (typeName == kTransformType)
    {
        Log("Unable to remove transform component.");
        return;
    }
    if (const auto found = m_components.find(typeName); found != m_components.end())
    {
        // By kind, so that a collider added as "collision mesh" frees the collider slot too.
        const ComponentKind kind = found->second->m_kind;
        // Has to precede the erase, which destroys the component.
        if (m_attached)
            found->second->Unregister();
        m_components.erase(found);
        if (kind == ComponentKind::Camera)
            m_isCamera = false;
        if (kind == ComponentKind::AABB || kind == ComponentKind::BC)
            m_hasCollider = false;
        RefreshComponentLists();
        return;
    }
    if (const auto found = m_scripts.find(typeName); m_hasScripts && found != m_scripts.end())
    {
        if (m_attached)
            found->second->Unregister();
        m_scripts.erase(found);
        RefreshComponentLists();
        return;
    }
    Log("Component does not exist within this entity.");
}

GameComponent* Entity::GetComponent(const std::string& typeName) const
{
    if (const auto found = m_components.find(typeName); found != m_components.end())
        return found->second.get();
    if (const auto found = m_scripts.find(typeName); found != m_scripts.end())
        return found->second.get();
    return nullptr;
}

void Entity::DestroyComponents()
{
    // Within each table every component is unregistered before the first one is destroyed.
    // Components go before scripts, so the scripts are still in their table while the components
    // are destroyed.
    for (auto* table : {&m_components, &m_scripts})
    {
        for (auto& [typeName, component] : *table)
            if (m_attached)
                component->Unregister();
        // Destroyed out of a table of their own: a destructor that looks up its owner's
        // components then finds an empty table rather than nodes already freed.
        auto doomed = std::move(*table);
        table->clear();
        doomed.clear();
    }
    m_hasScripts = false;
}

void Entity::RefreshComponentLists()
{
    m_componentListsStale = true;
    m_hasScripts = !m_scripts.empty();
}

const NameList& Entity::AddableComponents() const
{
    BuildComponentLists();
    return m_addableComponents;
}

const NameList& Entity::PresentComponents() const
{
    BuildComponentLists();
    return m_presentComponents;
}

void Entity::BuildComponentLists() const
{
    if (!m_componentListsStale)
        return;
    m_componentListsStale = false;
    m_addableComponents.Clear();
    m_presentComponents.Clear();
    if (m_components.empty() && m_scripts.empty())
    {
        m_presentComponents.Add("No Components");
        for (const auto& [typeName, prototype] : g_componentRegistry)
            m_addableComponents.Add(typeName);
        return;
    }
    // The "collision mesh" alias and "script" are left out here, though the branch above for an
    // entity without components lists every registry name.
    for (const auto& [typeName, prototype] : g_componentRegistry)
        if (typeName != "collision mesh" && typeName != "script" && !GetComponent(typeName))
            m_addableComponents.Add(typeName);
    for (const auto& [typeName, component] : m_components)
        m_presentComponents.Add(component->m_typeName);
    for (const auto& [typeName, script] : m_scripts)
        m_presentComponents.Add(script->m_typeName);
}

int Entity::Depth() const
{
    int depth = 0;
    for (const Entity* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        ++depth;
    return depth;
}

int Entity::SubtreeHeight() const
{
    // Iterative so that measuring never recurses, whatever the family looks like.
    int height = 0;
    // Each entry pairs an entity with its distance below this one, so an entity without children
    // has height 0.
    std::vector<std::pair<const Entity*, int>> pending{{this, 0}};
    while (!pending.empty())
    {
        const auto [entity, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (const Entity* child : entity->m_children)
            pending.emplace_back(child, level + 1);
    }
    return height;
}

bool Entity::AddChild(Entity* child)
{
    // A child's parent link and its parent's list always agree, so the link alone tells
    // whether it is linked here (a scan of the list made wide families quadratic).
    if (!child || child == this || child->m_parent == this || child == m_parent)
        return false;
    // Linking an ancestor below its own descendant would close a loop, and walks such as Depth
    // would never end.
    for (const Entity* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        if (ancestor == child)
        {
            Log("Entity::AddChild::Refused: the child is an ancestor of its new parent.");
            return false;
        }
    // Tests the deepest level the family would reach. Under a parent with 100 ancestors, a child
    // of height 27 gives 100 + 1 + 27 = 128 and is accepted; height 28 is refused.
    if (Depth() + 1 + child->SubtreeHeight() > kMaxDepth)
    {
        Log("Entity::AddChild::Refused: the family would be nested too deep.");
        return false;
    }
    // Must come before the new links are set, because RemoveChild clears the child's m_parent and
    // m_isChild.
    if (child->m_parent)
        child->m_parent->RemoveChild(child);
    child->m_parent = this;
    child->m_isChild = true;
    m_children.push_back(child);
    return true;
}

void Entity::RemoveChild(Entity* child)
{
    if (child == this || m_children.empty())
        return;
    // AddChild never links null, so a null child matches nothing and leaves at the test below,
    // before it would be dereferenced.
    const auto kept = std::remove(m_children.begin(), m_children.end(), child);
    // An entity that is not our child keeps its own parent link.
    if (kept == m_children.end())
        return;
    m_children.erase(kept, m_children.end());
    child->m_isChild = false;
    child->m_parent = nullptr;
}

void Entity::PropagatePersistence()
{
    // Grandchildren keep their value; to reach a whole family, call this on each member, parents
    // first.
    for (Entity* child : m_children)
        child->m_persistant = m_persistant;
}
