/*
 * Draws a rigid body's rows and writes edits into the component that physics reads. Vectors pass
 * through a float array, and the mass through a local copy, so that neither is stored before its
 * row reports an edit.
 */
#include "editor/PropertyRows.h"
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "physics/RigidBody.h"

namespace
{
bool Vector3(const char* label, const char* id, Vec3& v, int decimals)
{
    float values[3] = {v.x, v.y, v.z};
    if (!rows::VectorField(label, id, values, 3, decimals))
        return false;
    v = {values[0], values[1], values[2]};
    return true;
}
} // namespace

void RigidBodySection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& body = static_cast<RigidBody&>(component);
    // The entry's position becomes the stored state: Static 0, Dynamic 1, Kinematic 2. Reordering
    // the list would change what each name selects.
    sections::ComboField("RigidBody State", "##body", body.state, "Static\0Dynamic\0Kinematic\0");
    Vector3("Velocity", "##vel", body.velocity, 3);
    Vector3("Offset", "##offset", body.offset, 3);
    // The resolution divides by the mass: a dragged 0 is kept off it.
    float mass = body.mass;
    if (rows::Drag("Object Mass", "##mass", mass, 0.1f, 0.0f, 5000.0f, "%.3f") && mass > 0.0f)
        body.mass = mass;
    rows::Drag("Restitution", "##rest", body.restitution, 0.01f, 0.0f, 1.0f, "%.3f");
    rows::Drag("Friction", "##frict", body.friction, 0.01f, 0.0f, 1.0f, "%.3f");
    rows::Checkbox("Ghost", "##triggered", body.ghost);
}
