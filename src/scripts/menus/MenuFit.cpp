/*
 * Shrinks a laid-out menu to a smaller view by recording its pieces once and writing scaled copies
 * of those records back to the entities. Add must run while the pieces stand at their full layout;
 * FactorFor and LiftFor then give the factor and height for a view, and Apply uses both. Apply
 * leaves the records alone, so it can run every frame.
 */
#include "scripts/menus/MenuFit.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace menu
{
namespace
{
constexpr float kMargin = 0.96f; // of the view the menu may fill
} // namespace

void MenuFit::Add(Entity* entity, const Vec3& anchor)
{
    TransformComponent* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    // The entity pointer is kept, not owned: Clear must run before the entities go away, because
    // Apply reads through it.
    Piece piece{entity, transform->GetPosition() - anchor, transform->m_scale, {}, {}, {}, false};
    if (const auto* box = entity->GetComponent<AABB>())
    {
        piece.boxMin = box->minPos;
        piece.boxMax = box->maxPos;
        if (const auto* body = entity->GetComponent<RigidBody>())
            piece.boxOffset = body->offset;
        piece.hasBox = true;
    }
    m_pieces.push_back(piece);
}

Vec2 MenuFit::HalfExtents() const
{
    Vec2 half{0.0f, 0.0f};
    for (const Piece& piece : m_pieces)
    {
        // A picture spans its scale; a hover box its own corners.
        half.x = std::max(half.x, std::fabs(piece.offset.x) + std::fabs(piece.scale.x) * 0.5f);
        half.y = std::max(half.y, std::fabs(piece.offset.y) + std::fabs(piece.scale.y) * 0.5f);
        if (piece.hasBox)
        {
            // The box corners are relative to the body's offset from the entity, so both offsets
            // are added before measuring from the anchor.
            const Vec3 centre = piece.offset + piece.boxOffset;
            half.x = std::max(
                {half.x, std::fabs(centre.x + piece.boxMin.x), std::fabs(centre.x + piece.boxMax.x)});
            half.y = std::max(
                {half.y, std::fabs(centre.y + piece.boxMin.y), std::fabs(centre.y + piece.boxMax.y)});
        }
    }
    return half;
}

float MenuFit::FactorFor(Vec2 view) const
{
    const Vec2 half = HalfExtents();
    // The negated test also turns a NaN view size away, and the checks on half prevent a division
    // by zero.
    if (!(view.x > 0.0f && view.y > 0.0f) || half.x <= 0.0f || half.y <= 0.0f)
        return 1.0f;
    // For a half width of 512.5 in a view 960 wide, 480 * 0.96 / 512.5 gives about 0.9. The 1.0
    // keeps a large view from enlarging the menu.
    return std::min({1.0f, view.x * 0.5f * kMargin / half.x, view.y * 0.5f * kMargin / half.y});
}

float MenuFit::LiftFor(Vec2 view, float factor, float lift) const
{
    // The lift may use half of the margin, so the limit is 0.49 of the view height. With a height
    // of 1080 and a half height of 448 the room is 529.2 - 448 = 81.2, which cuts a lift of 100 to
    // 81.2.
    const float room = std::max(0.0f, view.y * 0.5f * (1.0f + kMargin) * 0.5f - HalfExtents().y * factor);
    return std::clamp(lift * factor, -room, room);
}

void MenuFit::Apply(const Vec3& anchor, float factor) const
{
    for (const Piece& piece : m_pieces)
    {
        auto* transform = piece.entity->GetComponent<TransformComponent>();
        if (!transform)
            continue;
        transform->m_position = anchor + piece.offset * factor;
        transform->m_scale = {piece.scale.x * factor, piece.scale.y * factor, piece.scale.z};
        transform->UpdateMatrix();
        if (auto* box = piece.hasBox ? piece.entity->GetComponent<AABB>() : nullptr)
        {
            box->minPos = piece.boxMin * factor;
            box->maxPos = piece.boxMax * factor;
            // The corners are stored apart from the bounds, so they are rebuilt after the bounds
            // change.
            box->corners = box->CornersOfBounds();
            if (auto* body = piece.entity->GetComponent<RigidBody>())
                body->offset = piece.boxOffset * factor;
        }
    }
}

Vec2 ActiveViewSize()
{
    const Camera* camera = GraphicsSys::HasInstance() ? GraphicsSys::Instance()->ActiveCamera() : nullptr;
    if (!camera)
        return {0.0f, 0.0f};
    return {camera->m_width * camera->m_Scale, camera->m_height * camera->m_Scale};
}
} // namespace menu
