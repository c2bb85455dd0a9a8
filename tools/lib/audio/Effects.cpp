/*
 * Synthesises sound effects and three long ambience loops from simple tones and filtered noise,
 * and hands them to a ContentWriter. A recipe is a function that takes a random generator and
 * returns samples, layering tones, noise and the results of other recipes. Effects() is the table
 * that binds recipes to folders, file names and peak levels; MakeSoundEffects walks it, then does
 * the same for the ambience loops, which it levels by loudness. Sounds get their own generator,
 * seeded by their place in that sequence, so the order of the table is part of the result.
 */
#include "../ContentWriter.h"
#include "Sounds.h"
#include "Synth.h"

#include <cmath>
#include <functional>

namespace content
{
namespace
{
using namespace synth;

// Where effects peak: several at once, over the music and the weather, stay clear of full
// scale. Loops that sound for long (a fire, a boar's breath) sit lower, under what the player does.
constexpr float kEffectPeak = 0.55f;
constexpr float kLoopPeak = 0.35f;
// The boss's roar and landing come together, at full volume.
constexpr float kBossPeak = 0.4f;
// A pool's sixteen tiles freeze and thaw together, each playing the sound at once.
constexpr float kPoolPeak = kEffectPeak / 16;

// One row of the effects table. `make` is a std::function so that a row can hold either a plain
// recipe or a lambda that fixes a recipe's extra arguments.
struct Effect
{
    const char* folder;
    const char* name;
    std::function<Samples(Random&)> make;
    // Rows that leave this out get the common level; quieter groups name their own.
    float peak = kEffectPeak;
};

// For struck sounds: a 2 ms rise, then a decay to a sustain level of zero, so nothing is held.
Envelope Pluck(float decay)
{
    return Envelope{0.002f, decay, 0.0f, 0.01f};
}

// For held sounds: full level between the rise and the release. With 0.001 for both, as the loops
// use it, the level is practically flat, which keeps a bed even where its ends are blended.
Envelope Swell(float attack, float release)
{
    return Envelope{attack, 0.01f, 1.0f, release};
}

Samples Jump(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Square, 0, 0.14f, 280, 620, 0.5f, Envelope{0.003f, 0.08f, 0.5f, 0.05f}}, r);
    // Exactly an octave below the square wave at both ends of the glide, so the two rise as one
    // sound.
    Add(s, Tone{Wave::Triangle, 0, 0.14f, 140, 310, 0.4f, Envelope{0.003f, 0.08f, 0.5f, 0.05f}}, r);
    return s;
}

Samples Land(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Sine, 0, 0.08f, 120, 50, 0.9f, Pluck(0.1f)}, r);
    AddNoise(s, 0, 0.06f, 1200, 300, 0.5f, Pluck(0.06f), r);
    return s;
}

Samples Attack(Random& r)
{
    Samples s;
    // Whoosh of the swing, then the clank of the wrench.
    AddNoise(s, 0, 0.16f, 600, 4000, 0.7f, Envelope{0.04f, 0.05f, 0.6f, 0.06f}, r);
    // The ring starts at 0.15 s, just as the swing ends. The three pitches are not whole multiples
    // of one another (1710 is about 1.38 times 1240), which makes it sound like metal and not like
    // a musical note.
    for (float f : {1240.0f, 1710.0f, 2630.0f})
        Add(s, Tone{Wave::Sine, 0.15f, 0.02f, f, f * 0.98f, 0.25f, Pluck(0.22f)}, r);
    return s;
}

Samples Hit(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.05f, 3000, 400, 0.8f, Pluck(0.08f), r);
    Add(s, Tone{Wave::Square, 0, 0.1f, 220, 90, 0.4f, Pluck(0.1f)}, r);
    return s;
}

Samples Death(Random& r)
{
    Samples s;
    const float notes[] = {659.3f, 523.3f, 440.0f, 329.6f};
    for (int i = 0; i < 4; ++i)
        Add(s,
            Tone{Wave::Square, i * 0.16f, 0.14f, notes[i], notes[i] * 0.97f, 0.35f,
                 Envelope{0.005f, 0.1f, 0.5f, 0.08f}, 0.3f, 6},
            r);
    // The notes above are 0.16 s apart, so the closing slide at 4 * 0.16 = 0.64 s falls where a
    // fifth note would.
    Add(s, Tone{Wave::Triangle, 0.64f, 0.5f, 220, 110, 0.4f, Envelope{0.01f, 0.3f, 0.4f, 0.3f}, 0.4f, 5}, r);
    return s;
}

