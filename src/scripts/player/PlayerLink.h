#pragma once

class Entity;

// What the world's scripts read and write on the player's and the hit box's scripts.
// An entity without the script in question counts as not dead and not attacking.

// The entity's "playercontroller" is in DEATH.
bool IsPlayerDead(const Entity& player);
// Puts the entity's "playercontroller" into DEATH (its death sound, its animation, then the
// respawn), unless it is dead already; false when it has none.
bool DefeatPlayer(Entity& player);
// Puts the entity's "playercontroller" into CUTSCENE; false when it has none.
bool PutPlayerInCutscene(Entity& player);
// Gives a player in CUTSCENE its control back (IDLE); any other state stays.
void ReleasePlayerFromCutscene(Entity& player);
// The entity's "hitboxbehaviour" has its attack live.
bool HitBoxAttacking(const Entity& hitbox);
// The player an entity stands for: the entity named "Player" itself, or one of its own
// parts (its attack hit box, its ground sensor); null for anything else.
Entity* PlayerBehind(Entity& entity);
