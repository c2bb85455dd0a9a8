#pragma once

// Base header: any folder may include it.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// Configuration files are read by position: the first attribute of each child of a
// fixed element, element and attribute names not examined. A missing child or
// attribute gives an empty string.
std::vector<std::string> ReadPositionalValues(const pugi::xml_node& parent, size_t count);

// Names in standard error every entry of `parent` whose element name is not the one
// expected at its position, and every expected entry that is missing: the values are
// still read by position, but a file with one entry left out would otherwise shift the
// rest silently (a level path read as the tag file's, say).
void ReportUnexpectedEntries(const pugi::xml_node& parent, const std::vector<const char*>& expected,
                             const std::string& file);

// Strict decimal integer: optional sign, at least one digit, nothing else. False when
// the text is not one or does not fit.
bool ParseDecimal(std::string_view text, long long& out);

// ParseDecimal after dropping surrounding white space (" 720 ").
bool ParseConfigInteger(std::string_view text, long long& out);

// True when the first character is 1, t, T, y or Y.
bool ParseConfigBool(std::string_view text);
