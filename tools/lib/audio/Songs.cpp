/*
 * Holds the songs as data and turns them, together with the sound effects, into written files.
 * Each song function fills a Song whose parts pair a string of step tokens with an instrument,
 * most of them built by four small factories. MakeMusic renders the songs in list order, each with
 * its own seed, and passes the samples to the ContentWriter. GenerateSounds owns that writer for
 * the whole run, so effects and music share one list of written files and one success flag.
 */
#include "../ContentWriter.h"
#include "Music.h"
#include "Sounds.h"

namespace content
{
namespace
{
using namespace synth;

// Bars are written with eight steps (eighth notes); a chord token held for the bar.
std::string Held(const std::string& chord, int steps = 8)
{
    // The chord takes the first step and the dashes the rest, so the default of 8 gives one chord
    // token and seven holds. Callers add the space between two results themselves.
    return chord + " " + Repeat("-", steps - 1);
}

Instrument Lead(Wave wave, float gain, float vibrato = 0.15f)
{
    // The values are positional and must follow the field order of Instrument: wave, envelope,
    // gain, vibrato, echo, low-pass.
    return Instrument{wave, Envelope{0.01f, 0.08f, 0.6f, 0.08f}, gain, vibrato, 0.25f, 6000};
}

// The quarter-second attack makes chords swell in. A chord released after only 0.1 s would start
// its release from 0.4 of full level.
Instrument Pad(float gain)
{
    return Instrument{Wave::Saw, Envelope{0.25f, 0.2f, 0.7f, 0.4f}, gain, 0.05f, 0, 1400};
}

Instrument Bass(Wave wave, float gain)
{
    return Instrument{wave, Envelope{0.005f, 0.1f, 0.7f, 0.05f}, gain, 0, 0, 1800};
}

// With a sustain of 0 the note dies away by itself 0.603 s after it starts (attack plus decay),
// however long it is held.
Instrument Bell(float gain)
{
    return Instrument{Wave::Sine, Envelope{0.003f, 0.6f, 0.0f, 0.3f}, gain, 0, 0.4f, 0};
}

Song Menu()
{
    // A step lasts 60 / 90 / 2 = 0.333 s, so the default 64 steps make a loop of about 21.3 s.
    Song s;
    s.bpm = 90;
    s.parts.push_back({Lead(Wave::Triangle, 0.35f),
                       "E5 - G5 - E5 D5 C5 - A4 - C5 - E5 - D5 - C5 - A4 - F4 - A4 C5 D5 - - - B4 - G4 - "
                       "E5 - G5 - C6 - B5 G5 A5 - E5 - C5 - E5 - F5 - E5 - D5 - C5 A4 B4 - D5 - G4 - - -"});
    // Four chords of eight steps give 32 tokens, so the progression plays twice under the 64-step
    // melody.
    s.parts.push_back({Pad(0.08f), Held("C4+E4+G4") + " " + Held("A3+C4+E4") + " " + Held("F3+A3+C4") + " " +
                                       Held("G3+B3+D4")});
    s.parts.push_back({Bass(Wave::Triangle, 0.35f),
                       "C3 - . C3 G2 - . G2 A2 - . A2 E2 - . E2 F2 - . F2 C3 - . C3 "
                       "G2 - . G2 D3 - . D3"});
    // This envelope falls to nothing after 0.102 s, well inside the 0.333 s step, which makes the
    // run of notes sound plucked.
    s.parts.push_back(
        {Instrument{Wave::Pulse, Envelope{0.002f, 0.1f, 0.0f, 0.02f}, 0.06f, 0, 0.3f, 0},
         "C5 E5 G5 E5 C5 E5 G5 E5 A4 C5 E5 C5 A4 C5 E5 C5 F4 A4 C5 A4 F4 A4 C5 A4 G4 B4 D5 B4 G4 B4 "
         "D5 B4"});
    // Sixteen characters span two bars of eight steps and repeat four times in the song.
    s.drums = Drums{"x.......x.......", "", "..x...x...x...x.", 0.25f};
    return s;
}

Song Meadow()
{
    Song s;
    s.bpm = 124;
    s.parts.push_back(
        {Lead(Wave::Square, 0.22f),
         "G4 B4 D5 - B4 - G4 A4 A4 - F#4 - D4 - A4 - B4 - G4 B4 E5 - D5 B4 C5 - E5 - G5 - E5 C5 "
         "D5 E5 D5 B4 G4 - B4 D5 A4 - D5 - F#5 - E5 D5 E5 - B4 - G4 - B4 - C5 B4 A4 G4 A4 - - -"});
    s.parts.push_back({Bass(Wave::Triangle, 0.4f),
                       "G2 . G3 . D3 . G3 . D2 . D3 . A2 . D3 . E2 . E3 . B2 . E3 . "
                       "C3 . C3 . G2 . C3 ."});
    s.parts.push_back({Pad(0.06f), Held("G3+B3+D4") + " " + Held("D3+F#3+A3") + " " + Held("E3+G3+B3") + " " +
                                       Held("C3+E3+G3")});
    s.drums = Drums{"x...x...x...x.x.", "....x.......x...", "x.x.x.x.x.x.x.xx", 0.35f};
    s.stepsPerBeat = 2;
    return s;
}

Song Frost()
{
    Song s;
    s.bpm = 96;
    s.parts.push_back({Bell(0.35f),
                       "D5 . A4 . F5 . E5 . D5 . . . A4 . . . Bb4 . D5 . F5 . G5 . F5 . D5 . . . . . "
                       "C5 . E5 . G5 . A5 . G5 . E5 . C5 . . . A4 . C5 . E5 . A5 . G5 . E5 . C#5 . . ."});
    // Four roots of 16 steps fill the 64 steps exactly; the pad below uses the same lengths, so
    // both change chord together.
    s.parts.push_back({Instrument{Wave::Sine, Envelope{0.05f, 0.2f, 0.8f, 0.3f}, 0.35f, 0, 0, 0},
                       Held("D2", 16) + " " + Held("Bb1", 16) + " " + Held("C2", 16) + " " + Held("A1", 16)});
    s.parts.push_back({Pad(0.07f), Held("D3+F3+A3", 16) + " " + Held("Bb2+D3+F3", 16) + " " +
                                       Held("C3+E3+G3", 16) + " " + Held("A2+C#3+E3", 16)});
    s.drums = Drums{"", "", "x...x...x...x..x", 0.18f};
    return s;
}

Song Chase()
{
    Song s;
    s.bpm = 152;
    // These 32 tokens play twice, while the lead below is written out for all 64 steps.
    s.parts.push_back({Bass(Wave::Saw, 0.3f),
                       "E2 E2 E3 E2 E2 E3 E2 E3 C2 C2 C3 C2 C2 C3 C2 C3 D2 D2 D3 D2 D2 D3 D2 "
                       "D3 B1 B1 B2 B1 B1 B2 D#2 F#2"});
    s.parts.push_back(
        {Lead(Wave::Pulse, 0.2f, 0.05f),
         "E5 - . E5 G5 - F#5 E5 . . E5 - B4 - . . C5 - . C5 E5 - D5 C5 . . G4 - . . . . "
         "D5 - . D5 F#5 - E5 D5 . . A4 - D5 - . . B4 - D#5 - F#5 - B5 - A5 - F#5 - D#5 - B4 -"});
    s.drums = Drums{"x...x...x...x...", "....x.......x..x", "xxxxxxxxxxxxxxxx", 0.4f};
    return s;
}

Song Opening()
{
    Song s;
    s.bpm = 72;
    s.parts.push_back({Bell(0.3f),
                       "A4 . . . C5 . . . E5 . . . D5 . C5 . B4 . . . G4 . . . B4 . . . E4 . . . "
                       "F4 . . . A4 . . . C5 . . . B4 . A4 . G#4 . . . . . . . E4 . . . . . . ."});
    s.parts.push_back({Pad(0.09f), Held("A2+E3+A3", 16) + " " + Held("E2+B2+E3", 16) + " " +
                                       Held("F2+C3+F3", 16) + " " + Held("E2+G#2+B2", 16)});
    s.parts.push_back({Instrument{Wave::Triangle, Envelope{0.3f, 0.2f, 0.8f, 0.5f}, 0.25f, 0.1f, 0, 0},
                       Held("A1", 16) + " " + Held("E1", 16) + " " + Held("F1", 16) + " " + Held("E1", 16)});
    s.drums = Drums{"x...............", "", "", 0.3f};
    return s;
}

Song Ending()
{
    Song s;
    s.bpm = 100;
    s.parts.push_back(
        {Lead(Wave::Triangle, 0.35f),
         "A4 - C5 - F5 - E5 - G4 - C5 - E5 - D5 - D5 - F5 - A5 - G5 F5 D5 - Bb4 - D5 - F5 - E5 - - - "
         "C5 - F5 - A5 - G5 F5 E5 - C5 - G5 - E5 - F5 - D5 - A4 - D5 - Bb4 - C5 - D5 - F5 - - -"});
    // Pad and bass both cover 32 steps with chord changes every eight, so their lengths have to
    // stay equal for the harmony to line up.
    s.parts.push_back({Pad(0.07f), Held("F3+A3+C4") + " " + Held("C3+E3+G3") + " " + Held("D3+F3+A3") + " " +
                                       Held("Bb2+D3+F3")});
    s.parts.push_back({Bass(Wave::Triangle, 0.35f),
                       "F2 - . F2 C3 - . C3 C2 - . C2 G2 - . G2 D2 - . D2 A2 - . A2 "
                       "Bb1 - . Bb1 F2 - . F2"});
    s.drums = Drums{"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", 0.22f};
    return s;
}
} // namespace

void MakeMusic(ContentWriter& writer)
{
    const std::vector<std::pair<const char*, Song>> songs = {
        {"MusicMenu", Menu()},   {"MusicMeadow", Meadow()},   {"MusicFrost", Frost()},
        {"MusicChase", Chase()}, {"MusicOpening", Opening()}, {"MusicEnding", Ending()}};
    // Seeds run from 100 in list order, so inserting a song in the middle changes the seed of
    // those after it; appending leaves the others alone.
    std::uint64_t seed = 100;
    for (const auto& [name, song] : songs)
        writer.WriteSound("Music", name, Render(song, seed++), kRate, 0.3);
}

bool GenerateSounds(const std::filesystem::path& assetsRoot, std::vector<std::string>* written)
{
    ContentWriter writer(assetsRoot);
    MakeSoundEffects(writer);
    MakeMusic(writer);
    // The list replaces whatever the caller's vector held, and it is filled in even when the
    // result is false.
    if (written)
        *written = writer.Written();
    return writer.Ok();
}
} // namespace content
