/*
 * Moves one described field between a typed value and the attributes of an XML element. The spec
 * names the attribute keys, an optional child element and what to do when something is missing;
 * the pointer type held in the variant selects the conversion. Reading and writing resolve the
 * element first and then visit the variant, and their per-type branches have to mirror each other
 * for a value to survive a save and a load.
 */
#include "entities/FieldList.h"

#include "entities/XmlValues.h"

namespace
{
// Merges several lambdas into one callable with an overload per field type, so std::visit picks
// the branch by pointer type and a type without a branch fails to compile.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Lets Overloaded{...} deduce its base types from the lambdas it is given.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

pugi::xml_node ChildToRead(pugi::xml_node element, const FieldSpec& spec)
{
    // A missing child gives a null node, whose attributes are all null too, so the readers' rules
    // for missing values apply without a separate test.
    return spec.element ? element.child(spec.element) : element;
}

// Fields that share an element write into one child, in list order.
pugi::xml_node ChildToWrite(pugi::xml_node element, const FieldSpec& spec)
{
    if (!spec.element)
        return element;
    pugi::xml_node child = element.child(spec.element);
    return child ? child : element.append_child(spec.element);
}

float ReadOneFloat(const FieldSpec& spec, const pugi::xml_attribute& attribute, float fallback,
                   const char* context)
{
    // Only `missing` is consulted here, and the fallback counts only in the first two cases.
    switch (spec.missing)
    {
    case FieldMissing::Default:
        return ReadFloatOr(attribute, fallback);
    case FieldMissing::Checked:
        return ReadCheckedFloat(attribute, fallback, context);
    default:
        return ReadFloat(attribute);
    }
}

Vec3 ReadVec3Field(const FieldSpec& spec, pugi::xml_node node, const Vec3* fallback, const char* context,
                   const Vec3& current)
{
    // Here an absent element takes the fallback as a whole, so a field with this rule must come
    // with a Vec3 fallback; the pointer is not tested.
    if (spec.missing == FieldMissing::DefaultElement && !node)
        return *fallback;
    // With the element present, its axes follow the rule of a default-built spec. Only the rule is
    // swapped; the keys below still come from the original spec.
    const FieldSpec plain = spec.missing == FieldMissing::DefaultElement ? FieldSpec{} : spec;
    Vec3 value = current; // an axis the file does not hold stays as it is
    float* axes[3] = {&value.x, &value.y, &value.z};
    const float* defaults[3] = {fallback ? &fallback->x : nullptr, fallback ? &fallback->y : nullptr,
                                fallback ? &fallback->z : nullptr};
    // With keys "x", null and "z", y keeps its current value. An axis that has a key but no
    // attribute does not: it gets what ReadOneFloat returns for a missing one, with 0 as the
    // default when no fallback was given.
    for (int i = 0; i < 3; ++i)
        if (spec.keys[i])
            *axes[i] =
                ReadOneFloat(plain, node.attribute(spec.keys[i]), defaults[i] ? *defaults[i] : 0.0f, context);
    return value;
}

uint8_t ReadChannel(const FieldSpec& spec, const pugi::xml_attribute& attribute)
{
    // A wrapping channel keeps the low 8 bits, so 300 reads as 44, and a missing attribute reads
    // as 0.
    return static_cast<uint8_t>(spec.wraps ? attribute.as_uint() & 0xFF : ReadUnsigned(attribute, 255));
}

template <class V> const V* FallbackOf(ConstFieldPtr fallback)
{
    // Null when the variant holds a pointer to another type, so a fallback of the wrong type is
    // treated as none.
    const V* const* held = std::get_if<const V*>(&fallback);
    return held ? *held : nullptr;
}
} // namespace

// The fallback matters only for bool, float and Vec3 fields. Integers, colours and strings ignore
// it, and a string whose attribute is missing becomes empty.
void ReadFieldValue(const FieldSpec& spec, FieldPtr value, ConstFieldPtr fallback, pugi::xml_node element,
                    const char* context)
{
    const pugi::xml_node node = ChildToRead(element, spec);
    const pugi::xml_attribute attribute = node.attribute(spec.keys[0]);
    std::visit(
        Overloaded{
            [&](bool* v)
            {
                // The default needs both the rule and a fallback; otherwise ReadBool alone
                // decides.
                const bool* d = FallbackOf<bool>(fallback);
                *v = spec.missing == FieldMissing::Default && d ? ReadBoolOr(attribute, *d)
                                                                : ReadBool(attribute);
            },
            [&](float* v)
            {
                const float* d = FallbackOf<float>(fallback);
                *v = ReadOneFloat(spec, attribute, d ? *d : 0.0f, context);
            },
            [&](int32_t* v)
            { *v = spec.wraps ? static_cast<int32_t>(attribute.as_uint()) : attribute.as_int(); },
            [&](uint32_t* v) { *v = ReadUnsigned(attribute); },
            [&](Vec3* v) { *v = ReadVec3Field(spec, node, FallbackOf<Vec3>(fallback), context, *v); },
            [&](Colour* v)
            {
                *v = {ReadChannel(spec, node.attribute(spec.keys[0])),
                      ReadChannel(spec, node.attribute(spec.keys[1])),
                      ReadChannel(spec, node.attribute(spec.keys[2])),
                      ReadChannel(spec, node.attribute(spec.keys[3]))};
            },
            [&](std::string* v) { *v = attribute.value(); },
        },
        value);
}

void WriteFieldValue(const FieldSpec& spec, ConstFieldPtr value, pugi::xml_node element)
{
    pugi::xml_node node = ChildToWrite(element, spec);
    // Appends without looking for an existing attribute, so the element must not hold the key yet:
    // a second one would be added, and a read by name finds the first.
    auto attribute = [&](int i) { return node.append_attribute(spec.keys[i]); };
    std::visit(
        Overloaded{
            [&](const bool* v) { WriteBool(attribute(0), *v); },
            [&](const float* v) { WriteFloat(attribute(0), *v); },
            [&](const int32_t* v)
            {
                // A wrapping integer is stored as its unsigned bit pattern: -1 is written as
                // 4294967295, which ReadFieldValue reads as unsigned and casts back to -1.
                if (spec.wraps)
                    attribute(0).set_value(static_cast<uint32_t>(*v));
                else
                    attribute(0).set_value(*v);
            },
            [&](const uint32_t* v) { attribute(0).set_value(*v); },
            [&](const Vec3* v)
            {
                const float axes[3] = {v->x, v->y, v->z};
                // An axis without a key is left out of the file, matching the read, which leaves
                // that axis untouched.
                for (int i = 0; i < 3; ++i)
                    if (spec.keys[i])
                        WriteFloat(attribute(i), axes[i]);
            },
            [&](const Colour* v)
            {
                const uint8_t channels[4] = {v->r, v->g, v->b, v->a};
                // All four keys are used unconditionally, so a colour's spec must name each of
                // them.
                for (int i = 0; i < 4; ++i)
                    attribute(i).set_value(static_cast<uint32_t>(channels[i]));
            },
            [&](const std::string* v) { attribute(0).set_value(v->c_str()); },
        },
        value);
}
