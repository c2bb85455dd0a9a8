#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace synth
{
struct Instrument
{
    Wave wave = Wave::Square;
    Envelope envelope;
    float gain = 0.2f;
    float vibrato = 0;
    float echo = 0;    // mix of a dotted-eighth echo
    float lowPass = 0; // Hz, 0 for none
};

// One voice of a song. `notes` holds one token per step, separated by spaces: a note name
// ("A4"), a chord ("C4+E4+G4"), "-" to hold the previous note one more step, or "." for a
// rest. A part shorter than the song repeats.
struct Part
{
    Instrument instrument;
    std::string notes;
};

// Drum patterns use one character per step: 'x' hit, '.' nothing; they repeat too.
struct Drums
{
    std::string kick, snare, hat;
    float gain = 0.5f;
};

struct Song
{
    float bpm = 120;
    int stepsPerBeat = 2;
    int steps = 64;
    std::vector<Part> parts;
    Drums drums;
};

// Renders a song as a seamless loop (note tails wrap round to the start).
Samples Render(const Song& song, std::uint64_t seed);

// Repeats `token` `count` times with spaces, e.g. Repeat("-", 3) is "- - -".
std::string Repeat(const std::string& token, int count);
} // namespace synth
