#include "editor/FieldRows.h"
#include "editor/Picking.h"
#include "editor/PropertyRows.h"
#include "editor/properties/FieldSection.h"
#include "editor/properties/Sections.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"

void TransformSection(Entity& entity, GameComponent& component, const SectionContext& context)
{
    auto& transform = static_cast<TransformComponent&>(component);
    const std::vector<TransformComponent*> others = OtherSelected<TransformComponent>(entity, context);

    const Vec3 position = transform.GetPosition();
    float pos[3] = {position.x, position.y, position.z};
    if (rows::VectorField("Position", context.modifyAll ? "##pos1" : "##pos", pos, 3, 4))
    {
        // Moving by the difference keeps children at their offsets and keeps the
        // selection's spacing when it all moves ("Modify All trans").
        const Vec3 delta{pos[0] - position.x, pos[1] - position.y, pos[2] - position.z};
        std::vector<Entity*> moved{&entity};
        if (context.modifyAll)
            moved.insert(moved.end(), context.selection.begin(), context.selection.end());
        // A child goes with its selected ancestor only: moved by it, it must not move again.
        for (Entity* target : picking::Roots(moved))
            if (auto* t = target->GetComponent<TransformComponent>())
                t->Translate(delta);
    }
    field_rows::Draw(TransformComponent::Fields(), transform, others);
}