Samples Step(Random& r)
{
    Samples s;
    for (float at : {0.0f, 0.26f})
        AddNoise(s, at, 0.04f, 900, 250, 0.8f, Pluck(0.05f), r);
    // Fixes the clip at half a second whatever the noise left behind. Played back to back, the
    // footfalls are then 0.26 s and 0.24 s apart, close to an even walk.
    s.resize(size_t(Frames(0.5f)), 0.0f);
    return s;
}

// Short sine blips at random moments within `span` seconds, each gliding up to 1.8 times its
// starting pitch. The last may begin just before `span`, so the result can run longer than that.
Samples Bubbles(Random& r, int count, float span, float gain)
{
    Samples s;
    for (int i = 0; i < count; ++i)
    {
        const float f = r.Range(400, 1100);
        Add(s, Tone{Wave::Sine, r.Range(0, span), 0.05f, f, f * 1.8f, gain, Pluck(0.06f)}, r);
    }
    return s;
}

Samples Swim(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.3f, 300, 1200, 0.6f, Envelope{0.08f, 0.1f, 0.5f, 0.15f}, r);
    Mix(s, Bubbles(r, 4, 0.3f, 0.15f), 0.05f);
    return s;
}

Samples Drown(Random& r)
{
    Samples s;
    Mix(s, Bubbles(r, 14, 0.7f, 0.3f));
    Add(s, Tone{Wave::Triangle, 0, 0.7f, 180, 120, 0.25f, Swell(0.05f, 0.2f), 1.5f, 9}, r);
    return s;
}

// `size` scales the length and the number of bubbles but not the loudness: 1.0 gives 0.25 s of
// noise and 8 bubbles, 0.5 gives 0.125 s and 4.
Samples Splash(Random& r, float size)
{
    Samples s;
    AddNoise(s, 0, 0.25f * size, 3500, 500, 0.9f, Envelope{0.005f, 0.15f, 0.3f, 0.2f * size}, r);
    AddNoise(s, 0, 0.1f, 600, 200, 0.6f, Pluck(0.12f), r);
    Mix(s, Bubbles(r, int(8 * size), 0.4f * size, 0.12f), 0.08f);
    return s;
}

Samples Push(Random& r)
{
    // A grinding scrape that loops.
    Samples s;
    AddNoise(s, 0, 1.6f, 500, 500, 0.5f, Swell(0.001f, 0.001f), r);
    for (int i = 0; i < 8; ++i)
        AddNoise(s, i * 0.2f + r.Range(0, 0.05f), 0.06f, 1800, 700, 0.3f, Pluck(0.07f), r);
    // The scrape was made 1.6 s long for a loop of 1.5 s; the extra 0.1 s is what the fold blends
    // over the seam. Change the three lengths together.
    FoldToLoop(s, 1.5f, 0.1f);
    return s;
}

Samples Growl(Random& r, float pitch, bool crackle)
{
    Samples s;
    Add(s,
        Tone{Wave::Saw, 0, 0.45f, pitch, pitch * 0.8f, 0.45f, Envelope{0.04f, 0.2f, 0.6f, 0.15f}, 1.2f, 11},
        r);
    // Filtered before the noise goes in, so only the saw is dulled; breath and crackle keep their
    // high frequencies. Roar, Door and Creak rely on the same order.
    LowPass(s, 900);
    AddNoise(s, 0, 0.4f, 700, 400, 0.35f, Envelope{0.03f, 0.2f, 0.5f, 0.1f}, r);
    if (crackle)
        for (int i = 0; i < 12; ++i)
            AddNoise(s, r.Range(0, 0.5f), 0.008f, 6000, 3000, 0.5f, Pluck(0.01f), r, true);
    return s;
}

Samples Snort(Random& r)
{
    Samples s;
    for (float at : {0.0f, 0.18f})
        AddNoise(s, at, 0.1f, 1800, 600, 0.8f, Envelope{0.01f, 0.06f, 0.4f, 0.05f}, r);
    Add(s, Tone{Wave::Square, 0, 0.25f, 110, 90, 0.15f, Pluck(0.2f)}, r);
    return s;
}

Samples Boing(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Sine, 0, 0.35f, 180, 520, 0.7f, Envelope{0.002f, 0.25f, 0.3f, 0.1f}, 1.5f, 14}, r);
    return s;
}

