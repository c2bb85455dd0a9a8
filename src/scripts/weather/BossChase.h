#pragma once

class Entity;

// Whether the "chasebossbehaviour" script of `boss` is chasing the player; false when the
// entity has no such script.
bool ChaseBossIsChasing(const Entity& boss);
