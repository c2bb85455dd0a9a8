#pragma once

#include "core/Vec.h"

#include <cstdint>
#include <pugixml.hpp>

// Value conventions shared by every component's XML: booleans written "true"/"false"
// and read as true when the first character is 1, t, T, y or Y; floats written with
// nine significant digits and read with the C library's decimal conversion. Missing
// values read as false or 0.

bool ReadBool(const pugi::xml_attribute& attribute);
void WriteBool(pugi::xml_attribute attribute, bool value);

// A float that does not parse reads as 0, and so does one that is not finite (NaN or
// infinity would spread through positions and matrices).
float ReadFloat(const pugi::xml_attribute& attribute);
// True when the attribute holds a number that is NaN or infinite as a float ("nan", "inf",
// "1e40"): ReadFloat gave 0 for it, which content checks may want to say.
bool HoldsNonFiniteFloat(const pugi::xml_attribute& attribute);
// Nine significant digits; a value that is not finite is written as 0, never as "inf" or "nan".
void WriteFloat(pugi::xml_attribute attribute, float value);

// A float, or `fallback` when the attribute is missing, does not parse as a whole (trailing
// blanks aside) or is not finite.
float ReadFloatOr(const pugi::xml_attribute& attribute, float fallback);
// A boolean, or `fallback` when the attribute is missing or empty.
bool ReadBoolOr(const pugi::xml_attribute& attribute, bool fallback);

// Values that must not carry an undefined number into a simulation: a missing one reads as 0,
// as everywhere, but one that is present and not a finite number (text, "nan", "inf", an
// overflow) reads as `fallback` and leaves a diagnostic naming `context` and the attribute.
float ReadCheckedFloat(const pugi::xml_attribute& attribute, float fallback, const char* context);
Vec3 ReadCheckedVec3(const pugi::xml_node& element, const Vec3& fallback, const char* context,
                     const char* xName = "x", const char* yName = "y", const char* zName = "z");

// A whole number clamped to [0, max]; one that does not parse reads as 0.
uint32_t ReadUnsigned(const pugi::xml_attribute& attribute, uint32_t max = UINT32_MAX);

// Three float attributes of `element`, by name.
Vec3 ReadVec3(const pugi::xml_node& element, const char* xName = "x", const char* yName = "y",
              const char* zName = "z");
// Appends the three float attributes to `element`.
void WriteVec3(pugi::xml_node element, const Vec3& value, const char* xName = "x", const char* yName = "y",
               const char* zName = "z");