Samples Roar(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Saw, 0, 1.3f, 90, 55, 0.6f, Envelope{0.15f, 0.3f, 0.8f, 0.4f}, 1.0f, 7}, r);
    Add(s, Tone{Wave::Square, 0, 1.3f, 136, 82, 0.3f, Envelope{0.15f, 0.3f, 0.8f, 0.4f}, 1.0f, 6}, r);
    LowPass(s, 1200);
    AddNoise(s, 0, 1.3f, 1500, 500, 0.5f, Envelope{0.1f, 0.3f, 0.7f, 0.4f}, r);
    return s;
}

Samples Thud(Random& r, float size)
{
    Samples s;
    Add(s, Tone{Wave::Sine, 0, 0.2f * size, 90, 35, 1.0f, Envelope{0.002f, 0.25f * size, 0.2f, 0.2f}}, r);
    AddNoise(s, 0, 0.15f * size, 800, 120, 0.7f, Pluck(0.2f * size), r);
    return s;
}

Samples Charge(Random& r)
{
    // The boss's running feet, a loop of heavy steps.
    Samples s;
    for (int i = 0; i < 4; ++i)
        Mix(s, Thud(r, 0.6f), i * 0.3f, 0.8f);
    AddNoise(s, 0, 1.2f, 200, 200, 0.15f, Swell(0.001f, 0.001f), r);
    // Four steps 0.3 s apart fill 1.2 s exactly, so the first step of the next pass comes 0.3 s
    // after the last one and the gait stays even. A different step count or spacing needs a
    // different loop length.
    FoldToLoop(s, 1.2f, 0);
    return s;
}

Samples Snap(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.03f, 5000, 1500, 1.0f, Pluck(0.04f), r);
    AddNoise(s, 0.03f, 0.2f, 1200, 300, 0.4f, Pluck(0.2f), r);
    return s;
}

// Plays `notes` one after another, `gap` seconds apart, each with a fainter sine an octave above.
// A single note may use a gap of 0.
Samples Chime(Random& r, std::vector<float> notes, float gap, Wave wave = Wave::Sine)
{
    Samples s;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        Add(s, Tone{wave, i * gap, 0.05f, notes[i], notes[i], 0.4f, Envelope{0.003f, 0.5f, 0.0f, 0.02f}}, r);
        Add(s, Tone{Wave::Sine, i * gap, 0.05f, notes[i] * 2, notes[i] * 2, 0.12f, Pluck(0.3f)}, r);
    }
    // Silence added before the echo gives the repeats of the last note room to ring out.
    s.resize(s.size() + size_t(Frames(0.4f)), 0.0f);
    Echo(s, 0.12f, 0.3f, 0.35f);
    return s;
}

// A steady band of noise at `bedHz` sprinkled with `clicks` short high ticks, as a loop
// of `seconds` (fire crackle, rain).
Samples Patter(Random& r, float seconds, float bedHz, float bedGain, int clicks, float clickGain)
{
    Samples s;
    // The bed is made longer than the loop by the fade and then folded back: a 2 s loop has a fade
    // of 0.1 s and needs 2.1 s of noise.
    const float fade = seconds * 0.05f;
    AddNoise(s, 0, seconds + fade, bedHz, bedHz, bedGain, Swell(0.001f, 0.001f), r);
    for (int i = 0; i < clicks; ++i)
        AddNoise(s, r.Range(0, seconds), 0.008f, 7000, 3000, r.Range(0.3f, 1.0f) * clickGain, Pluck(0.012f),
                 r, true);
    FoldToLoop(s, seconds, fade);
    return s;
}

Samples FireLoop(Random& r)
{
    return Patter(r, 2.0f, 400, 0.35f, 40, 0.6f);
}

Samples Portal(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.9f, 300, 3000, 0.4f, Envelope{0.3f, 0.1f, 0.8f, 0.4f}, r);
    for (int i = 0; i < 6; ++i)
    {
        // Steps of a quarter octave: i = 4 lands an octave up at 1046.6 Hz, and the last note is
        // about 1245 Hz.
        const float f = 523.3f * std::pow(2.0f, i / 4.0f);
        Add(s, Tone{Wave::Triangle, i * 0.11f, 0.1f, f, f, 0.2f, Pluck(0.3f)}, r);
    }
    return s;
}

