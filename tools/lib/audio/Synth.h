#pragma once

#include "../Random.h"

#include <vector>

// Building blocks for synthesised sound: oscillators, envelopes, noise, filters and a
// few effects, all on mono float samples in [-1, 1].
namespace synth
{
inline constexpr int kRate = 48000; // the engine's output rate: shipped sounds need no resampling
using Samples = std::vector<float>;

enum class Wave
{
    Sine,
    Square,
    Pulse, // a narrow square, reedy
    Saw,
    Triangle,
    Noise
};

// Attack, decay and release in seconds; sustain as a level. The note holds for its
// duration and then releases.
struct Envelope
{
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
    float At(float t, float duration) const;
};

struct Tone
{
    Wave wave = Wave::Square;
    float start = 0; // seconds into the buffer
    float duration = 0.1f;
    float from = 440; // pitch at the start, Hz
    float to = 440;   // pitch at the end (an exponential glide)
    float gain = 0.5f;
    Envelope envelope;
    float vibrato = 0;     // depth in semitones
    float vibratoRate = 5; // Hz
};

// Seconds to samples.
inline int Frames(float seconds)
{
    return int(seconds * kRate + 0.5f);
}

// A silent buffer of `seconds`.
Samples Silence(float seconds);
// Adds a tone; the buffer grows when the tone reaches past its end.
void Add(Samples& out, const Tone& tone, content::Random& random);
// Adds another buffer at `start` seconds, scaled by `gain`.
void Mix(Samples& out, const Samples& in, float start = 0, float gain = 1);

// Filtered noise: the cutoff glides from `fromHz` to `toHz` (one-pole low-pass); with
// `highPass` the low part is removed instead.
void AddNoise(Samples& out, float start, float duration, float fromHz, float toHz, float gain,
              const Envelope& env, content::Random& random, bool highPass = false);

void LowPass(Samples& s, float cutoffHz);
void HighPass(Samples& s, float cutoffHz);
// A feedback echo.
void Echo(Samples& s, float delaySeconds, float feedback, float mix);
// Scales so the loudest sample has magnitude `peak`.
void Normalise(Samples& s, float peak);
// Scales `s` to the loudness `rms`, or less where that would take a sample beyond `peak`.
void NormaliseLoudness(Samples& s, float rms, float peak);
// Gentle saturation that keeps every sample inside (-1, 1).
void SoftClip(Samples& s);
void FadeOut(Samples& s, float seconds);

// Makes a seamless loop of `seconds`. With a cross-fade, the start is blended with what
// follows the end (for continuous textures such as rain); without one, what rang on past
// the end is added to the start (for music, whose notes overlap the bar line).
// With `equalPower` the blend keeps the loudness of uncorrelated noise through the fade.
void FoldToLoop(Samples& s, float seconds, float crossfade, bool equalPower = false);
// Adds `event` to a loop at `start` seconds, scaled by `gain`; what passes the loop's end
// continues at its start.
void AddWrapped(Samples& loop, const Samples& event, float start, float gain = 1);

// Frequency of a note name such as "A4", "C#3" or "Bb2"; 0 for anything else (a rest).
float NoteFrequency(const char* name);
} // namespace synth
