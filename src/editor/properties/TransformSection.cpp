#include "editor/Picking.h"
#include "editor/PropertyRows.h"
#include "editor/properties/Sections.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"

namespace
{
constexpr float kFullTurn = 6.283184f;

// The entities a transform row acts on: the whole selection with "Modify All trans".
template <class Apply> void ForTargets(Entity& entity, const SectionContext& context, Apply apply)
{
    if (!context.modifyAll)
    {
        apply(*entity.GetComponent<TransformComponent>());
        return;
    }
    // A child goes with its selected ancestor only: moved by it, it must not move again.
    for (Entity* selected : picking::Roots(context.selection))
        if (auto* transform = selected ? selected->GetComponent<TransformComponent>() : nullptr)
            apply(*transform);
}
} // namespace

void TransformSection(Entity& entity, GameComponent& component, const SectionContext& context)
{
    auto& transform = static_cast<TransformComponent&>(component);
    const bool all = context.modifyAll;

    const Vec3 position = transform.GetPosition();
    float pos[3] = {position.x, position.y, position.z};
    if (rows::VectorField("Position", all ? "##pos1" : "##pos", pos, 3, 4))
    {
        // Moving by the difference keeps children at their offsets and keeps the
        // selection's spacing when it all moves.
        const Vec3 delta{pos[0] - position.x, pos[1] - position.y, pos[2] - position.z};
        ForTargets(entity, context, [&](TransformComponent& t) { t.Translate(delta); });
    }

    float theta = transform.m_theta;
    if (rows::Slider("Rotation", all ? "##rot1" : "##rot", theta, -kFullTurn, kFullTurn, "%.4f", 3.0f))
        ForTargets(entity, context, [&](TransformComponent& t) { t.m_theta = theta; });

    float scale[3] = {transform.m_scale.x, transform.m_scale.y, transform.m_scale.z};
    if (rows::VectorField("Scale", "##scale", scale, 3, 4))
        ForTargets(entity, context,
                   [&](TransformComponent& t)
                   {
                       t.m_scale = {scale[0], scale[1], scale[2]};
                       t.UpdateMatrix();
                   });

    rows::Checkbox("Is Immovable", "##isimmovable", transform.m_immovable);
}