Samples Door(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Saw, 0, 0.6f, 140, 210, 0.25f, Envelope{0.05f, 0.2f, 0.6f, 0.1f}, 0.8f, 17}, r);
    LowPass(s, 1500);
    Mix(s, Thud(r, 1), 0.6f, 0.8f);
    return s;
}

Samples Crackle(Random& r, float span, float low)
{
    Samples s;
    for (int i = 0; i < 30; ++i)
    {
        // An exponent below 1 pushes the cracks towards the end of the span: a draw of 0.5 becomes
        // about 0.62, so half of them tend to fall in the last 38 percent.
        const float at = span * std::pow(r.Unit(), 0.7f);
        AddNoise(s, at, 0.01f, 8000, low, r.Range(0.3f, 0.8f), Pluck(0.02f), r, true);
    }
    AddNoise(s, 0, span, 3000, 1500, 0.15f, Envelope{0.05f, 0.1f, 0.7f, 0.2f}, r, true);
    return s;
}

Samples Drip(Random& r)
{
    Samples s;
    for (int i = 0; i < 5; ++i)
    {
        const float f = r.Range(900, 1600);
        Add(s, Tone{Wave::Sine, i * 0.15f + r.Range(0, 0.05f), 0.04f, f, f * 1.6f, 0.4f, Pluck(0.08f)}, r);
    }
    Mix(s, Crackle(r, 0.4f, 2000), 0, 0.4f);
    return s;
}

Samples Rustle(Random& r, float duration)
{
    Samples s;
    for (int i = 0; i < 10; ++i)
        AddNoise(s, r.Range(0, duration), 0.06f, 3000, 1500, r.Range(0.2f, 0.5f), Pluck(0.08f), r, true);
    return s;
}

Samples Creak(Random& r)
{
    Samples s;
    Add(s, Tone{Wave::Saw, 0, 1.0f, 95, 110, 0.3f, Swell(0.2f, 0.2f), 1.0f, 3}, r);
    LowPass(s, 700);
    Mix(s, Rustle(r, 1.0f), 0, 0.5f);
    FoldToLoop(s, 1.0f, 0.15f);
    return s;
}

// Out and in mirror each other: the noise sweeps up or down between 2000 and 6000 Hz, and the ring
// rises or falls by 5 percent (1900 to 1995, or 1400 to 1330).
Samples Shing(Random& r, bool out)
{
    Samples s;
    AddNoise(s, 0, 0.12f, out ? 2000 : 6000, out ? 6000 : 2000, 0.6f, Pluck(0.15f), r, true);
    const float f = out ? 1900.0f : 1400.0f;
    Add(s, Tone{Wave::Sine, 0.02f, 0.03f, f, f * (out ? 1.05f : 0.95f), 0.3f, Pluck(0.3f)}, r);
    return s;
}

Samples PlateClick(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.02f, 4000, 2000, 0.8f, Pluck(0.03f), r);
    Add(s, Tone{Wave::Square, 0.03f, 0.5f, 60, 70, 0.2f, Envelope{0.05f, 0.2f, 0.6f, 0.2f}}, r);
    // Filtered last, unlike in Growl, so the click is softened along with the hum.
    LowPass(s, 2500);
    return s;
}

Samples Ignite(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.5f, 300, 2500, 0.8f, Envelope{0.05f, 0.2f, 0.5f, 0.3f}, r);
    Mix(s, Crackle(r, 0.6f, 3000), 0.1f, 0.5f);
    return s;
}

Samples Thunder(Random& r)
{
    Samples s;
    AddNoise(s, 0, 0.1f, 6000, 1500, 0.9f, Pluck(0.1f), r);
    AddNoise(s, 0.05f, 2.2f, 400, 60, 1.0f, Envelope{0.05f, 0.6f, 0.5f, 1.2f}, r);
    // The first roll comes at 0.2 s. The delay is drawn anew for each one and multiplied by i, so
    // the gaps are uneven and the last roll starts between 1.0 and 2.0 s.
    for (int i = 0; i < 5; ++i)
        AddNoise(s, 0.2f + i * r.Range(0.2f, 0.45f), 0.3f, 300, 80, 0.6f, Pluck(0.4f), r);
    return s;
}

Samples Tick(Random& r, float pitch, float gain)
{
    Samples s;
    Add(s, Tone{Wave::Square, 0, 0.03f, pitch, pitch, gain, Pluck(0.05f)}, r);
    Add(s, Tone{Wave::Sine, 0, 0.03f, pitch * 2, pitch * 2, gain * 0.5f, Pluck(0.04f)}, r);
    return s;
}

