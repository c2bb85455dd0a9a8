/*
 * Edits a box collider as height, width and angle, while the component stores two corners and an
 * angle in radians.
 */
#include "editor/PropertyRows.h"
#include "editor/properties/Sections.h"
#include "physics/AABB.h"

#include <numbers>

namespace
{
// Multiplying by this turns radians into degrees, dividing turns them back: 90 degrees is stored
// as about 1.571.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The box is edited by its size: it stays centred on the entity's position.
void SetSize(AABB& box, int axis, float size)
{
    // A size of 6 gives -3 and 3 on that axis.
    const float half = size / 2.0f;
    (axis == 0 ? box.minPos.x : box.minPos.y) = -half;
    (axis == 0 ? box.maxPos.x : box.maxPos.y) = half;
}
} // namespace

void AabbSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& box = static_cast<AABB&>(component);
    float height = box.maxPos.y - box.minPos.y;
    // A negative height would put minPos above maxPos, so it is dropped; 0 is accepted.
    if (rows::FloatField("Height : ", "##Collider Height: ", height) && height >= 0.0f)
        SetSize(box, 1, height);
    float width = box.maxPos.x - box.minPos.x;
    if (rows::FloatField("Width  : ", "##Collider Width:  ", width) && width >= 0.0f)
        SetSize(box, 0, width);
    float degrees = box.theta * kDegrees;
    if (rows::Slider("Angle  : ", "##Collider Angle : ", degrees, 0.0f, 359.9f, "%.0f deg", 1.0f))
        box.theta = degrees / kDegrees;
}
