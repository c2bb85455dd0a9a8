/*
 * Turns one field description and pointers to live values into one panel row, and reports whether
 * the user changed something. Draw picks a helper by the type of the first pointer, and the helper
 * picks the widget by the row kind; a pairing that no helper knows draws nothing and gives false.
 * Number rows edit a copy first, except the float slider, so a refused entry leaves the object
 * untouched. Vector rows take their own path, because they gather several floats into one widget.
 */
#include "editor/FieldRows.h"

#include "editor/PropertyRows.h"

#include <algorithm>
#include <type_traits>

namespace field_rows
{
namespace
{
// Zero passes NonNegative but not Positive. A NaN fails both comparisons, so either limit refuses
// it.
bool Accepted(const FieldSpec& spec, double value)
{
    switch (spec.accept)
    {
    case FieldAccept::NonNegative:
        return value >= 0.0;
    case FieldAccept::Positive:
        return value > 0.0;
    default:
        return true;
    }
}

// Edits a copy with `edit` and keeps it only when the row changed it and the field takes it.
template <class V, class Edit> bool Apply(const FieldSpec& spec, V& field, Edit edit)
{
    // For example, a Positive field holds 2 and the user enters 0: the copy becomes 0, Accepted
    // refuses it, the field keeps 2 and the caller sees no change.
    V value = field;
    if (!edit(value) || !Accepted(spec, static_cast<double>(value)))
        return false;
    field = value;
    return true;
}

bool FloatRow(const FieldSpec& spec, float& v)
{
    switch (spec.row)
    {
    case FieldRow::Float:
        return Apply(
            spec, v,
            [&](float& x)
            { return rows::FloatField(spec.label, spec.id, x, spec.step, spec.fastStep, spec.format); });
    case FieldRow::Drag:
        return Apply(
            spec, v,
            [&](float& x)
            { return rows::Drag(spec.label, spec.id, x, spec.speed, spec.min, spec.max, spec.format); });
    case FieldRow::Slider:
        // This row edits the field itself and does not consult spec.accept; its range comes from
        // min and max.
        return rows::Slider(spec.label, spec.id, v, spec.min, spec.max, spec.format, spec.power);
    default:
        return false;
    }
}

// A whole number; an unsigned one takes nothing below 0.
template <class Int> bool IntRow(const FieldSpec& spec, Int& v)
{
    // The shared spec is const, so the limit is tightened on a copy. Positive is left alone, being
    // stricter already.
    FieldSpec unsignedSpec = spec;
    if (std::is_unsigned_v<Int> && spec.accept == FieldAccept::Any)
        unsignedSpec.accept = FieldAccept::NonNegative;
    // Both integer types are edited as signed, so a negative entry can be refused before the cast
    // back, where -1 would become 4294967295.
    int32_t value = static_cast<int32_t>(v);
    bool changed = false;
    switch (spec.row)
    {
    case FieldRow::Int:
        changed =
            Apply(unsignedSpec, value, [&](int32_t& x) { return rows::IntField(spec.label, spec.id, x); });
        break;
    case FieldRow::Combo:
        changed = Apply(unsignedSpec, value,
                        [&](int32_t& x)
                        {
                            int index = x;
                            // A negative index counts as no choice, even in a field that accepts
                            // any number.
                            if (!rows::Combo(spec.label, spec.id, index, spec.items) || index < 0)
                                return false;
                            x = index;
                            return true;
                        });
        break;
    case FieldRow::Drag:
    {
        // The drag widget works on floats. The cast back drops the fraction, so 7.9 is stored as
        // 7.
        float shown = static_cast<float>(value);
        changed = rows::Drag(spec.label, spec.id, shown, spec.speed, spec.min, spec.max, spec.format) &&
                  Accepted(unsignedSpec, shown);
        if (changed)
            value = static_cast<int32_t>(shown);
        break;
    }
    default:
        break;
    }
    if (changed)
        v = static_cast<Int>(value);
    return changed;
}

bool VectorRow(const FieldSpec& spec, const std::vector<float*>& targets)
{
    // The widget wants one array, while the targets may lie apart in the object, so the floats are
    // copied in and, after a change, copied back. Targets past the fourth are neither shown nor
    // written.
    float values[4] = {};
    const int count = static_cast<int>(std::min<size_t>(targets.size(), 4));
    for (int i = 0; i < count; ++i)
        values[i] = *targets[i];
    if (!rows::VectorField(spec.label, spec.id, values, count, spec.decimals))
        return false;
    for (int i = 0; i < count; ++i)
        *targets[i] = values[i];
    return true;
}
} // namespace

bool Draw(const FieldSpec& spec, const std::vector<FieldPtr>& values)
{
    if (values.empty())
        return false;
    if (spec.row == FieldRow::Vector)
    {
        std::vector<float*> targets;
        // A Vec3 yields three targets from the first pointer alone. Otherwise each float pointer
        // adds one and other types are skipped.
        if (Vec3* const* v = std::get_if<Vec3*>(&values[0]))
            targets = {&(*v)->x, &(*v)->y, &(*v)->z};
        else
            for (const FieldPtr& value : values)
                if (float* const* f = std::get_if<float*>(&value))
                    targets.push_back(*f);
        return VectorRow(spec, targets);
    }
    return std::visit(
        [&](auto* v) -> bool
        {
            using V = std::remove_pointer_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return spec.row == FieldRow::Checkbox && rows::Checkbox(spec.label, spec.id, *v);
            else if constexpr (std::is_same_v<V, float>)
                return FloatRow(spec, *v);
            else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, uint32_t>)
                return IntRow(spec, *v);
            else if constexpr (std::is_same_v<V, Colour>)
            {
                // The channels go out and back in the same r, g, b, a order.
                uint8_t rgba[4] = {v->r, v->g, v->b, v->a};
                if (spec.row != FieldRow::Colour || !rows::Colour(spec.label, spec.id, spec.popupId, rgba))
                    return false;
                *v = {rgba[0], rgba[1], rgba[2], rgba[3]};
                return true;
            }
            else if constexpr (std::is_same_v<V, std::string>)
                return spec.row == FieldRow::Text && rows::Text(spec.label, spec.id, *v, spec.maxChars);
            else
                return false;
        },
        values[0]);
}
} // namespace field_rows
