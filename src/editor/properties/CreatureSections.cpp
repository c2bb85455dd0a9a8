/*
 * Edits the boar's and the bird's settings. Speeds and jump height are written in place, while
 * state and direction are checked first, because a selector index is not always a valid value.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/creatures/BirdBehaviour.h"
#include "scripts/creatures/WildBoarBehaviour.h"

void WildBoarSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& boar = static_cast<WildBoarBehaviour&>(component);
    rows::FloatField("Wildboar Speed", "##wbspeed", boar.m_speed);
    rows::FloatField("Jump Height", "##wbjumpheight", boar.m_jumpHeight);
    // The selector lists the states from Idle on; the states before it show as none.
    int index = static_cast<int>(boar.m_aiState) - AI_Behaviour::Idle;
    // Index 0 is Idle, so a state before it gives a negative index, which is refused. The change
    // goes through ChangeState instead of a plain assignment.
    if (rows::Combo("WildBoar State", "##wbstate", index, "Idle \0Move \0Bounce\0") && index >= 0 &&
        index <= 2)
        boar.ChangeState(static_cast<AI_Behaviour::State>(AI_Behaviour::Idle + index));
}

void BirdSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& bird = static_cast<BirdBehaviour&>(component);
    rows::FloatField("Bird Speed", "##birdspeed", g_birdSpeed); // one speed for every bird
    int direction = bird.m_direction;
    // Only the two named directions are stored.
    if (rows::Combo("Bird Direction", "##birddir", direction, "Left \0Right\0") &&
        (direction == BirdBehaviour::Left || direction == BirdBehaviour::Right))
        bird.m_direction = static_cast<uint8_t>(direction);
}
