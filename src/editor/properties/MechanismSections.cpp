/*
 * Draws the rows of two mechanism scripts, each function binding its rows directly to the script's
 * fields so that an edit is stored at once. Each must be handed a component of its own class,
 * because the static_cast does no check at run time.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/mechanisms/VineBridgeBehaviour.h"
#include "scripts/mechanisms/WaterBehaviour.h"

void WaterSection(Entity&, GameComponent& component, const SectionContext&)
{
    rows::FloatField("Displacement", "##displacement",
                     static_cast<WaterBehaviour&>(component).m_displacement);
}

void VineBridgeSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& vine = static_cast<VineBridgeBehaviour&>(component);
    rows::Checkbox("Vertical?", "##vorh", vine.m_isvertical);
    rows::IntField("Up(0) or Down(1):", "##Updown", vine.m_verticalDirection);
    rows::IntField("Right(0) or Left(1):", "##LeftRight", vine.m_horizontalDirection);
    rows::FloatField("Move X by:", "##xdistance", vine.m_x_move_distance);
    rows::FloatField("Move Y by:", "##ydistance", vine.m_y_move_distance);
    rows::FloatField("Move Speed:", "##movespeed", vine.m_movespeed);
}
