/*
 * Renders a song written as text patterns into one loop of samples. Render turns the tempo into a
 * step length, mixes in each part through RenderPart, adds the drums and finally folds and levels
 * the whole. One Random passes through parts and drums in turn, so their order affects the result.
 */
#include "Music.h"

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

// Splits a token such as "C4+E4" into its pitches. Notes without a positive frequency are dropped,
// so a misspelt one is silent.
std::vector<float> Chord(const std::string& token)
{
    std::vector<float> pitches;
    std::istringstream in(token);
    for (std::string note; std::getline(in, note, '+');)
        if (const float f = NoteFrequency(note.c_str()); f > 0)
            pitches.push_back(f);
    return pitches;
}

// Patterns shorter than the song repeat. With "C4 - - ." the note lasts three steps and the fourth
// is a rest; at 0.125 s per step it sounds for 3 × 0.125 × 0.92 = 0.345 s.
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
        int length = 1;
        // Counts the dashes after the note, also across the pattern's repeat, but stops at the
        // song's end.
        while (i + length < steps && tokens[size_t(i + length) % tokens.size()] == "-")
            ++length;
        for (float pitch : Chord(token))
        {
            Tone tone;
            tone.wave = part.instrument.wave;
            tone.start = i * step;
            // The missing 8 % separates repeated notes.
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
        // Room for the echo's tail, added before Echo runs; it may reach past the song's end.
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
} // namespace

std::string Repeat(const std::string& token, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + token;
    return text;
}

Samples Render(const Song& song, std::uint64_t seed)
{
    content::Random random{seed};
    // At 120 bpm and 4 steps per beat this is 0.125 s; both must be non-zero.
    const float step = 60.0f / song.bpm / song.stepsPerBeat;
    const float length = step * song.steps;
    Samples out = Silence(length);
    for (const Part& part : song.parts)
        Mix(out, RenderPart(part, song.steps, step, random));
    const Drums& d = song.drums;
    for (int i = 0; i < song.steps; ++i)
    {
        // Drum patterns have one character per step and no spaces, unlike the note patterns; a
        // space would count as a silent step.
        auto hit = [&](const std::string& pattern)
        { return !pattern.empty() && pattern[size_t(i) % pattern.size()] == 'x'; };
        if (hit(d.kick))
            Kick(out, i * step, d.gain, random);
        if (hit(d.snare))
            Snare(out, i * step, d.gain, random);
        if (hit(d.hat))
            Hat(out, i * step, d.gain, random);
    }
    // Tails reaching past `length` are dealt with before levelling, so loudness is set on the
    // finished loop.
    FoldToLoop(out, length, 0);
    // Every loop equally loud and quiet enough under the effects, which peak at 0.8.
    NormaliseLoudness(out, 0.12f, 0.85f);
    return out;
}
} // namespace synth
