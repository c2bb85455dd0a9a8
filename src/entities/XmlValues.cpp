#include "entities/XmlValues.h"

#include "core/ConfigValues.h"

#include <cmath>
#include <cstdlib>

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

uint32_t ReadUnsigned(const pugi::xml_attribute& attribute, uint32_t max)
{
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
    WriteFloat(element.append_attribute(xName), value.x);
    WriteFloat(element.append_attribute(yName), value.y);
    WriteFloat(element.append_attribute(zName), value.z);
}
