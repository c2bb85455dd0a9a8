#pragma once

#include "core/NameList.h"
#include "editor/PropertyRows.h"

#include <cstdint>
#include <string>

// Small pieces shared by the sections: combo rows over an unsigned or enum-like field,
// and the chosen entry of a combo that picks an item for a button (kept between frames).
namespace sections
{
// A combo bound to an integer field; entries past the list's end show as none.
template <class Int> bool ComboField(const char* label, const char* id, Int& field, const char* items)
{
    int index = static_cast<int>(field);
    if (!rows::Combo(label, id, index, items) || index < 0)
        return false;
    field = static_cast<Int>(index);
    return true;
}

inline int& Picked(const char* id, size_t count)
{
    return rows::PickedEntry(id, count);
}

// The name at `index` of a list, or empty.
inline std::string NameAt(const NameList& names, int index)
{
    return index >= 0 && static_cast<size_t>(index) < names.m_names.size() ? names.m_names[index]
                                                                           : std::string();
}

// A vector field row bound to a Vec3.
template <class Vec3T> bool Vector3Field(const char* label, const char* id, Vec3T& v, int decimals)
{
    float values[3] = {v.x, v.y, v.z};
    if (!rows::VectorField(label, id, values, 3, decimals))
        return false;
    v = {values[0], values[1], values[2]};
    return true;
}

// A colour button row bound to a Colour.
template <class ColourT>
bool ColourField(const char* label, const char* buttonId, const char* popupId, ColourT& colour)
{
    uint8_t rgba[4] = {colour.r, colour.g, colour.b, colour.a};
    if (!rows::Colour(label, buttonId, popupId, rgba))
        return false;
    colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}
} // namespace sections
