/*
 * Draws the player's field list, then a combo that sets its state directly.
 */
#include "editor/FieldRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/player/PlayerController.h"

void PlayerControllerSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& player = static_cast<PlayerController&>(component);
    field_rows::Draw(PlayerController::Fields(), player);
    int state = static_cast<int>(player.m_state);
    // The chosen position is cast straight to State, so the names must follow the enum's order; a
    // position outside IDLE to CUTSCENE is ignored.
    if (rows::Combo("Player State", "##playerstate", state,
                    "Idle \0Walk \0Swim \0Jump \0Drown \0Attack \0Push \0Death \0Cutscene\0") &&
        state >= PlayerController::IDLE && state <= PlayerController::CUTSCENE)
        player.m_state = static_cast<PlayerController::State>(state);
}
