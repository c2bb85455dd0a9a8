#pragma once

#include "core/Vec.h"

#include <vector>

class Entity;

namespace menu
{
// A menu laid out for a view of its own size, shrunk about an anchor to fit a smaller view
// (a small or narrow window shows fewer world units). Each piece keeps its laid-out
// offset from the anchor, its scale and its hover box, so fitting again never compounds.
class MenuFit
{
public:
    // Forgets the pieces.
    void Clear() { m_pieces.clear(); }
    // Records `entity` (its own transform only) as laid out now around `anchor`.
    void Add(Entity* entity, const Vec3& anchor);
    // The factor that brings the laid-out extents (half sizes around the anchor, of what is
    // recorded) inside `view` units with a margin; at most 1.
    float FactorFor(Vec2 view) const;
    // Where the anchor goes for a menu meant to sit `lift` above the centre of `view` at
    // `factor`: lifted by as much as keeps its top and bottom inside the view.
    float LiftFor(Vec2 view, float factor, float lift) const;
    // Every recorded piece placed around `anchor` at `factor` of its laid-out offset, scale
    // and hover box.
    void Apply(const Vec3& anchor, float factor) const;
    // The laid-out half extents around the anchor: the farthest edge of any piece's picture
    // or box on either axis.
    Vec2 HalfExtents() const;

private:
    struct Piece
    {
        Entity* entity;
        Vec3 offset, scale;
        Vec3 boxMin, boxMax, boxOffset;
        bool hasBox;
    };
    std::vector<Piece> m_pieces;
};

// The world units the active camera shows; (0, 0) without one.
Vec2 ActiveViewSize();
} // namespace menu
