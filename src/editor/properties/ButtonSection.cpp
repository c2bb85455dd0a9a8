/*
 * Edits a button's type and its two corner positions, with the type chosen from a list built once
 * from the name table.
 */
#include "editor/properties/SectionHelpers.h"
#include "editor/properties/Sections.h"
#include "scripts/menus/Button.h"

#include <string>

namespace
{
// The type names as one NUL-separated list, in value order.
const std::string& TypeItems()
{
    static const std::string items = []
    {
        std::string joined;
        for (const char* name : kButtonTypeNames)
            joined.append(name).push_back('\0');
        return joined;
    }();
    return items;
}
} // namespace

void ButtonSection(Entity&, GameComponent& component, const SectionContext&)
{
    auto& button = static_cast<Button&>(component);
    int type = button.m_type;
    if (rows::Combo("Button Type", "##buttontype", type, TypeItems().c_str()) && type >= 0 &&
        type < kButtonTypeCount)
        button.m_type = type;
    sections::Vector3Field("Min Position", "##buttonminpos", button.m_minPos, 2);
    sections::Vector3Field("Max Position", "##buttonmaxpos", button.m_maxPos, 2);
}
