/*
 * Lets other scripts read or change the player's and hit box's state through a plain entity. Each
 * function looks the component up anew and copes with its absence. The writers only set m_state,
 * so whatever follows from a state is left to the controller.
 */
#include "scripts/player/PlayerLink.h"

#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "scripts/player/HitBoxBehaviour.h"
#include "scripts/player/JumpCheckBehaviour.h"
#include "scripts/player/PlayerController.h"

bool IsPlayerDead(const Entity& player)
{
    const auto* controller = player.GetComponent<PlayerController>();
    return controller && controller->m_state == PlayerController::DEATH;
}

bool DefeatPlayer(Entity& player)
{
    auto* controller = player.GetComponent<PlayerController>();
    if (!controller)
        return false;
    // A player already in DEATH just gets the same state again, and the result is still true.
    controller->m_state = PlayerController::DEATH;
    return true;
}

bool PutPlayerInCutscene(Entity& player)
{
    auto* controller = player.GetComponent<PlayerController>();
    if (!controller)
        return false;
    controller->m_state = PlayerController::CUTSCENE;
    return true;
}

void ReleasePlayerFromCutscene(Entity& player)
{
    auto* controller = player.GetComponent<PlayerController>();
    // The check keeps a death during the cutscene from being undone.
    if (controller && controller->m_state == PlayerController::CUTSCENE)
        controller->m_state = PlayerController::IDLE;
}

bool HitBoxAttacking(const Entity& hitbox)
{
    const auto* hitBox = hitbox.GetComponent<HitBoxBehaviour>();
    return hitBox && hitBox->m_isAttacking;
}

Entity* PlayerBehind(Entity& entity)
{
    if (entity.m_name == "Player")
        return &entity;
    // A sensor with a player settles the answer; one without falls through to the hit-box tests.
    if (const auto* sensor = entity.GetComponent<JumpCheckBehaviour>(); sensor && sensor->m_player)
        return sensor->m_player->m_name == "Player" ? sensor->m_player : nullptr;
    const bool hitbox = entity.m_name == "hitbox" || entity.m_tag == "player_hitbox" ||
                        entity.GetComponent<HitBoxBehaviour>() != nullptr;
    return hitbox ? FactorySys::Instance()->FindEntityByName("Player") : nullptr;
}
