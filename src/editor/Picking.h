#pragma once

#include "core/Vec.h"

#include <functional>
#include <optional>
#include <vector>

class Entity;

// What a click in the editor's view lands on. A click prefers what is drawn at the
// pointer; what cannot be seen there (a disabled sprite, a family switched off, a
// parallax background, a camera) is picked only where nothing drawn is, or through Tab
// and the hierarchy. A parent without a sprite (a family of tiles) is picked and
// outlined by the bounds of its family, and a click on one of its members picks it.
namespace picking
{
struct Box
{
    Vec2 min{};
    Vec2 max{};
    bool Contains(Vec2 point) const;
    Box Union(const Box& other) const;
    Vec2 Centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
};

// Which sprite layers take no clicks (hidden or locked ones); null takes every layer.
using LayerFilter = std::function<bool(int layer)>;

// The transform's box, or for a parent without a sprite the bounds of its family; none
// without a transform.
std::optional<Box> PickBox(const Entity& entity);
// Drawn at its place: an enabled sprite on an active entity of an active family, and not
// a background. A parent without a sprite counts as drawn when a member is.
bool Drawn(const Entity& entity, const LayerFilter& skipLayer = nullptr);
// False when every layer the entity (or its family) draws on is skipped.
bool TakesClicks(const Entity& entity, const LayerFilter& skipLayer);
// Every entity of `entities` whose pick box holds `point`, members of skipped layers left out.
std::vector<Entity*> UnderPoint(const std::vector<Entity*>& entities, Vec2 point,
                                const LayerFilter& skipLayer = nullptr);
// The pick among `under`: the selected entity when it is there; otherwise drawn before
// not drawn, then the higher sprite layer, then the lower z (the first of equals). A
// member of a family without a sprite of its own gives its family's parent.
Entity* Choose(const std::vector<Entity*>& under, const Entity* selected,
               const LayerFilter& skipLayer = nullptr);
// The entity a click on `entity` grabs: its outermost ancestor without a sprite that is
// no camera, or itself.
Entity* Grabbed(Entity* entity);

// Whether an ancestor of `entity` is in `selection`.
bool HasSelectedAncestor(const Entity& entity, const std::vector<Entity*>& selection);
// The selected entities no ancestor of which is selected, in selection order: each family
// is copied, duplicated or moved once, through its topmost selected member.
std::vector<Entity*> Roots(const std::vector<Entity*>& selection);
} // namespace picking
