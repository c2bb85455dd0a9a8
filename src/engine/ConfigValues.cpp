/*
 * Turns configuration text into values: attributes by position, strict integers and loose
 * booleans.
 */
#include "engine/ConfigValues.h"

#include <charconv>

std::vector<std::string> ReadPositionalValues(const pugi::xml_node& parent, size_t count)
{
    // Sized up front, so positions without a child stay empty strings.
    std::vector<std::string> values(count);
    size_t index = 0;
    for (pugi::xml_node child = parent.first_child(); child && index < count; child = child.next_sibling())
    {
        // Comments and text between elements do not use up a position.
        if (child.type() != pugi::node_element)
            continue;
        values[index++] = child.first_attribute().value();
    }
    return values;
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
    // "12x" stops before the end and fails, as does a number too large; `out` is then left as it
    // was.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

bool ParseConfigBool(std::string_view text)
{
    if (text.empty())
        return false;
    // Only the first character counts, so "yes" and "10" are both true.
    const char c = text.front();
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
