/*
 * Gives behaviour scripts their common services: registration with the game logic, access to the
 * owner's components, contact and entity queries, sounds and key edges. Adopt finishes each script
 * made by Create or Clone, and Unregister undoes its registry entry. The helpers work through
 * m_owner and the system singletons, and most of them answer null, false or an empty list when the
 * owner or component is absent. Per-script state is small: the keys held at the last query and the
 * complaints already reported.
 */
#include "scripts/Script.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Log.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"
#include "platform/Keyboard.h"
#include "scripts/GameLogic.h"

#include <algorithm>

Script::Script(std::string typeName, int32_t scriptKind)
    : GameComponent(ComponentKind::Script, std::move(typeName)), m_scriptKind(scriptKind)
{
}

void Script::Deserialize(pugi::xml_node component)
{
    ReadEnabled(component);
}

void Script::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent);
}

void Script::Unregister()
{
    // At shutdown the game logic may already be gone, and with it the registry.
    if (m_owner && GameLogic::HasInstance())
        GameLogic::Instance()->Scripts().Remove(m_owner->m_uid, *this);
}

// The registry receives only a raw pointer while the returned unique_ptr carries the ownership, so
// the entry has to be gone before the script is destroyed. With a null owner the script is never
// registered, even on request, because entries are filed under the owner's id.
std::unique_ptr<GameComponent> Script::Adopt(std::unique_ptr<Script> script, Entity* owner,
                                             bool registerWithLogic)
{
    script->m_owner = owner;
    // A key already held when the script comes into being (the press that changed the level
    // or opened the menu) is no press of its own: it counts once released and pressed again.
    // GetKeyState leaves the keyboard's "went down since asked" bits to their readers.
    script->m_keysHeld.reset();
    // Asking AnyKeyDown first saves 256 key queries in the usual case. The reset above is needed
    // for clones, which copy the source's m_keysHeld. The mask picks the high bit, which means the
    // key is down.
    if (platform::AnyKeyDown())
        for (size_t vk = 0; vk < script->m_keysHeld.size(); ++vk)
            script->m_keysHeld[vk] = (GetKeyState(static_cast<int>(vk)) & 0x8000) != 0;
    if (registerWithLogic && owner)
        GameLogic::Instance()->Scripts().Add(owner->m_uid, script.get());
    return script;
}

TransformComponent* Script::OwnerTransform() const
{
    return Owner<TransformComponent>();
}

RigidBody* Script::OwnerBody() const
{
    return Owner<RigidBody>();
}

SpriteComponent* Script::OwnerSprite() const
{
    return Owner<SpriteComponent>();
}

AudioComponent* Script::OwnerAudio() const
{
    return Owner<AudioComponent>();
}

std::vector<Entity*> Script::TouchingEntities() const
{
    std::vector<Entity*> touching;
    if (!m_owner || !PhysicsSys::HasInstance())
        return touching;
    // Contacts are looked up by entity name, and bodies without an owner are skipped, so callers
    // may dereference every pointer in the result.
    for (RigidBody* body : PhysicsSys::Instance()->GetContacts(m_owner->m_name))
        if (body && body->m_owner)
            touching.push_back(body->m_owner);
    return touching;
}

bool Script::TouchesTag(const std::string& tag) const
{
    const auto touching = TouchingEntities();
    return std::any_of(touching.begin(), touching.end(), [&](Entity* e) { return e->m_tag == tag; });
}

bool Script::TouchesName(const std::string& name) const
{
    const auto touching = TouchingEntities();
    return std::any_of(touching.begin(), touching.end(), [&](Entity* e) { return e->m_name == name; });
}

namespace
{
// The owner's audio with `index` selected, or null (reported) when it cannot be.
AudioComponent* SelectSound(const Script& script, int32_t index)
{
    // Selecting has a lasting effect: m_curSound stays at this index after the call. Valid indices
    // run from 0 to the channel count less one, and the sign is tested before the cast, since a
    // negative number would become a huge size_t.
    AudioComponent* audio = script.OwnerAudio();
    if (!audio)
    {
        script.ReportMissing("has no audio component");
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= audio->m_channels.size())
    {
        script.ReportMissing("has no sound entry " + std::to_string(index));
        return nullptr;
    }
    audio->m_curSound = index;
    return audio;
}
} // namespace

void Script::PlaySound(int32_t index, int loopCount) const
{
    // Play is given no index; the entry to play is the one SelectSound has just stored in
    // m_curSound.
    if (AudioComponent* audio = SelectSound(*this, index); audio && SoundSys::HasInstance())
        SoundSys::Instance()->Play(audio, loopCount);
}

void Script::StopSound(int32_t index) const
{
    if (AudioComponent* audio = SelectSound(*this, index))
        audio->m_channels[index]->Stop();
}

bool Script::SoundPlaying(int32_t index) const
{
    // This query does not go through SelectSound, so it leaves m_curSound alone and reports
    // nothing; a missing entry simply counts as not playing.
    AudioComponent* audio = OwnerAudio();
    if (!audio || index < 0 || static_cast<size_t>(index) >= audio->m_channels.size())
        return false;
    return audio->m_channels[index]->IsPlaying();
}

bool Script::KeyDown(int vk)
{
    // The whole result is tested, not just the high bit, so a short tap that began and ended
    // between two queries still counts.
    return GetAsyncKeyState(vk) != 0;
}

bool Script::KeyPressed(int vk)
{
    // For a key seen as up, down, down, up, down on successive calls, the second and fifth return
    // true. The stored state changes only here, so a script should ask on every frame; a release
    // between two distant calls goes unnoticed. Codes outside 0 to 255 are never a press.
    const bool down = KeyDown(vk);
    if (vk < 0 || vk >= static_cast<int>(m_keysHeld.size()))
        return false;
    const bool pressed = down && !m_keysHeld[vk];
    m_keysHeld[vk] = down;
    return pressed;
}

bool Script::ReportMissing(const std::string& what) const
{
    // The set's insert succeeds only for a text not seen before, which keeps a check made every
    // frame from flooding the log. A text containing a changing number would be reported anew for
    // each value.
    if (m_reported.insert(what).second)
        LogError(m_typeName + ": entity \"" + (m_owner ? m_owner->m_name : std::string("?")) + "\" " + what);
    return false;
}

Entity* Script::FindEntity(const std::string& name)
{
    // The factory is used without a HasInstance check, so these lookups need it to exist.
    return FactorySys::Instance()->FindEntityByName(name);
}

std::vector<Entity*> Script::FindEntitiesWithTag(const std::string& tag)
{
    return FactorySys::Instance()->FindEntitiesByTag(tag);
}

Entity* Script::FindPlayer()
{
    return FactorySys::Instance()->FindPlayer();
}

void Script::MoveEntityTo(Entity* entity, const Vec3& point)
{
    if (!entity)
        return;
    if (auto* transform = entity->GetComponent<TransformComponent>())
        transform->SetPosition(point.x, point.y, point.z);
}
