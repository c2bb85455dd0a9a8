#pragma once

#include "core/Vec.h"
#include "entities/Entity.h"
#include "entities/FieldList.h"
#include "entities/GameComponent.h"
#include "scripts/ScriptKind.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioComponent;
class RigidBody;
class SpriteComponent;
class TransformComponent;

// Base of every behaviour script: a component of kind Script that the game logic drives
// through its script registry. A disabled script, or one whose owner is inactive, gets
// no Init, Update or Exit (the pause rule of GameLogic names the few exceptions).
//
// File frame: "component" with "comp_type" = the type name, "enabled"/"comp_enabled",
// then the script's own element. The defaults below read and write that frame only;
// ScriptClass adds the element and the settings in it (see there).
class Script : public GameComponent
{
public:
    Script(std::string typeName, int32_t scriptKind);

    // Once per level start.
    virtual void Init() {}
    // Every frame while playing; dt is the frame time in seconds.
    virtual void Update(double dt) = 0;
    // When play stops (the editor's stop, the end of the frame loop).
    virtual void Exit() {}

    void Deserialize(pugi::xml_node component) override;
    void Serialize(pugi::xml_node parent) const override;
    // Removes this script's registry entry (see ScriptRegistry::Remove: it goes by kind).
    void Unregister() override;

    // The owner's component or script named `typeName`, cast to T; null when absent.
    template <class T> T* OwnerComponent(const std::string& typeName) const
    {
        return m_owner ? m_owner->GetComponent<T>(typeName) : nullptr;
    }
    // The same under the class's own type name T::kTypeName.
    template <class T> T* Owner() const { return m_owner ? m_owner->GetComponent<T>() : nullptr; }
    TransformComponent* OwnerTransform() const;
    RigidBody* OwnerBody() const;
    SpriteComponent* OwnerSprite() const;
    AudioComponent* OwnerAudio() const;

    // The entities whose bodies touched the owner's in the last physics step (the contact
    // query by the owner's name), in contact order; an entity touching twice is listed twice.
    std::vector<Entity*> TouchingEntities() const;
    // Whether some entity touching the owner has the tag, or the name.
    bool TouchesTag(const std::string& tag) const;
    bool TouchesName(const std::string& name) const;

    // Owner sound entry `index`: play it (loopCount as SoundSys::Play: 0 once, -1 forever;
    // nothing while that entry is already playing), stop it, or ask whether it plays.
    // Out-of-range entries and an owner without audio do nothing and are reported once.
    void PlaySound(int32_t index, int loopCount = 0) const;
    void StopSound(int32_t index) const;
    bool SoundPlaying(int32_t index) const;

    // Keys by virtual-key code: held now, or held now and not at this script's previous
    // KeyPressed call for the same key (an edge per script, independent of other callers);
    // a key already held when the script was made is no press until pressed again.
    static bool KeyDown(int vk);
    bool KeyPressed(int vk);

    // Reports once per script and `what`, on standard error, that the owner lacks
    // something the script needs: "<type>: entity "<name>" <what>". Returns false so that
    // callers can write `if (!body) return ReportMissing("has no rigidbody");`.
    bool ReportMissing(const std::string& what) const;

    // Lookups in the factory's live entities, in creation order.
    static Entity* FindEntity(const std::string& name);
    static std::vector<Entity*> FindEntitiesWithTag(const std::string& tag);
    // The first entity flagged player, or else named "Player"; null when none.
    static Entity* FindPlayer();
    // Moves `entity` (with its children) so that its transform lands on `point`;
    // nothing happens without an entity or a transform.
    static void MoveEntityTo(Entity* entity, const Vec3& point);

    int32_t m_scriptKind;

protected:
    mutable std::set<std::string> m_reported; // what ReportMissing has said already
    std::bitset<256> m_keysHeld;              // KeyPressed's previous state per key

    Script(const Script&) = default;
    Script& operator=(const Script&) = default;

    // The common tail of Create and Clone: sets the owner and, when asked, enters the
    // script in the game logic's registry under the owner's id.
    static std::unique_ptr<GameComponent> Adopt(std::unique_ptr<Script> script, Entity* owner,
                                                bool registerWithLogic);
};

// A script's own element after the frame, and its settings, read and written from its field list.
template <class T>
concept HasFileElement = requires
{
    T::kFileElement;
};
template <class T>
concept HasFieldList = requires
{
    T::Fields();
};

// Gives a script class its Create (a default-constructed Derived) and Clone (a copy of
// every field), both owned by the given entity and registered on request, and its reading
// and writing: the frame, then the element `Derived::kFileElement` when the class names one
// (a null name puts the settings in the frame), holding the fields of `Derived::Fields()`.
// Use: class Foo : public ScriptClass<Foo> { ... }, or ScriptClass<Bar, AI_Behaviour>.
template <class Derived, class Base = Script> class ScriptClass : public Base
{
public:
    using Base::Base;

    void Deserialize(pugi::xml_node component) override
    {
        Base::Deserialize(component);
        if constexpr (HasFileElement<Derived> && HasFieldList<Derived>)
            ReadFields(Derived::Fields(), static_cast<Derived&>(*this),
                       Derived::kFileElement ? component.child(Derived::kFileElement) : component);
    }
    void Serialize(pugi::xml_node parent) const override
    {
        if constexpr (HasFileElement<Derived>)
        {
            pugi::xml_node element = this->AppendComponentElement(parent);
            if (Derived::kFileElement)
                element = element.append_child(Derived::kFileElement);
            if constexpr (HasFieldList<Derived>)
                WriteFields(Derived::Fields(), static_cast<const Derived&>(*this), element);
        }
        else
            Base::Serialize(parent);
    }

    std::unique_ptr<GameComponent> Create(Entity* owner, bool registerWithLogic) const override
    {
        return Script::Adopt(std::make_unique<Derived>(), owner, registerWithLogic);
    }
    std::unique_ptr<GameComponent> Clone(Entity* owner, bool registerWithLogic) const override
    {
        return Script::Adopt(std::make_unique<Derived>(static_cast<const Derived&>(*this)), owner,
                             registerWithLogic);
    }
};
