/*
 * Turns songs written as text into sample buffers. Render walks the sections in order, renders the
 * parts and then the drums into buffers of their own, mixes them in at the section's start and
 * folds whatever rings past the end back to the beginning. The noise of a song comes from one
 * generator handed down by reference, so the order of parts and drum hits is part of the result.
 * Octave, Arpeggio and Repeat work on text alone and produce strings that RenderPart can read.
 */
#include "Music.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace synth
{
namespace
{
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Names that NoteFrequency does not know drop out silently, so a token with none left plays as a
// rest.
std::vector<float> Chord(const std::string& token)
{
    std::vector<float> pitches;
    std::istringstream in(token);
    for (std::string note; std::getline(in, note, '+');)
        if (const float f = NoteFrequency(note.c_str()); f > 0)
            pitches.push_back(f);
    return pitches;
}

// A note starts where its token stands, and the loop then passes over its holds. Tokens are looked
// up modulo their count: ten steps of "C5 - . ." play C5 at steps 0, 4 and 8, each two steps long.
// Empty notes must return early, or the modulo would divide by zero.
Samples RenderPart(const Part& part, int steps, float step, content::Random& random)
{
    Samples out;
    const std::vector<std::string> tokens = Tokens(part.notes);
    if (tokens.empty())
        return out;
    for (int i = 0; i < steps; ++i)
    {
        const std::string& token = tokens[size_t(i) % tokens.size()];
        if (token == "-" || token == ".")
            continue;
        // Holds are counted across the wrap of the pattern but not past the section, so just the
        // release and the echo of a note go beyond it.
        int length = 1;
        while (i + length < steps && tokens[size_t(i + length) % tokens.size()] == "-")
            ++length;
        for (float pitch : Chord(token))
        {
            Tone tone;
            tone.wave = part.instrument.wave;
            tone.start = i * step;
            // Sounding for 92 % of the steps separates repeated notes: two steps of 0.25 s give
            // 0.46 s, and the release falls into the gap.
            tone.duration = length * step * 0.92f;
            tone.from = tone.to = pitch;
            tone.gain = part.instrument.gain;
            tone.envelope = part.instrument.envelope;
            tone.vibrato = part.instrument.vibrato;
            Add(out, tone, random);
        }
    }
    if (part.instrument.lowPass > 0)
        LowPass(out, part.instrument.lowPass);
    if (part.instrument.echo > 0)
    {
        // Echo does not lengthen its buffer. Six steps make room for four repeats 1.5 steps apart,
        // and the fourth is down to 0.35^4, about 1.5 %, even before the mix.
        out.resize(out.size() + size_t(Frames(step * 6)), 0.0f);
        Echo(out, step * 1.5f, 0.35f, part.instrument.echo);
    }
    return out;
}

void Kick(Samples& out, float at, float gain, content::Random& random)
{
    Tone tone{Wave::Sine, at, 0.18f, 150, 42, gain, Envelope{0.002f, 0.12f, 0.3f, 0.08f}};
    Add(out, tone, random);
}

void Snare(Samples& out, float at, float gain, content::Random& random)
{
    AddNoise(out, at, 0.12f, 5000, 2500, gain * 0.8f, Envelope{0.001f, 0.06f, 0.2f, 0.06f}, random);
    Add(out, Tone{Wave::Triangle, at, 0.05f, 220, 160, gain * 0.5f, Envelope{0.001f, 0.04f, 0.2f, 0.03f}},
        random);
}

void Hat(Samples& out, float at, float gain, content::Random& random)
{
    AddNoise(out, at, 0.02f, 7000, 7000, gain * 0.5f, Envelope{0.001f, 0.015f, 0.2f, 0.02f}, random, true);
}

Samples RenderDrums(const Section& section, float step, content::Random& random)
{
    Samples out;
    const Drums& d = section.drums;
    for (int i = 0; i < section.steps; ++i)
    {
        // Each pattern wraps at its own length. The test for an empty one has to come first, as
        // the modulo would divide by zero.
        auto hit = [&](const std::string& pattern)
        { return !pattern.empty() && pattern[size_t(i) % pattern.size()] == 'x'; };
        if (hit(d.kick))
            Kick(out, i * step, d.gain, random);
        if (hit(d.snare))
            Snare(out, i * step, d.gain, random);
        if (hit(d.hat))
            Hat(out, i * step, d.gain, random);
    }
    return out;
}

float StepSeconds(const Song& song)
{
    // At 120 bpm and two steps a beat, a step is 0.25 s.
    return 60.0f / song.bpm / float(song.stepsPerBeat);
}

// A note name with its octave digit moved; anything else (a rest, a hold) as it is.
std::string MoveNote(std::string note, int octaves)
{
    if (note.empty() || NoteFrequency(note.c_str()) <= 0)
        return note;
    char& octave = note.back();
    // Clamping keeps the octave a single digit, so C9 moved up stays C9.
    octave = char(std::clamp(octave - '0' + octaves, 0, 9) + '0');
    return note;
}
} // namespace

std::string Repeat(const std::string& token, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + token;
    return text;
}

float Length(const Song& song)
{
    int steps = 0;
    for (const Section& section : song.sections)
        steps += section.steps;
    return StepSeconds(song) * float(steps);
}

Samples Render(const Song& song, std::uint64_t seed, float rms)
{
    content::Random random{seed};
    const float step = StepSeconds(song);
    Samples out;
    int start = 0; // in steps, so that rounding never moves a section
    for (const Section& section : song.sections)
    {
        const float at = float(start) * step;
        for (const Part& part : section.parts)
            Mix(out, RenderPart(part, section.steps, step, random), at);
        Mix(out, RenderDrums(section, step, random), at);
        start += section.steps;
    }
    // Folding comes before the loudness, so that the tails added to the start are measured too.
    FoldToLoop(out, Length(song), 0);
    // Every song equally loud; the peak stays clear of full scale.
    NormaliseLoudness(out, rms, 0.85f);
    return out;
}

std::string Octave(const std::string& notes, int octaves)
{
    std::string moved;
    for (const std::string& token : Tokens(notes))
    {
        std::string chord;
        std::istringstream in(token);
        for (std::string note; std::getline(in, note, '+');)
            chord += (chord.empty() ? "" : "+") + MoveNote(note, octaves);
        moved += (moved.empty() ? "" : " ") + chord;
    }
    return moved;
}

// The pattern runs once in full for each chord: four chords with eight tokens make 32 steps.
std::string Arpeggio(const std::vector<std::string>& chords, const std::string& pattern)
{
    std::string voice;
    for (const std::string& chord : chords)
    {
        std::vector<std::string> notes;
        std::istringstream in(chord);
        for (std::string note; std::getline(in, note, '+');)
            notes.push_back(note);
        for (const std::string& token : Tokens(pattern))
        {
            std::string note = token;
            if (std::isdigit(static_cast<unsigned char>(token[0])) && !notes.empty())
            {
                // An index past the end takes the chord's last note. On G3+B3+D4, "2,," picks D4
                // and moves it by -2 to D2.
                const size_t index = std::min(size_t(token[0] - '0'), notes.size() - 1);
                const int shift = int(std::count(token.begin(), token.end(), '\'')) -
                                  int(std::count(token.begin(), token.end(), ','));
                note = MoveNote(notes[index], shift);
            }
            voice += (voice.empty() ? "" : " ") + note;
        }
    }
    return voice;
}
} // namespace synth