Samples Chirp(Random& r)
{
    Samples s;
    for (int i = 0; i < 3; ++i)
        Add(s, Tone{Wave::Sine, i * 0.09f, 0.06f, 2600, 3600, 0.3f, Envelope{0.005f, 0.04f, 0.5f, 0.02f}}, r);
    return s;
}

// The table is built on the first call. A row's position decides its seed, so inserting, removing
// or moving one changes the random detail of the sounds after it, the ambience loops included;
// adding a row at the end changes only those loops. Names must differ even between folders,
// because ContentWriter refuses a stem already used for a sound. Two rows may share a recipe, as
// BossVineSnap and PlantCut do, and still differ through their seeds.
const std::vector<Effect>& Effects()
{
    static const std::vector<Effect> effects = {
        {"Player", "PlayerJump", Jump},
        {"Player", "PlayerLand", Land},
        {"Player", "PlayerAttack", Attack},
        {"Player", "PlayerHit", Hit},
        {"Player", "PlayerDeath", Death},
        {"Player", "PlayerWalk", Step},
        {"Player", "PlayerSwim", Swim},
        {"Player", "PlayerDrown", Drown},
        {"Player", "PlayerSplashIn", [](Random& r) { return Splash(r, 1.0f); }},
        {"Player", "PlayerSplashOut", [](Random& r) { return Splash(r, 0.5f); }},
        {"Player", "PlayerPush", Push},
        {"Creatures", "BoarSnort", Snort, kLoopPeak},
        {"Creatures", "BoarGrowl", [](Random& r) { return Growl(r, 95, true); }, kLoopPeak},
        {"Creatures", "BoarBounce", Boing},
        {"Creatures", "BossRoar", Roar, kBossPeak},
        {"Creatures", "BossLanding", [](Random& r) { return Thud(r, 2); }, kBossPeak},
        {"Creatures", "BossCharge", Charge},
        {"Creatures", "BossVineSnap", Snap},
        {"Creatures", "BirdChirp", Chirp},
        {"Interface", "ButtonHover", [](Random& r) { return Tick(r, 880, 0.3f); }},
        {"Interface", "ButtonClick",
         [](Random& r)
         {
             Samples s = Tick(r, 660, 0.5f);
             // The second tick is 1.5 times as high, a musical fifth, and follows 60 ms later.
             Mix(s, Tick(r, 990, 0.4f), 0.06f);
             return s;
         }},
        {"World", "CheckpointChime",
         [](Random& r) {
             return Chime(r, {523.3f, 659.3f, 784.0f, 1046.5f}, 0.09f);
         }},
        {"World", "CheckpointFire", FireLoop, kLoopPeak},
        {"World", "Pickup",
         [](Random& r) {
             return Chime(r, {987.8f, 1318.5f}, 0.07f, Wave::Square);
         }},
        {"World", "ExitPortal", Portal},
        {"World", "DoorOpen", Door},
        {"World", "WaterFreeze", [](Random& r) { return Crackle(r, 0.8f, 2500); }, kPoolPeak},
        {"World", "WaterThaw", Drip, kPoolPeak},
        {"World", "VineStart", [](Random& r) { return Rustle(r, 0.4f); }},
        {"World", "VineCreak", Creak},
        {"World", "VineStop",
         [](Random& r)
         {
             Samples s = Rustle(r, 0.2f);
             Mix(s, Thud(r, 0.4f), 0.1f, 0.5f);
             return s;
         }},
        {"World", "PlantCut", Snap},
        {"World", "PlantSquelch",
         [](Random& r)
         {
             Samples s;
             AddNoise(s, 0, 0.15f, 400, 1500, 0.7f, Envelope{0.01f, 0.1f, 0.3f, 0.05f}, r);
             Mix(s, Bubbles(r, 3, 0.1f, 0.2f));
             return s;
         }},
        {"World", "PlantTink", [](Random& r) { return Chime(r, {2093.0f}, 0.0f); }},
        {"World", "SpikeOut", [](Random& r) { return Shing(r, true); }},
        {"World", "SpikeIn", [](Random& r) { return Shing(r, false); }},
        {"World", "PressurePlate", PlateClick},
        {"World", "TotemIgnite", Ignite},
        {"World", "BubblesRise", [](Random& r) { return Bubbles(r, 16, 1.2f, 0.3f); }},
        {"Ambience", "Thunder", Thunder},
        {"Ambience", "SunChime",
         [](Random& r) {
             return Chime(r, {784.0f, 987.8f, 1174.7f, 1568.0f}, 0.12f);
         }},
    };
    return effects;
}

