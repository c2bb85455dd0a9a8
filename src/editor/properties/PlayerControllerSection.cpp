/*
 * Draws the player controller's tuning values, bound directly to their fields, and a combo that
 * forces the player into a chosen state. The state goes through a local integer and is stored only
 * when it lies within the enum's range.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/player/PlayerController.h"

void PlayerControllerSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& player = static_cast<PlayerController&>(component);
    rows::FloatField("Jump Force", "##jumpforce", player.m_jumpForce);
    rows::FloatField("Move Speed", "##movespeed", player.m_moveSpeed);
    rows::FloatField("Swim Speed", "##swimspeed", player.m_swimSpeed);
    rows::FloatField("Jump Force (Water)", "##jumpforcewater", player.m_jumpForceWater);
    rows::FloatField("Oxygen Timer", "##oxygentimer", player.m_oxygenTimer);
    rows::FloatField("WildBoar Bounce Force", "##wildboarjumpforce", player.m_wildBoarBounceForce);
    int state = static_cast<int>(player.m_state);
    // The entry's position is cast straight to State, so the list must keep the enum's order:
    // picking "Swim" gives 2 and stores the state whose value is 2.
    if (rows::Combo("Player State", "##playerstate", state,
                    "Idle \0Walk \0Swim \0Jump \0Drown \0Attack \0Push \0Death \0Cutscene\0") &&
        state >= PlayerController::IDLE && state <= PlayerController::CUTSCENE)
        player.m_state = static_cast<PlayerController::State>(state);
    rows::Checkbox("Print out player state change", "##printplayerstate", player.m_printStateChange);
}
