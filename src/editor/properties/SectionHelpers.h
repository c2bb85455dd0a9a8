#pragma once

#include "core/NameList.h"
#include "editor/PropertyRows.h"

#include <cstdint>
#include <string>

// Small pieces shared by the sections: a combo row over an unsigned or enum-like field,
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
} // namespace sections
