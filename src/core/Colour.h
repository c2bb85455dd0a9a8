#pragma once

// Base header: any folder may include it.

#include <cstdint>

// A colour as four bytes; tints divide each by 255.
struct Colour
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const Colour&, const Colour&) = default;
};