// Continuous weather and day sounds, made as seamless loops long enough not to be heard
// repeating: a steady bed with events (birdsong, gusts, heavy drops) placed at random, an
// event that runs past the end continuing at the start.
constexpr float kAmbienceSeconds = 32.0f;
constexpr double kAmbienceQuality = 0.1; // noise costs the encoder most: half a minute stays small

// Noise in a band around `hz`, looped with an equal-power blend so the seam keeps its loudness.
Samples Bed(Random& r, float seconds, float hz, float gain, bool highPass = false)
{
    constexpr float kFade = 1.0f;
    Samples s;
    // One second more than the loop, for the fold to blend over the seam: the 32 s beds start out
    // as 33 s of noise.
    AddNoise(s, 0, seconds + kFade, hz, hz, gain, Swell(0.001f, 0.001f), r, highPass);
    FoldToLoop(s, seconds, kFade, true);
    return s;
}

Samples Birdsong(Random& r)
{
    Samples s;
    const float f = r.Range(2200, 3800);
    // Int includes both bounds, so the draw is 0, 1 or 2 and the default case stands for 2.
    switch (r.Int(0, 2))
    {
    case 0: // chirps gliding up
        for (int k = 0, n = r.Int(2, 4); k < n; ++k)
            Add(s,
                Tone{Wave::Sine, k * 0.11f, 0.06f, f, f * r.Range(1.1f, 1.4f), 0.18f,
                     Envelope{0.005f, 0.04f, 0.5f, 0.03f}},
                r);
        break;
    case 1: // a two-note whistle, falling
        Add(s, Tone{Wave::Sine, 0, 0.18f, f, f, 0.15f, Envelope{0.02f, 0.05f, 0.8f, 0.05f}, 0.2f, 9}, r);
        Add(s,
            Tone{Wave::Sine, 0.24f, 0.25f, f * 0.8f, f * 0.75f, 0.15f, Envelope{0.02f, 0.05f, 0.8f, 0.08f},
                 0.2f, 9},
            r);
        break;
    default: // a quick trill
        // Odd notes start 12 percent higher and drop back to f while even ones stay on it, which
        // makes the flutter. The number of notes is drawn once, before the first.
        for (int k = 0, n = r.Int(6, 10); k < n; ++k)
            Add(s,
                Tone{Wave::Sine, k * 0.05f, 0.03f, f * (k % 2 ? 1.12f : 1.0f), f, 0.12f,
                     Envelope{0.003f, 0.02f, 0.6f, 0.015f}},
                r);
        break;
    }
    return s;
}

// A band of noise that swells over half of `length` and fades over the rest, its band moving
// from `fromHz` to `toHz`: a shower, a gust.
Samples NoiseSwell(Random& r, float length, float fromHz, float toHz, float gain)
{
    Samples s;
    AddNoise(s, 0, length, fromHz, toHz, gain, Envelope{length * 0.45f, 0.2f, 0.8f, length * 0.55f}, r);
    return s;
}

// Adds `count` events made by `make` to the loop, each at a random moment.
void Scatter(Samples& loop, int count, Random& r, const std::function<Samples(Random&)>& make)
{
    for (int i = 0; i < count; ++i)
    {
        const Samples event = make(r);
        // The start may be anywhere in kAmbienceSeconds, so `loop` has to be that long already. An
        // event of 3 s placed at 31 s sounds for the last second and then for the first two.
        AddWrapped(loop, event, r.Range(0, kAmbienceSeconds));
    }
}

Samples DayLoop(Random& r)
{
    Samples s = Bed(r, kAmbienceSeconds, 350, 0.18f);
    // Leaves stirring now and then, and birds.
    Scatter(s, 6, r,
            [](Random& r)
            {
                Samples leaves;
                AddNoise(leaves, 0, r.Range(1.5f, 3.0f), 2500, 1800, 0.06f, Envelope{0.6f, 0.2f, 0.8f, 0.8f},
                         r, true);
                return leaves;
            });
    Scatter(s, 18, r,
            [](Random& r)
            {
                const Samples song = Birdsong(r);
                Samples bird;
                // Mixing into an empty buffer is used here just to scale the song, so that birds
                // seem nearer or farther.
                Mix(bird, song, 0, r.Range(0.5f, 1.0f));
                return bird;
            });
    return s;
}

