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

// One stretch of a song (an A part, a bridge, a variation): its voices over `steps` steps.
struct Section
{
    int steps = 64;
    std::vector<Part> parts;
    Drums drums;
};

// The sections play in order, then the song starts again from the first.
struct Song
{
    float bpm = 120;
    int stepsPerBeat = 2;
    std::vector<Section> sections;
};

// Seconds before the song repeats.
float Length(const Song& song);

// Renders a song as a seamless loop (note tails ring on into the next section, and those of
// the last wrap round to the start), at the loudness `rms`.
Samples Render(const Song& song, std::uint64_t seed, float rms);

// Repeats `token` `count` times with spaces, e.g. Repeat("-", 3) is "- - -".
std::string Repeat(const std::string& token, int count);
// Every note of `notes` (chords too) moved by `octaves`, e.g. Octave("A4 - C5+E5", 1) is
// "A5 - C6+E6".
std::string Octave(const std::string& notes, int octaves);
// A voice drawn from one chord per bar: each token of `pattern` is an index into the chord's
// notes ("0" its lowest), followed by a ' for each octave up or a , for each octave down, or a
// "-" or "." that stays as it is. Arpeggio({"C4+E4+G4"}, "0, - 2 1'") is "C3 - G4 E5".
std::string Arpeggio(const std::vector<std::string>& chords, const std::string& pattern);
} // namespace synth
