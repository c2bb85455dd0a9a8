/*
 * Reads configuration entries by their position under an XML node and parses integers and booleans
 * from text. ReadPositionalValues ignores element names, so ReportUnexpectedEntries walks the
 * elements in the same order and logs names that differ or are missing. ParseConfigInteger trims
 * whitespace and leaves the rest to ParseDecimal.
 */
#include "core/ConfigValues.h"

#include "core/Log.h"

#include <charconv>

std::vector<std::string> ReadPositionalValues(const pugi::xml_node& parent, size_t count)
{
    std::vector<std::string> values(count);
    size_t index = 0;
    for (pugi::xml_node child = parent.first_child(); child && index < count; child = child.next_sibling())
    {
        // Comments and text between the elements do not take up a position.
        if (child.type() != pugi::node_element)
            continue;
        // An element without attributes gives an empty string, as does an entry the parent lacks.
        values[index++] = child.first_attribute().value();
    }
    return values;
}

void ReportUnexpectedEntries(const pugi::xml_node& parent, const std::vector<const char*>& expected,
                             const std::string& file)
{
    size_t index = 0;
    for (pugi::xml_node child = parent.first_child(); child && index < expected.size();
         child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (std::string_view(child.name()) != expected[index])
            LogError(file + ": entry " + std::to_string(index + 1) + " of \"" + parent.name() + "\" is \"" +
                     child.name() + "\" where \"" + expected[index] +
                     "\" was expected; it is read as the \"" + expected[index] + "\" entry");
        ++index;
    }
    // Continues where the walk ended: with five names expected and three elements found, entries 4
    // and 5 are logged.
    for (; index < expected.size(); ++index)
        LogError(file + ": entry " + std::to_string(index + 1) + " (\"" + expected[index] + "\") of \"" +
                 parent.name() + "\" is missing");
}

bool ParseConfigInteger(std::string_view text, long long& out)
{
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    return ParseDecimal(text, out);
}

bool ParseDecimal(std::string_view text, long long& out)
{
    if (text.starts_with('+'))
    {
        text.remove_prefix(1);
        // One sign at most: the conversion below would still take the '-' of "+-5".
        if (text.starts_with('-'))
            return false;
    }
    if (text.empty())
        return false;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be used: "12px" stops at the 'p' and fails, as does an overflow, leaving
    // `out` untouched.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

bool ParseConfigBool(std::string_view text)
{
    if (text.empty())
        return false;
    // Only the first character counts: "yes" and "10" are true, "on" and " 1" false.
    const char c = text.front();
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
