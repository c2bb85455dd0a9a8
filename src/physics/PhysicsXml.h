#pragma once

#include "core/Vec.h"

#include <pugixml.hpp>

// Reading rules of body and collider values: a missing value reads as 0 (or false), as
// in every entity file, but a value that is present and is not a finite number (text,
// "nan", "inf", an overflow) takes the field's default and leaves a diagnostic naming
// `context`, so that no undefined value reaches the physics step.

float ReadPhysicsFloat(const pugi::xml_attribute& attribute, float fallback, const char* context);
Vec3 ReadPhysicsVec3(const pugi::xml_node& element, const Vec3& fallback, const char* context,
                     const char* xName = "x", const char* yName = "y", const char* zName = "z");
