#pragma once

// Base header: any folder may include it (the engine folder's roles: engine/Globals.h).

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// Configuration files are read by position: the first attribute of each child of a
// fixed element, element and attribute names not examined. A missing child or
// attribute gives an empty string.
std::vector<std::string> ReadPositionalValues(const pugi::xml_node& parent, size_t count);

// Strict decimal integer: optional sign, at least one digit, nothing else. False when
// the text is not one or does not fit.
bool ParseDecimal(std::string_view text, long long& out);

// True when the first character is 1, t, T, y or Y.
bool ParseConfigBool(std::string_view text);
