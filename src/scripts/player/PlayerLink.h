#pragma once

class Entity;

// What the world's scripts read and write on the player's and the hit box's scripts.
// An entity without the script in question counts as not dead and not attacking.

// The entity's "playercontroller" is in DEATH.
bool IsPlayerDead(const Entity& player);
// Puts the entity's "playercontroller" into CUTSCENE; false when it has none.
bool PutPlayerInCutscene(Entity& player);
// The entity's "hitboxbehaviour" has its attack live.
bool HitBoxAttacking(const Entity& hitbox);
