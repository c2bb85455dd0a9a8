/*
 * Converts between XML attribute text and the flags, numbers and vectors that components hold. The
 * float readers differ in how they treat bad input: ReadFloat falls to 0, ReadFloatOr to the
 * caller's value, and ReadCheckedFloat tells an absent attribute from a malformed one. Fallbacks
 * are returned as given, so they have to be finite themselves.
 */
#include "entities/XmlValues.h"

#include "core/ConfigValues.h"
#include "core/Log.h"

#include <cmath>
#include <cstdlib>
#include <string>

bool ReadBool(const pugi::xml_attribute& attribute)
{
    return ParseConfigBool(attribute.value());
}

void WriteBool(pugi::xml_attribute attribute, bool value)
{
    attribute.set_value(value ? "true" : "false");
}

namespace
{
float ParsedFloat(const pugi::xml_attribute& attribute)
{
    // A value such as "1e40" fits a double but turns infinite as a float, which the callers test
    // for. Text without a leading number gives 0.
    return static_cast<float>(std::strtod(attribute.value(), nullptr));
}
} // namespace

float ReadFloat(const pugi::xml_attribute& attribute)
{
    const float value = ParsedFloat(attribute);
    return std::isfinite(value) ? value : 0.0f;
}

bool HoldsNonFiniteFloat(const pugi::xml_attribute& attribute)
{
    return !std::isfinite(ParsedFloat(attribute));
}

void WriteFloat(pugi::xml_attribute attribute, float value)
{
    // "inf" and "nan" would come back as numbers nobody asked for; a level keeps 0 instead.
    attribute.set_value(std::isfinite(value) ? value : 0.0f, 9);
}

float ReadFloatOr(const pugi::xml_attribute& attribute, float fallback)
{
    if (!attribute)
        return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // When nothing was converted, strtof leaves end at the start of the text; this also covers an
    // empty attribute.
    if (end == text || !std::isfinite(value))
        return fallback;
    // "1.5 " is accepted, while "1.5px" stops at the p and gives the fallback.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' ? value : fallback;
}

bool ReadBoolOr(const pugi::xml_attribute& attribute, bool fallback)
{
    return attribute && attribute.value()[0] != '\0' ? ReadBool(attribute) : fallback;
}

float ReadCheckedFloat(const pugi::xml_attribute& attribute, float fallback, const char* context)
{
    if (!attribute)
        return 0.0f;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = static_cast<float>(std::strtod(text, &end));
    // Only the start has to be a number: "3abc" gives 3 here, where ReadFloatOr would fall back.
    if (end != text && std::isfinite(value))
        return value;
    Log(std::string(context) + "::" + attribute.name() + " \"" + text + "\" is not a number, using " +
        std::to_string(fallback));
    return fallback;
}

Vec3 ReadCheckedVec3(const pugi::xml_node& element, const Vec3& fallback, const char* context,
                     const char* xName, const char* yName, const char* zName)
{
    return {ReadCheckedFloat(element.attribute(xName), fallback.x, context),
            ReadCheckedFloat(element.attribute(yName), fallback.y, context),
            ReadCheckedFloat(element.attribute(zName), fallback.z, context)};
}

uint32_t ReadUnsigned(const pugi::xml_attribute& attribute, uint32_t max)
{
    // Parsing as signed and wide keeps "-5" negative, so it becomes 0 instead of wrapping, and
    // lets large values reach the clamp: with max 255, "300" gives 255.
    const long long value = std::strtoll(attribute.value(), nullptr, 10);
    if (value <= 0)
        return 0;
    return value >= static_cast<long long>(max) ? max : static_cast<uint32_t>(value);
}

Vec3 ReadVec3(const pugi::xml_node& element, const char* xName, const char* yName, const char* zName)
{
    return {ReadFloat(element.attribute(xName)), ReadFloat(element.attribute(yName)),
            ReadFloat(element.attribute(zName))};
}

void WriteVec3(pugi::xml_node element, const Vec3& value, const char* xName, const char* yName,
               const char* zName)
{
    // append_attribute does not look for an existing name, so writing twice to one element would
    // duplicate the attributes.
    WriteFloat(element.append_attribute(xName), value.x);
    WriteFloat(element.append_attribute(yName), value.y);
    WriteFloat(element.append_attribute(zName), value.z);
}