Samples RainLoop(Random& r)
{
    // A hiss of near drops over the rumble of far ones; showers that swell and pass; heavy
    // drops on leaves.
    Samples s = Bed(r, kAmbienceSeconds, 2500, 0.5f);
    Mix(s, Bed(r, kAmbienceSeconds, 500, 0.4f));
    // Thirty drops a second over 32 s makes 960 events, each drawn separately with its own
    // strength.
    Scatter(s, int(kAmbienceSeconds * 30), r,
            [](Random& r)
            {
                Samples drop;
                AddNoise(drop, 0, 0.008f, 7000, 3000, r.Range(0.3f, 1.0f) * 0.35f, Pluck(0.012f), r, true);
                return drop;
            });
    Scatter(s, 5, r,
            [](Random& r)
            {
                const float length = r.Range(3.0f, 6.0f);
                return NoiseSwell(r, length, 3500, 2500, r.Range(0.15f, 0.3f));
            });
    Scatter(s, 24, r,
            [](Random& r)
            {
                Samples plop;
                const float f = r.Range(300, 700);
                Add(plop, Tone{Wave::Sine, 0, 0.03f, f * 1.5f, f, 0.12f, Pluck(0.05f)}, r);
                return plop;
            });
    return s;
}

Samples WindLoop(Random& r)
{
    Samples s = Bed(r, kAmbienceSeconds, 250, 0.3f);
    // Gusts: noise whose band rises and falls, of random length and strength.
    Scatter(s, 11, r,
            [](Random& r)
            {
                const float length = r.Range(1.2f, 3.5f);
                const float low = r.Range(250, 400);
                // Tied to `low` so that every gust sweeps upwards by at least an octave; the top
                // lies between 500 and 1400 Hz.
                const float high = low * r.Range(2.0f, 3.5f);
                return NoiseSwell(r, length, low, high, r.Range(0.4f, 0.8f));
            });
    // Now and then a thin whistle round a corner.
    Scatter(s, 3, r,
            [](Random& r)
            {
                Samples whistle;
                const float f = r.Range(500, 800);
                Add(whistle,
                    Tone{Wave::Sine, 0, 2.0f, f, f * r.Range(0.8f, 1.2f), 0.05f,
                         Envelope{0.8f, 0.2f, 0.8f, 1.0f}, 0.6f, 3},
                    r);
                return whistle;
            });
    return s;
}
} // namespace

// Nothing is returned: a sound that could not be written shows up in the writer's Ok(), and the
// remaining sounds are still made.
void MakeSoundEffects(ContentWriter& writer)
{
    std::uint64_t seed = 1;
    for (const Effect& effect : Effects())
    {
        Random random{seed++};
        Samples s = effect.make(random);
        // Scaling comes after the whole recipe, so the gains inside a recipe only set the balance
        // between its layers. To make a sound louder in the game, change its peak in the table.
        Normalise(s, effect.peak);
        writer.WriteSound(effect.folder, effect.name, s, kRate, 0.5);
    }
    // Set by loudness, as the mix measures them. The weather raises the rain loop's gain to 3
    // and the wind's to 2 and keeps the day at most at 0.6: the peaks are held so that none of
    // them clips at its loudest.
    struct Loop
    {
        const char* name;
        Samples (*make)(Random&);
        float rms, peak;
    };
    // At the highest gains named above the peaks come to 0.2 * 3 = 0.6 for rain, 0.25 * 2 = 0.5
    // for wind and 0.8 * 0.6 = 0.48 for the day. Raising a peak here uses up that headroom.
    const Loop loops[] = {{"RainLoop", RainLoop, 0.045f, 0.2f},
                          {"WindLoop", WindLoop, 0.063f, 0.25f},
                          {"DayLoop", DayLoop, 0.1f, 0.8f}};
    for (const auto& [name, make, rms, peak] : loops)
    {
        // The seeds carry on from the table: its 41 rows take 1 to 41, so the rain gets 42, the
        // wind 43 and the day 44.
        Random random{seed++};
        Samples s = make(random);
        NormaliseLoudness(s, rms, peak);
        writer.WriteSound("Ambience", name, s, kRate, kAmbienceQuality);
    }
}
} // namespace content
