/*
 * Decides which entity a click at a point in the level means. UnderPoint gathers the entities
 * whose box holds the point, Choose picks one of them by visibility, layer and depth, and Grabbed
 * then climbs to the family it belongs to. A family here is a parent without a sprite that is not
 * a camera, and it is judged through its children, recursively. The functions keep no state, and
 * Roots reduces a selection to its topmost entities.
 */
#include "editor/Picking.h"

#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"

#include <algorithm>
#include <climits>

namespace picking
{
namespace
{
constexpr const char* kBackgroundScript = "background";
// Lower than any real layer, negative ones included, so std::max ignores members without one.
constexpr int kNoLayer = INT_MIN;

const SpriteComponent* SpriteOf(const Entity& entity)
{
    return entity.GetComponent<SpriteComponent>();
}

// A camera is never a family to grab: what hangs from it (menus, the HUD) is picked
// on its own.
bool IsFamilyParent(const Entity& entity)
{
    return !SpriteOf(entity) && !entity.m_isCamera && !entity.m_children.empty();
}

bool FamilyActive(const Entity& entity)
{
    // One inactive ancestor at any height is enough to make the entity inactive.
    for (const Entity* e = &entity; e; e = e->m_parent)
        if (!e->m_active)
            return false;
    return true;
}

// The highest layer a member of the family draws on (its own sprite's for an entity with
// one), or kNoLayer.
int DrawnLayer(const Entity& entity, const LayerFilter& skipLayer)
{
    // An entity with a sprite is judged by that alone; its children are not consulted.
    if (const SpriteComponent* sprite = SpriteOf(entity))
    {
        const int layer = static_cast<int>(sprite->m_layer);
        const bool drawn =
            sprite->m_enabled && FamilyActive(entity) && !entity.GetComponent(kBackgroundScript);
        // The filter may be empty, so it is tested before it is called.
        return drawn && !(skipLayer && skipLayer(layer)) ? layer : kNoLayer;
    }
    int highest = kNoLayer;
    // With children on layers 3 and 7 the result is 7; if the filter skips 7, it is 3.
    if (IsFamilyParent(entity))
        for (const Entity* child : entity.m_children)
            highest = std::max(highest, DrawnLayer(*child, skipLayer));
    return highest;
}

// A family member's layer for the comparison of two picks (drawn or not).
int AnyLayer(const Entity& entity)
{
    if (const SpriteComponent* sprite = SpriteOf(entity))
        return static_cast<int>(sprite->m_layer);
    int highest = kNoLayer;
    if (IsFamilyParent(entity))
        for (const Entity* child : entity.m_children)
            highest = std::max(highest, AnyLayer(*child));
    return highest;
}

// Every layer of the family is skipped: nothing of it takes a click.
bool AllSkipped(const Entity& entity, const LayerFilter& skipLayer)
{
    if (!skipLayer)
        return false;
    if (const SpriteComponent* sprite = SpriteOf(entity))
        return skipLayer(static_cast<int>(sprite->m_layer));
    // An entity with neither sprite nor family has no layer to skip, so it stays clickable.
    if (!IsFamilyParent(entity))
        return false;
    // One child that is not skipped keeps the whole family clickable.
    return std::all_of(entity.m_children.begin(), entity.m_children.end(),
                       [&](const Entity* child) { return AllSkipped(*child, skipLayer); });
}

float Z(const Entity& entity)
{
    const auto* transform = entity.GetComponent<TransformComponent>();
    return transform ? transform->GetPosition().z : 0.0f;
}

// True only if entity strictly beats candidate. A drawn one beats one that is not, then the higher
// layer wins: drawn on 2 beats hidden on 9. Equal layers give false, so the earlier candidate
// stays.
bool Better(const Entity& entity, const Entity& candidate, const LayerFilter& skipLayer)
{
    const bool drawn = DrawnLayer(entity, skipLayer) != kNoLayer;
    const bool candidateDrawn = DrawnLayer(candidate, skipLayer) != kNoLayer;
    if (drawn != candidateDrawn)
        return drawn;
    const int layer = AnyLayer(entity);
    const int candidateLayer = AnyLayer(candidate);
    if (layer != kNoLayer && candidateLayer != kNoLayer)
        return layer > candidateLayer;
    // Reached only when at least one side has no layer; the smaller z wins.
    return Z(entity) < Z(candidate);
}
} // namespace

bool Box::Contains(Vec2 point) const
{
    // Points on the edge count as inside.
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

Box Box::Union(const Box& other) const
{
    return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
            {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
}

// The box is centred on the position: at (100, 50) with scale (40, 20) it spans 80 to 120 and 40
// to 60. A family adds its children's boxes, so a click in the gap between them also hits the
// parent. Without any transform the result is empty.
std::optional<Box> PickBox(const Entity& entity)
{
    std::optional<Box> box;
    if (const auto* t = entity.GetComponent<TransformComponent>())
    {
        const Vec3 p = t->GetPosition();
        const float hx = t->m_scale.x * 0.5f;
        const float hy = t->m_scale.y * 0.5f;
        box = Box{{p.x - hx, p.y - hy}, {p.x + hx, p.y + hy}};
    }
    if (!IsFamilyParent(entity))
        return box;
    for (const Entity* child : entity.m_children)
        if (const std::optional<Box> member = PickBox(*child))
            box = box ? box->Union(*member) : *member;
    return box;
}

bool Drawn(const Entity& entity, const LayerFilter& skipLayer)
{
    return DrawnLayer(entity, skipLayer) != kNoLayer;
}

// Tests the filter only: a disabled sprite on a layer that is not skipped still takes clicks.
bool TakesClicks(const Entity& entity, const LayerFilter& skipLayer)
{
    return !AllSkipped(entity, skipLayer);
}

std::vector<Entity*> UnderPoint(const std::vector<Entity*>& entities, Vec2 point,
                                const LayerFilter& skipLayer)
{
    std::vector<Entity*> under;
    // Keeps the order of the input, which settles ties in Choose.
    for (Entity* entity : entities)
        if (const std::optional<Box> box = PickBox(*entity); box && box->Contains(point))
            if (!AllSkipped(*entity, skipLayer))
                under.push_back(entity);
    return under;
}

// Climbs until a parent has a sprite or is a camera and returns the last entity before it, so an
// item hanging directly from a camera is grabbed itself. Null gives null.
Entity* Grabbed(Entity* entity)
{
    Entity* grabbed = entity;
    for (Entity* up = entity ? entity->m_parent : nullptr; up; up = up->m_parent)
    {
        if (SpriteOf(*up) || up->m_isCamera)
            break;
        grabbed = up;
    }
    return grabbed;
}

Entity* Choose(const std::vector<Entity*>& under, const Entity* selected, const LayerFilter& skipLayer)
{
    // A selected entity under the pointer is kept, even if another one lies above it. The cast is
    // sound because the same pointer is in the list as non-const.
    if (selected && std::find(under.begin(), under.end(), selected) != under.end())
        return const_cast<Entity*>(selected);
    Entity* candidate = nullptr;
    for (Entity* entity : under)
        if (!candidate || Better(*entity, *candidate, skipLayer))
            candidate = entity;
    return Grabbed(candidate);
}

bool HasSelectedAncestor(const Entity& entity, const std::vector<Entity*>& selection)
{
    // Starts at the parent, so an entity does not count as its own ancestor.
    for (const Entity* up = entity.m_parent; up; up = up->m_parent)
        if (std::find(selection.begin(), selection.end(), up) != selection.end())
            return true;
    return false;
}

// Drops nulls, repeats and anything below another selected entity: a parent, its child and the
// parent again come out as the parent once.
std::vector<Entity*> Roots(const std::vector<Entity*>& selection)
{
    std::vector<Entity*> roots;
    for (Entity* entity : selection)
        if (entity && !HasSelectedAncestor(*entity, selection) &&
            std::find(roots.begin(), roots.end(), entity) == roots.end())
            roots.push_back(entity);
    return roots;
}
} // namespace picking
