#include "scripts/player/PlayerLink.h"

#include "entities/Entity.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/PlayerController.h"

bool IsPlayerDead(const Entity& player)
{
    const auto* controller = player.GetComponent<PlayerController>();
    return controller && controller->m_state == PlayerController::DEATH;
}

bool PutPlayerInCutscene(Entity& player)
{
    auto* controller = player.GetComponent<PlayerController>();
    if (!controller)
        return false;
    controller->m_state = PlayerController::CUTSCENE;
    return true;
}

bool HitBoxAttacking(const Entity& hitbox)
{
    const auto* hitBox = hitbox.GetComponent<HitBoxBehaviour>();
    return hitBox && hitBox->m_isAttacking;
}
