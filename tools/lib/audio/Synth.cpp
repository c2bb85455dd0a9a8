/*
 * A software synthesiser working on buffers of float samples at kRate. Add, AddNoise and Mix add
 * to what a buffer already holds and lengthen it when needed, so sounds are layered by repeated
 * calls. The filters, Echo and the level functions then change the whole buffer in place, which
 * makes their order matter. FoldToLoop and AddWrapped serve loops, where sound past the end
 * belongs at the start.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace synth
{
namespace
{
constexpr float kTau = 6.28318530718f;

// The phase is the position within one cycle, from 0 up to 1. Sine and triangle swing to 1, but
// square, pulse and saw to 0.6, which offsets some of the loudness of their overtones.
float Oscillate(Wave wave, float phase, content::Random& random)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(phase * kTau);
    case Wave::Square:
        return phase < 0.5f ? 0.6f : -0.6f;
    case Wave::Pulse:
        return phase < 0.2f ? 0.6f : -0.6f;
    case Wave::Saw:
        return (phase * 2 - 1) * 0.6f;
    case Wave::Triangle:
        return phase < 0.5f ? phase * 4 - 1 : 3 - phase * 4;
    case Wave::Noise:
        return random.Signed() * 0.6f;
    }
    return 0;
}

void EnsureLength(Samples& out, size_t length)
{
    if (out.size() < length)
        out.resize(length, 0.0f);
}

float OnePoleCoefficient(float cutoffHz)
{
    // The result lies between 0 and 1, which keeps the filters stable; the floor of 1 Hz stops it
    // from reaching 0.
    return 1.0f - std::exp(-kTau * std::max(cutoffHz, 1.0f) / kRate);
}
} // namespace

float Envelope::At(float t, float duration) const
{
    if (t < 0)
        return 0;
    // Attack and decay stop at the end of the note, so the release starts from whatever level was
    // reached. With a sustain of 0.3, a duration of 0.18 s and a release of 0.08 s, the level is
    // 0.3 at 0.18 s and 0.15 at 0.22 s.
    const float held = std::min(t, duration);
    float level = sustain;
    if (held < attack)
        level = held / attack;
    else if (held < attack + decay)
        level = 1 - (1 - sustain) * (held - attack) / decay;
    if (t > duration)
        level *= std::max(0.0f, 1 - (t - duration) / std::max(release, 1e-4f));
    return level;
}

Samples Silence(float seconds)
{
    return Samples(size_t(std::max(0, Frames(seconds))), 0.0f);
}

void Add(Samples& out, const Tone& tone, content::Random& random)
{
    const int first = Frames(tone.start);
    const int count = Frames(tone.duration + tone.envelope.release);
    EnsureLength(out, size_t(first + count));
    float phase = 0;
    // The glide is even in pitch, not in hertz: from 150 to 42 Hz it passes 79 Hz halfway. It
    // stays on `to` during the release.
    const float ratio = tone.to / std::max(tone.from, 1.0f);
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / kRate;
        const float progress = std::min(t / std::max(tone.duration, 1e-4f), 1.0f);
        float frequency = tone.from * std::pow(ratio, progress);
        if (tone.vibrato != 0)
            frequency *= std::pow(2.0f, tone.vibrato / 12 * std::sin(kTau * tone.vibratoRate * t));
        // Summing the phase keeps the wave unbroken while the frequency changes; t times the
        // frequency would make it jump.
        phase += frequency / kRate;
        phase -= std::floor(phase);
        out[size_t(first + i)] +=
            Oscillate(tone.wave, phase, random) * tone.gain * tone.envelope.At(t, tone.duration);
    }
}

void Mix(Samples& out, const Samples& in, float start, float gain)
{
    const size_t first = size_t(std::max(0, Frames(start)));
    EnsureLength(out, first + in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[first + i] += in[i] * gain;
}

void AddNoise(Samples& out, float start, float duration, float fromHz, float toHz, float gain,
              const Envelope& env, content::Random& random, bool highPass)
{
    const int first = Frames(start);
    const int count = Frames(duration + env.release);
    EnsureLength(out, size_t(first + count));
    float low = 0;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / kRate;
        const float progress = std::min(t / std::max(duration, 1e-4f), 1.0f);
        const float cutoff = fromHz * std::pow(toHz / std::max(fromHz, 1.0f), progress);
        const float white = random.Signed();
        // The cutoff glides, so the coefficient is worked out for each sample. `low` follows the
        // noise slowly, and what it misses is the high-pass output.
        low += (white - low) * OnePoleCoefficient(cutoff);
        const float value = highPass ? white - low : low;
        out[size_t(first + i)] += value * gain * env.At(t, duration);
    }
}

void LowPass(Samples& s, float cutoffHz)
{
    const float a = OnePoleCoefficient(cutoffHz);
    float y = 0;
    for (float& x : s)
        x = y += (x - y) * a;
}

void HighPass(Samples& s, float cutoffHz)
{
    const float a = OnePoleCoefficient(cutoffHz);
    float y = 0;
    for (float& x : s)
    {
        y += (x - y) * a;
        x -= y;
    }
}

void Echo(Samples& s, float delaySeconds, float feedback, float mix)
{
    const size_t delay = size_t(std::max(1, Frames(delaySeconds)));
    Samples wet(s.size(), 0.0f);
    // Going forwards means wet[i - delay] is already final, so each repeat feeds the next: 0.35
    // gives 0.35, then 0.12, then 0.04. Repeats past the end of the buffer are lost.
    for (size_t i = delay; i < s.size(); ++i)
        wet[i] = (s[i - delay] + wet[i - delay]) * feedback;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += wet[i] * mix;
}

void Normalise(Samples& s, float peak)
{
    float loudest = 0;
    for (float x : s)
        loudest = std::max(loudest, std::abs(x));
    if (loudest <= 0)
        return;
    for (float& x : s)
        x *= peak / loudest;
}

void NormaliseLoudness(Samples& s, float rms, float peak)
{
    double sum = 0;
    for (float x : s)
        sum += double(x) * x;
    if (s.empty() || sum <= 0)
        return;
    const float current = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    float loudest = 0;
    for (float x : s)
        loudest = std::max(loudest, std::abs(x));
    // The peak limit wins over the loudness. For an rms of 0.01 and a peak of 0.5, the targets
    // 0.045 and 0.85 ask for 4.5 and 1.7, so the gain is 1.7 and the sound stays quieter than
    // asked.
    const float gain = std::min(rms / current, peak / loudest);
    for (float& x : s)
        x *= gain;
}

void SoftClip(Samples& s)
{
    for (float& x : s)
        x = std::tanh(x);
}

void FadeOut(Samples& s, float seconds)
{
    const size_t n = std::min(s.size(), size_t(Frames(seconds)));
    // Counts back from the end: with n = 4 the last samples are scaled by 0.75, 0.5, 0.25 and 0.
    for (size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= float(i) / n;
}

void FoldToLoop(Samples& s, float seconds, float crossfade, bool equalPower)
{
    const size_t length = size_t(Frames(seconds));
    const size_t fade = std::min(size_t(Frames(crossfade)), length);
    // Pads short input with silence, so that the blend can read up to s[length + fade - 1].
    EnsureLength(s, length + fade);
    Samples loop(s.begin(), s.begin() + long(length));
    if (fade > 0)
    {
        // The loop's start becomes the continuation of its end, blended into what was there.
        for (size_t i = 0; i < fade; ++i)
        {
            // At i = 0 the weight is 0, so the loop opens with s[length], the sample that follows
            // its last one, and the seam is continuous. Square roots keep the power even between
            // unrelated sounds, plain weights the amplitude between similar ones.
            const float w = float(i) / fade;
            loop[i] = equalPower ? s[i] * std::sqrt(w) + s[length + i] * std::sqrt(1 - w)
                                 : s[i] * w + s[length + i] * (1 - w);
        }
    }
    else
    {
        // Note tails that rang on past the end continue at the start.
        for (size_t i = length; i < s.size(); ++i)
            loop[(i - length) % length] += s[i];
    }
    s = std::move(loop);
}

void AddWrapped(Samples& loop, const Samples& event, float start, float gain)
{
    if (loop.empty())
        return;
    // Unlike Mix this never lengthens the buffer; an event that starts near the end carries on at
    // the beginning.
    const size_t first = size_t(std::max(0, Frames(start))) % loop.size();
    for (size_t i = 0; i < event.size(); ++i)
        loop[(first + i) % loop.size()] += event[i] * gain;
}

float NoteFrequency(const char* name)
{
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7}; // semitones of A B C D E F G above C
    // Rests and holds are a single character and leave here. Chord and MoveNote take the 0 to mean
    // "not a note".
    if (!name || std::strlen(name) < 2)
        return 0;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0;
    int semitone = offsets[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    if (!std::isdigit(static_cast<unsigned char>(name[i])))
        return 0;
    const int octave = name[i] - '0';
    // A4 gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; Bb4 gives 70, about 466 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}
} // namespace synth
