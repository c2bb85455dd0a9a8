/*
 * Turns numeric XML attributes into finite floats and vectors, with a diagnostic for text that
 * fails.
 */
#include "physics/PhysicsXml.h"

#include "core/Log.h"

#include <cmath>
#include <cstdlib>
#include <string>

float ReadPhysicsFloat(const pugi::xml_attribute& attribute, float fallback, const char* context)
{
    // Tested first, because a missing attribute has an empty value and would otherwise be reported
    // as a bad number.
    if (!attribute)
        return 0.0f;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = static_cast<float>(std::strtod(text, &end));
    // strtod leaves `end` at `text` when nothing converts, while "12px" reads as 12. The finite
    // test follows the cast to float, so it also catches "1e39", which only a double can hold.
    if (end != text && std::isfinite(value))
        return value;
    Log(std::string(context) + "::" + attribute.name() + " \"" + text + "\" is not a number, using " +
        std::to_string(fallback));
    return fallback;
}

Vec3 ReadPhysicsVec3(const pugi::xml_node& element, const Vec3& fallback, const char* context,
                     const char* xName, const char* yName, const char* zName)
{
    return {ReadPhysicsFloat(element.attribute(xName), fallback.x, context),
            ReadPhysicsFloat(element.attribute(yName), fallback.y, context),
            ReadPhysicsFloat(element.attribute(zName), fallback.z, context)};
}
