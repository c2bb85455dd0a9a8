#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

class Entity;

// What a component is; scripts all share one kind.
enum class ComponentKind : int16_t
{
    Transform = 0,
    AABB = 1,
    BC = 2,
    Sprite = 3,
    RigidBody = 4,
    Script = 5,
    Audio = 6,
    Emitter = 7,
    Camera = 11,
};

// Base of every component and script. Components are never built directly by game
// code: each class has one prototype in the component registry, and entities ask it
// for fresh instances by type name.
class GameComponent
{
public:
    GameComponent(ComponentKind kind, std::string typeName) : m_kind(kind), m_typeName(std::move(typeName)) {}
    virtual ~GameComponent() = default;

    // A new component of the same class with default values, owned by `owner`;
    // entered in its system's table when `registerWithSystem` is set.
    virtual std::unique_ptr<GameComponent> Create(Entity* owner, bool registerWithSystem) const = 0;
    // A new component of the same class with this one's values, for `owner`;
    // registered like Create.
    virtual std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithSystem) const = 0;
    // Reads the values from this component's "component" element.
    virtual void Deserialize(pugi::xml_node component) = 0;
    // Appends this component's "component" element to `parent`.
    virtual void Serialize(pugi::xml_node parent) const = 0;
    // Removes the component from its system's table.
    virtual void Unregister() = 0;

    bool IsCollider() const { return m_kind == ComponentKind::AABB || m_kind == ComponentKind::BC; }

    bool m_enabled = true;
    ComponentKind m_kind;
    std::string m_typeName; // registry name the component was created under by its prototype
    Entity* m_owner = nullptr;

protected:
    GameComponent(const GameComponent&) = default;
    GameComponent& operator=(const GameComponent&) = default;

    // Appends "component" with "comp_type" = m_typeName and its first child "enabled"
    // with "comp_enabled"; returns the "component" element for the rest of the content.
    pugi::xml_node AppendComponentElement(pugi::xml_node parent) const;
    // Appends "component" with "comp_type" = m_typeName only, for a frame of another shape.
    pugi::xml_node AppendTypedElement(pugi::xml_node parent) const;
    // Reads m_enabled from the "enabled" child's "comp_enabled" (false when missing).
    void ReadEnabled(pugi::xml_node component);
};
