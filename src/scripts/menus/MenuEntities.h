#pragma once

#include "core/Vec.h"

#include <string>

class Entity;

// The few operations the menus perform on their panels and buttons. Showing an entity
// enables its sprite; enabling a button enables its "button" script. Every function
// accepts null (a piece the level lacks) and then does nothing.
namespace menu
{
void Show(Entity* entity);
void Hide(Entity* entity);
void Enable(Entity* button);
void Disable(Entity* button);
void ShowAndEnable(Entity* button);
void HideAndDisable(Entity* button);
// Whether the button's script is enabled (a button the menu currently offers).
bool IsEnabled(const Entity* button);
// Calls the button script's Init.
void InitButton(Entity* button);
// Moves the sprite of `entity` to `layer`.
void SetLayer(Entity* entity, uint32_t layer);

// The last direct child of `parent` whose tag is exactly `tag`; null when none.
Entity* LastChildTagged(const Entity* parent, const std::string& tag);
// The position of the entity's transform; (0, 0, 0) without one.
Vec3 PositionOf(const Entity* entity);

// Which the player used last in a menu, the pointer or the keys (or a pad). While the keys
// lead, a button under a pointer that has not moved shows no hover, so that the highlight is
// the only button that looks chosen; moving or clicking the pointer gives it the lead back.
// A menu starts with the pointer leading.
void LetKeysLead(bool keysLead);
bool KeysLead();

// The cursor's display count brought to 0 or above (shown) or below 0 (hidden), however
// many times other code has shown or hidden it.
void ShowCursor();
void HideCursor();
} // namespace menu
