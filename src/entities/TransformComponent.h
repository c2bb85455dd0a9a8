#pragma once

#include "core/ChangeStamp.h"
#include "core/Vec.h"
#include "entities/ComponentClass.h"

#include <array>
#include <cstdint>

template <class T> struct FieldList;

// Position, rotation angle and scale of an entity, with the model matrix the renderer
// uses directly. Moving a transform moves the transforms of the entity's children by
// the same amount. Type name "transform"; attached transforms are entered in the
// physics system's transform table under their owner's id.
class TransformComponent : public ComponentClass<TransformComponent>
{
public:
    static constexpr const char* kTypeName = "transform";

    TransformComponent();

    // A copy is always enabled.
    std::unique_ptr<TransformComponent> MakeCopy() const;
    // Reads position (relative to the parent's transform when the owner has a parent at
    // read time), rotation, scale x/y (z becomes 1) and the immovable flag.
    void Deserialize(pugi::xml_node component) override;
    // Writes position relative to the parent's transform when the owner has a parent.
    void Serialize(pugi::xml_node parent) const override;
    // Every saved or edited field, in file order.
    static const FieldList<TransformComponent>& Fields();
    void Unregister() override;

    // Moves this transform and, recursively, every child entity's transform by `delta`.
    void Translate(const Vec3& delta);
    // Moves this transform by `delta`; each direct child that is not immovable moves
    // with Translate (carrying all of its descendants); immovable children stay.
    void TranslateMovable(const Vec3& delta);
    // Translate by (delta.x, delta.y, 0).
    void Translate2D(const Vec2& delta);
    // Translate by the difference to the target, so children keep their offsets.
    void SetPosition(float x, float y, float z);
    Vec3 GetPosition() const { return m_position; }
    // Rebuilds m_model from m_scale and m_position (no rotation).
    void UpdateMatrix();

    Vec3 m_scale{128.0f, 128.0f, 0.0f};
    std::array<float, 16> m_model{}; // column-major; scale on the diagonal, position in 12, 13, 14
    bool m_immovable = false;
    Vec3 m_position{};
    float m_theta = 0.0f; // read by colliders and scripts; not part of m_model

    // Changes whenever a transform is made, copied or destroyed: a transform found by an entity's
    // type-name lookup and kept is still what the lookup gives while this stays the same.
    static uint64_t LifetimesStamp() { return s_lifetimesStamp; }

private:
    struct LifetimeMark
    {
        LifetimeMark() { Touch(); }
        LifetimeMark(const LifetimeMark&) { Touch(); }
        LifetimeMark& operator=(const LifetimeMark&) { return *this; }
        ~LifetimeMark() { Touch(); }
        static void Touch() { s_lifetimesStamp = NextChangeStamp(); }
    };
    static inline uint64_t s_lifetimesStamp = 0;
    [[no_unique_address]] LifetimeMark m_lifetimeMark;

    friend class ComponentClass<TransformComponent>;
    void Register();
};
