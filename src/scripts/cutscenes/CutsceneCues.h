#pragma once

#include "core/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioComponent;
class CameraBehaviour;
class Entity;
class PlayerController;

// Small operations the story scripts perform on entities other than their own owner:
// the scene camera, the held player, contacts, sounds and visibility of named props.
namespace cutscene
{
// The CameraBehaviour of the entity named "camera", or else of the active camera's
// owner; null when neither has one.
CameraBehaviour* FindCameraBehaviour();

// The entities whose bodies touched `entity`'s in the last physics step.
std::vector<Entity*> TouchingEntitiesOf(const Entity* entity);
// Whether one of `touching` has `label` as its name or its tag.
bool AnyLabelled(const std::vector<Entity*>& touching, const std::string& label);
// Whether some entity is named or tagged `label`.
bool LabelExists(const std::string& label);

// Plays `audio`'s entry `index` once, unless that entry is playing already; an
// out-of-range entry or a missing component does nothing.
void PlayEntryOnce(AudioComponent* audio, int32_t index, int loopCount = 0);
void StopEntry(AudioComponent* audio, int32_t index);

// Shows or hides the entity's picture: its sprite and, when it has one, its emitter.
void SetShown(Entity* entity, bool shown);
// Moves the entity (with its children); nothing without a transform.
void MoveBy(Entity* entity, const Vec3& delta);
Vec3 PositionOf(const Entity* entity);

// Holds the player still in the CUTSCENE state, or hands it back in IDLE.
void HoldPlayer(PlayerController* player);
void ReleasePlayer(PlayerController* player);
} // namespace cutscene
