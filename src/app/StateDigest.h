#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

#include <cstdint>
#include <string>

// A fingerprint of where the world is: every entity's name, id, activity, transform and
// rigid body, bit for bit, in the factory's order. Two runs that played the same frames the
// same way give the same digest; the smallest difference in a position gives another.
uint64_t StateDigest();
// The digest as the 16 hexadecimal digits a replay file holds.
std::string StateDigestText();
