/*
 * Gives scripts null-tolerant helpers that look up an entity's component and act on it. They keep
 * no state of their own: each call finds what it needs again, and a missing entity, component or
 * system ends it quietly, so callers that want a report must check for themselves.
 */
#include "scripts/cutscenes/CutsceneCues.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"
#include "scripts/camera/CameraBehaviour.h"
#include "scripts/player/PlayerController.h"

#include <algorithm>

namespace cutscene
{
CameraBehaviour* FindCameraBehaviour()
{
    // A "camera" entity without the behaviour does not end the search; the active camera is still
    // tried.
    if (Entity* named = FactorySys::Instance()->FindEntityByName("camera"))
        if (auto* behaviour = named->GetComponent<CameraBehaviour>())
            return behaviour;
    if (!GraphicsSys::HasInstance())
        return nullptr;
    Camera* active = GraphicsSys::Instance()->ActiveCamera();
    return active && active->m_owner ? active->m_owner->GetComponent<CameraBehaviour>() : nullptr;
}

std::vector<Entity*> TouchingEntitiesOf(const Entity* entity)
{
    std::vector<Entity*> touching;
    if (!entity || !PhysicsSys::HasInstance())
        return touching;
    // Contacts are looked up by name and not by pointer, so the entity's name matters here.
    for (RigidBody* body : PhysicsSys::Instance()->GetContacts(entity->m_name))
        if (body && body->m_owner)
            touching.push_back(body->m_owner);
    return touching;
}

bool AnyLabelled(const std::vector<Entity*>& touching, const std::string& label)
{
    return std::any_of(touching.begin(), touching.end(),
                       [&](const Entity* e) { return e->m_name == label || e->m_tag == label; });
}

bool LabelExists(const std::string& label)
{
    FactorySys* factory = FactorySys::Instance();
    return factory->FindEntityByName(label) || !factory->FindEntitiesByTag(label).empty();
}

void PlayEntryOnce(AudioComponent* audio, int32_t index, int loopCount)
{
    if (!audio || index < 0 || static_cast<size_t>(index) >= audio->m_channels.size())
        return;
    // This lets callers repeat the request every frame without restarting the sound. Once the
    // entry has finished, the next call starts it again.
    if (audio->m_channels[index]->IsPlaying() || !SoundSys::HasInstance())
        return;
    // Play is given no index, so the entry has to be selected first; it stays selected afterwards.
    audio->m_curSound = index;
    SoundSys::Instance()->Play(audio, loopCount);
}

void StopEntry(AudioComponent* audio, int32_t index)
{
    if (audio && index >= 0 && static_cast<size_t>(index) < audio->m_channels.size())
        audio->m_channels[index]->Stop();
}

void SetShown(Entity* entity, bool shown)
{
    if (!entity)
        return;
    if (auto* sprite = entity->GetComponent<SpriteComponent>())
        sprite->m_enabled = shown;
    // Only the emission is switched here; the component's own enabled flag is left alone.
    if (auto* emitter = entity->GetComponent<EmitterComponent>())
        emitter->m_emitting = shown;
}

void MoveBy(Entity* entity, const Vec3& delta)
{
    if (auto* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr)
        transform->Translate(delta);
}

Vec3 PositionOf(const Entity* entity)
{
    const auto* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    // Without a transform the caller gets a default Vec3, which it cannot tell from a real
    // position of that value.
    return transform ? transform->GetPosition() : Vec3{};
}

void HoldPlayer(PlayerController* player)
{
    if (player)
        player->m_state = PlayerController::CUTSCENE;
}

void ReleasePlayer(PlayerController* player)
{
    // The state from before the hold is not remembered, so the player comes back in IDLE whatever
    // it was doing.
    if (player)
        player->m_state = PlayerController::IDLE;
}
} // namespace cutscene
