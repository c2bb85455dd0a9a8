#pragma once

// Base header: any folder may include it.

#include <string>
#include <vector>

// A list of names in the two forms the editor needs: the names themselves, and one
// string in which every name is followed by a NUL, the form a combo box takes.
struct NameList
{
    std::vector<std::string> m_names;
    std::string m_combo;

    void Clear()
    {
        m_names.clear();
        m_combo.clear();
    }
    void Add(const std::string& name)
    {
        m_names.push_back(name);
        m_combo += name;
        m_combo.push_back('\0');
    }
    // Zero-separated items, ending with an empty item (std::string's own terminator).
    const char* ComboItems() const { return m_combo.c_str(); }
    bool Empty() const { return m_names.empty(); }
};
