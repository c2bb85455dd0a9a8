/*
 * Composes the game's six songs and writes them out along with the sound effects. Small functions
 * fix the instruments, string constants hold chords and tunes, and the section functions combine
 * them into parts and drums, with arguments choosing the variation. A song is then a tempo and a
 * list of sections, which MakeMusic renders and hands to the writer. GenerateSounds is the entry
 * point and runs the effects before the music. A step is an eighth note, as stepsPerBeat keeps its
 * default of 2, and a section has 64 steps unless it sets its own number.
 */
#include "../ContentWriter.h"
#include "Music.h"
#include "Sounds.h"

namespace content
{
namespace
{
using namespace synth;

// The loudness of the songs, set by the measured mix (tools/mix_levels): in the levels under
// the effects, in the menu and the cutscenes on their own; and a Vorbis quality that keeps
// 90 s of a song small.
constexpr float kMusicRms = 0.045f;
// About 2.4 times the amplitude of the level music, or nearly 8 dB more.
constexpr float kSceneMusicRms = 0.11f;
constexpr double kMusicQuality = 0.1;

// Bars are written with eight steps (eighth notes); a chord token held for the bar.
std::string Held(const std::string& chord, int steps = 8)
{
    // The chord itself takes the first step, hence one hold fewer: Held("C4+E4+G4", 4) is
    // "C4+E4+G4 - - -".
    return chord + " " + Repeat("-", steps - 1);
}

// The vibrato is in semitones: 0.15 bends the pitch by up to 0.9 % either way. The low pass
// softens the sharp edges of square and pulse waves.
Instrument Lead(Wave wave, float gain, float vibrato = 0.15f)
{
    return Instrument{wave, Envelope{0.01f, 0.08f, 0.6f, 0.08f}, gain, vibrato, 0.25f, 6000};
}

// The slow attack and long release let chords melt into each other. At 90 bpm a bar lasts 2.67 s
// and its chord is held for 2.45 s, so the 0.4 s release reaches almost 0.2 s into the next bar.
Instrument Pad(float gain)
{
    return Instrument{Wave::Saw, Envelope{0.25f, 0.2f, 0.7f, 0.4f}, gain, 0.05f, 0, 1400};
}

// Without echo or vibrato the low notes stay steady and distinct; the low pass dulls the upper
// harmonics of a saw.
Instrument Bass(Wave wave, float gain)
{
    return Instrument{wave, Envelope{0.005f, 0.1f, 0.7f, 0.05f}, gain, 0, 0, 1800};
}

// The sustain is 0, so a note dies away within about 0.6 s and holding it longer adds nothing.
// Bell tunes can therefore be written with rests, and the release carries the ring on after the
// step.
Instrument Bell(float gain)
{
    return Instrument{Wave::Sine, Envelope{0.003f, 0.6f, 0.0f, 0.3f}, gain, 0, 0.4f, 0};
}

// Pads held one chord a bar.
std::string Pads(const std::vector<std::string>& chords, int steps = 8)
{
    // Four chords at 8 steps make 32, so the progression runs twice in a section of 64 steps; at
    // 16 steps each it fills the section once.
    std::string text;
    for (const std::string& chord : chords)
        text += (text.empty() ? "" : " ") + Held(chord, steps);
    return text;
}

// Fades out in about 0.1 s, which is shorter than a step at all the tempos used here, so fast
// figures stay clear and the echo fills the gaps.
Instrument Pluck(float gain)
{
    return Instrument{Wave::Pulse, Envelope{0.002f, 0.1f, 0.0f, 0.02f}, gain, 0, 0.3f, 0};
}

// ---- The menu: C major, unhurried.

const std::vector<std::string> kMenuVerse = {"C4+E4+G4", "A3+C4+E4", "F3+A3+C4", "G3+B3+D4"};
// One chord for each of the eight bars of the chorus tune, where the verse has four that run twice
// under its own.
const std::vector<std::string> kMenuChorus = {"F3+A3+C4", "G3+B3+D4", "E3+G3+B3", "A3+C4+E4",
                                              "D3+F3+A3", "G3+B3+D4", "C4+E4+G4", "C4+E4+G4"};
const std::vector<std::string> kMenuBridge = {"A3+C4+E4", "F3+A3+C4", "C4+E4+G4", "G3+B3+D4"};
const char* const kMenuTune =
    "E5 - G5 - E5 D5 C5 - A4 - C5 - E5 - D5 - C5 - A4 - F4 - A4 C5 D5 - - - B4 - G4 - "
    "E5 - G5 - C6 - B5 G5 A5 - E5 - C5 - E5 - F5 - E5 - D5 - C5 A4 B4 - D5 - G4 - - -";
const char* const kMenuChorusTune =
    "A4 - C5 - F5 - E5 - D5 - B4 - G4 - B4 D5 E5 - - G5 E5 - B4 - C5 - A4 - E4 - A4 - "
    "F5 - E5 - D5 - A4 - B4 - D5 - G5 - F5 - E5 - C5 - G4 - C5 - C5 - - - . . . .";
// Sixteen characters cover two bars: the kick falls on the first beat of each, the hat on the
// second and fourth.
const Drums kMenuDrums{"x.......x.......", "", "..x...x...x...x.", 0.25f};

Section MenuVerse(bool second)
{
    Section s;
    s.parts.push_back({Lead(Wave::Triangle, 0.35f), kMenuTune});
    s.parts.push_back({Pad(0.08f), Pads(kMenuVerse)});
    // On C4+E4+G4 the first verse plays "C3 - . C3 G2 - . G2"; the second walks through the whole
    // chord with "C3 - G3 C4 E3 - G3 E3". Both patterns need eight tokens to stay in step with the
    // pads.
    s.parts.push_back({Bass(Wave::Triangle, 0.35f),
                       Arpeggio(kMenuVerse, second ? "0, - 2, 0 1, - 2, 1," : "0, - . 0, 2,, - . 2,,")});
    s.parts.push_back(
        {Pluck(0.06f), Arpeggio(kMenuVerse, second ? "0' 1' 2' 1' 2 1' 0' 2" : "0' 1' 2' 1' 0' 1' 2' 1'")});
    s.drums = kMenuDrums;
    if (second)
        s.drums.snare = "....x.......x...";
    return s;
}

Section MenuChorus(Wave lead)
{
    Section s;
    // A square wave has much stronger overtones than a triangle and would stand out at the same
    // gain, so it gets less.
    s.parts.push_back({Lead(lead, lead == Wave::Triangle ? 0.35f : 0.2f), kMenuChorusTune});
    s.parts.push_back({Pad(0.08f), Pads(kMenuChorus)});
    s.parts.push_back({Bass(Wave::Triangle, 0.35f), Arpeggio(kMenuChorus, "0, - . 0, 2,, - . 2,,")});
    // Two chimes a bar, the chord's last and middle notes an octave up: G5 and then E5 over
    // C4+E4+G4.
    s.parts.push_back({Bell(0.12f), Arpeggio(kMenuChorus, "2' . . . 1' . . .")});
    s.drums = Drums{"x.......x...x...", "....x.......x...", "..x...x...x...x.", 0.25f};
    return s;
}

Section MenuBridge()
{
    Section s;
    s.parts.push_back({Bell(0.3f),
                       "E5 . . . C5 . A4 . A4 . . . C5 . F5 . G5 . . . E5 . C5 . B4 . D5 . G5 . . . "
                       "A5 . . . E5 . C5 . C5 . . . A4 . F4 . E5 . . . G5 . C6 . B5 . . . . . . ."});
    // These are the chords of kMenuBridge, from which the bass below is drawn, so a change to one
    // list has to be made in the other. Each chord lasts two bars here, which is why the bass
    // pattern has 16 tokens.
    s.parts.push_back({Pad(0.09f), Pads({"A3+C4+E4", "F3+A3+C4", "C4+E4+G4", "G3+B3+D4"}, 16)});
    s.parts.push_back(
        {Bass(Wave::Sine, 0.35f), Arpeggio(kMenuBridge, "0, - - - - - - - 0, - - - 2,, - - -")});
    s.drums = Drums{"x...............", "", "", 0.2f};
    return s;
}

Song Menu()
{
    Song s;
    s.bpm = 90;
    // Five sections of 64 steps, each step a third of a second, make a loop of about 107 s.
    s.sections = {MenuVerse(false), MenuChorus(Wave::Triangle), MenuVerse(true), MenuBridge(),
                  MenuChorus(Wave::Square)};
    return s;
}

// ---- The meadow: G major, bright and bouncing (levels 1 and 2).

const std::vector<std::string> kMeadowVerse = {"G3+B3+D4", "D3+F#3+A3", "E3+G3+B3", "C3+E3+G3"};
const std::vector<std::string> kMeadowChorus = {"C3+E3+G3", "D3+F#3+A3", "B2+D3+F#3", "E3+G3+B3",
                                                "C3+E3+G3", "D3+F#3+A3", "G3+B3+D4",  "G3+B3+D4"};
const std::vector<std::string> kMeadowBridge = {"E3+G3+B3", "C3+E3+G3", "G3+B3+D4", "D3+F#3+A3"};
const char* const kMeadowTune =
    "G4 B4 D5 - B4 - G4 A4 A4 - F#4 - D4 - A4 - B4 - G4 B4 E5 - D5 B4 C5 - E5 - G5 - E5 C5 "
    "D5 E5 D5 B4 G4 - B4 D5 A4 - D5 - F#5 - E5 D5 E5 - B4 - G4 - B4 - C5 B4 A4 G4 A4 - - -";
const char* const kMeadowChorusTune =
    "E5 - G5 - E5 D5 C5 - D5 - F#5 - A5 - F#5 - F#5 - D5 - B4 - D5 - E5 - - - B4 - G4 - "
    "C5 - E5 - G5 - E5 C5 D5 - A4 - D5 - F#5 - G5 - D5 - B4 - D5 - G5 - - - - - - -";
// The extra kick on step 14 and hat on step 15 lead into the next pair of bars.
const Drums kMeadowDrums{"x...x...x...x.x.", "....x.......x...", "x.x.x.x.x.x.x.xx", 0.35f};

// Variation 0 is the plain verse. Variation 1 brings the chord's middle note into the bass and
// adds bells; variation 2 keeps that bass, adds plucks and gives the tune to a triangle wave.
Section MeadowVerse(int variation)
{
    Section s;
    s.parts.push_back(
        {Lead(variation == 2 ? Wave::Triangle : Wave::Square, variation == 2 ? 0.33f : 0.22f), kMeadowTune});
    s.parts.push_back({Bass(Wave::Triangle, 0.4f),
                       Arpeggio(kMeadowVerse, variation == 0 ? "0, . 0 . 2, . 0 ." : "0, . 0 . 1 . 2, .")});
    s.parts.push_back({Pad(0.06f), Pads(kMeadowVerse)});
    // The bells fall through the chord: D5, B4 and G4 on steps 2, 5 and 7 over G3+B3+D4.
    if (variation == 1)
        s.parts.push_back({Bell(0.12f), Arpeggio(kMeadowVerse, ". . 2' . . 1' . 0'")});
    if (variation == 2)
        s.parts.push_back({Pluck(0.07f), Arpeggio(kMeadowVerse, "0' 1' 2' 1' 0' 1' 2' 1'")});
    s.drums = kMeadowDrums;
    return s;
}

Section MeadowChorus(bool second)
{
    Section s;
    s.parts.push_back({Lead(Wave::Square, 0.22f), kMeadowChorusTune});
    // The second chorus is fuller because the same tune also sounds an octave lower.
    if (second)
        s.parts.push_back({Lead(Wave::Triangle, 0.2f), Octave(kMeadowChorusTune, -1)});
    s.parts.push_back({Bass(Wave::Triangle, 0.4f), Arpeggio(kMeadowChorus, "0, . 0 . 2, . 0 .")});
    s.parts.push_back({Pad(0.06f), Pads(kMeadowChorus)});
    s.drums = Drums{"x...x...x...x.x.", "....x.......x.x.", "x.x.x.x.x.x.x.xx", 0.35f};
    return s;
}

Section MeadowBridge()
{
    Section s;
    s.parts.push_back({Bell(0.3f),
                       "B4 . . . G4 . E4 . C5 . . . E5 . G5 . D5 . . . B4 . G4 . A4 . . . D5 . F#5 . "
                       "E5 . . . B4 . G4 . G5 . . . E5 . C5 . B4 . . . D5 . G5 . F#5 . . . E5 . D5 ."});
    // The bass changes every half bar: over E3+G3+B3 it holds E2 and then B2, four steps each.
    s.parts.push_back({Bass(Wave::Triangle, 0.35f), Arpeggio(kMeadowBridge, "0, - - - 2, - - -")});
    s.parts.push_back({Pad(0.08f), Pads(kMeadowBridge)});
    s.drums = Drums{"x.......x.......", "", "..x...x...x...x.", 0.3f};
    return s;
}

Song Meadow()
{
    Song s;
    s.bpm = 124;
    // Six sections of 64 steps at 0.242 s last about 93 s.
    s.sections = {MeadowVerse(0), MeadowVerse(1), MeadowChorus(false),
                  MeadowBridge(), MeadowVerse(2), MeadowChorus(true)};
    return s;
}

// ---- The frost: D minor, slow bells over long chords (levels 3 and 4).

const std::vector<std::string> kFrostVerse = {"D3+F3+A3", "Bb2+D3+F3", "C3+E3+G3", "A2+C#3+E3"};
const std::vector<std::string> kFrostChorus = {"G2+Bb2+D3", "D3+F3+A3", "Bb2+D3+F3", "A2+C#3+E3"};
const std::vector<std::string> kFrostBridge = {"Bb2+D3+F3", "C3+E3+G3", "D3+F3+A3", "D3+F3+A3"};
const char* const kFrostTune =
    "D5 . A4 . F5 . E5 . D5 . . . A4 . . . Bb4 . D5 . F5 . G5 . F5 . D5 . . . . . "
    "C5 . E5 . G5 . A5 . G5 . E5 . C5 . . . A4 . C5 . E5 . A5 . G5 . E5 . C#5 . . .";
const char* const kFrostChorusTune =
    "G4 . Bb4 . D5 . G5 . F5 . D5 . Bb4 . . . A4 . D5 . F5 . A5 . G5 . F5 . E5 . D5 . "
    "D5 . F5 . Bb5 . A5 . G5 . F5 . D5 . . . C#5 . E5 . A5 . G5 . E5 . C#5 . A4 . . .";

// Serves verse and chorus, with the tune and its chords passed in. The patterns have 16 tokens,
// matching the 16 steps of each pad chord; another length would let the voices drift apart.
// Variation 1 lifts the bell tune an octave and adds a bell arpeggio, variation 2 moves the bass
// within each chord and doubles the tune an octave lower.
Section FrostSection(const char* tune, const std::vector<std::string>& chords, int variation)
{
    Section s;
    s.parts.push_back({Bell(0.35f), variation == 1 ? Octave(tune, 1) : tune});
    // A sine has no overtones to remove, so this bass goes without a low pass. Over D3+F3+A3 it
    // holds D2, and in variation 2 it drops to A1 after eight steps.
    s.parts.push_back({Instrument{Wave::Sine, Envelope{0.05f, 0.2f, 0.8f, 0.3f}, 0.35f, 0, 0, 0},
                       Arpeggio(chords, variation == 2 ? "0, - - - - - - - 2,, - - - - - - -"
                                                       : "0, - - - - - - - - - - - - - - -")});
    s.parts.push_back({Pad(0.07f), Pads(chords, 16)});
    if (variation == 1)
        s.parts.push_back({Bell(0.1f), Arpeggio(chords, "0' . 1' . 2' . 1' . 0' . 1' . 2' . 1' .")});
    if (variation == 2)
        s.parts.push_back({Lead(Wave::Triangle, 0.18f, 0.1f), Octave(tune, -1)});
    s.drums = Drums{"", "", "x...x...x...x..x", 0.18f};
    // The plain section has just the hat; the kick comes in with the variations.
    if (variation > 0)
        s.drums.kick = "x.......x.......";
    return s;
}

Section FrostBridge()
{
    Section s;
    // Unlike the bell, this voice has a sustain level and swells in slowly, so its long notes are
    // written with holds instead of rests.
    s.parts.push_back({Instrument{Wave::Triangle, Envelope{0.2f, 0.3f, 0.7f, 0.6f}, 0.25f, 0.12f, 0.3f, 3000},
                       "F5 - - - - - - - D5 - - - - - - - G5 - - - - - - - E5 - - - - - - - "
                       "A5 - - - - - - - F5 - - - E5 - - - D5 - - - - - - - . . . . . . . ."});
    s.parts.push_back({Instrument{Wave::Sine, Envelope{0.05f, 0.2f, 0.8f, 0.3f}, 0.35f, 0, 0, 0},
                       Arpeggio(kFrostBridge, "0, - - - - - - - - - - - - - - -")});
    s.parts.push_back({Pad(0.09f), Pads(kFrostBridge, 16)});
    s.drums = Drums{"", "", "x.......x.......", 0.15f};
    return s;
}

Song Frost()
{
    Song s;
    s.bpm = 96;
    // Five sections of 64 steps at 0.3125 s make exactly 100 s.
    s.sections = {FrostSection(kFrostTune, kFrostVerse, 0), FrostSection(kFrostTune, kFrostVerse, 1),
                  FrostSection(kFrostChorusTune, kFrostChorus, 0), FrostBridge(),
                  FrostSection(kFrostChorusTune, kFrostChorus, 2)};
    return s;
}

// ---- The chase: E minor, driving.

const std::vector<std::string> kChaseVerse = {"E2+G2+B2", "C2+E2+G2", "D2+F#2+A2", "B1+D#2+F#2"};
// The chase chords are written low already, so the bass takes "0" without a comma and the plucks
// go up by two octaves.
const std::vector<std::string> kChaseChorus = {"C2+E2+G2", "D2+F#2+A2", "B1+D#2+F#2", "E2+G2+B2"};
const char* const kChaseTune =
    "E5 - . E5 G5 - F#5 E5 . . E5 - B4 - . . C5 - . C5 E5 - D5 C5 . . G4 - . . . . "
    "D5 - . D5 F#5 - E5 D5 . . A4 - D5 - . . B4 - D#5 - F#5 - B5 - A5 - F#5 - D#5 - B4 -";
const char* const kChaseChorusTune =
    "G5 - E5 - C5 - E5 G5 F#5 - D5 - A4 - D5 F#5 D#5 - F#5 - B5 - A5 F#5 G5 - - E5 - - B4 - "
    "C6 - B5 - G5 - E5 - D6 - C6 - A5 - F#5 - B5 - A5 - F#5 - D#5 - E5 - - - E5 . B4 .";
const Drums kChaseDrums{"x...x...x...x...", "....x.......x..x", "xxxxxxxxxxxxxxxx", 0.4f};

Section ChaseSection(const char* tune, const std::vector<std::string>& chords, bool doubled)
{
    Section s;
    // The bass strikes on every step and never rests. Over E2+G2+B2 it repeats E2 and jumps to E3
    // on steps 2, 5, 7, 10, 13 and 15 of the 16.
    s.parts.push_back({Bass(Wave::Saw, 0.3f), Arpeggio(chords, "0 0 0' 0 0 0' 0 0' 0 0 0' 0 0 0' 0 0'")});
    s.parts.push_back({Lead(Wave::Pulse, 0.2f, 0.05f), tune});
    // At half the lead's gain the lower octave thickens the tune without covering it.
    if (doubled)
        s.parts.push_back({Lead(Wave::Square, 0.1f, 0.05f), Octave(tune, -1)});
    s.drums = kChaseDrums;
    return s;
}

// The tune pauses here, leaving a thinner bass and a four-step figure in the plucks: E4 G4 B4 G4
// over E2+G2+B2.
Section ChaseBreak()
{
    Section s;
    s.parts.push_back({Bass(Wave::Saw, 0.3f), Arpeggio(kChaseVerse, "0 . 0 . 0' . 0 . 0 . 0 . 0' . 0' .")});
    s.parts.push_back(
        {Pluck(0.1f),
         Arpeggio(kChaseVerse, "0'' 1'' 2'' 1'' 0'' 1'' 2'' 1'' 0'' 1'' 2'' 1'' 0'' 1'' 2'' 1''")});
    s.drums = Drums{"x.x.x.x.x.x.x.x.", "....x.......x.xx", "x.x.x.x.x.x.x.x.", 0.4f};
    return s;
}

Song Chase()
{
    Song s;
    s.bpm = 152;
    // Four sections of 64 steps at 0.197 s last about 50.5 s.
    s.sections = {ChaseSection(kChaseTune, kChaseVerse, false), ChaseSection(kChaseTune, kChaseVerse, true),
                  ChaseSection(kChaseChorusTune, kChaseChorus, false), ChaseBreak()};
    return s;
}

// ---- The opening: A minor, one phrase as long as the walk in the rain that it plays under
// (the thunder stops it after 5.5 s).

Song Opening()
{
    Song s;
    s.bpm = 84;
    Section theme;
    // Sixteen steps of 60 / 84 / 2 = 0.357 s are 5.7 s, just past the point where the thunder cuts
    // in. A new tempo needs a new step count to keep that.
    theme.steps = 16;
    const std::vector<std::string> chords = {"A2+E3+A3", "F2+C3+F3", "E2+G#2+B2", "A2+E3+A3"};
    theme.parts.push_back({Bell(0.3f), "A4 . C5 . E5 . D5 C5 B4 . G#4 . A4 . . ."});
    // Four chords of four steps fill the phrase, so the bass pattern below has four tokens as
    // well.
    theme.parts.push_back({Pad(0.09f), Pads(chords, 4)});
    theme.parts.push_back({Instrument{Wave::Triangle, Envelope{0.3f, 0.2f, 0.8f, 0.5f}, 0.25f, 0.1f, 0, 0},
                           Arpeggio(chords, "0, - - -")});
    theme.drums = Drums{"x...............", "", "", 0.3f};
    s.sections = {theme};
    return s;
}

// ---- The ending: F major, warm, as long as the cutscene (the theme, then the cadence).

Song Ending()
{
    Song s;
    s.bpm = 96;
    Section theme;
    // At 0.3125 s a step the theme takes 10 s, and the 16 steps of the cadence add 5 s.
    theme.steps = 32;
    const std::vector<std::string> chords = {"F3+A3+C4", "C3+E3+G3", "D3+F3+A3", "Bb2+D3+F3"};
    theme.parts.push_back({Lead(Wave::Triangle, 0.35f),
                           "A4 - C5 - F5 - E5 - G4 - C5 - E5 - D5 - D5 - F5 - A5 - G5 F5 "
                           "D5 - Bb4 - D5 - F5 - E5 - - -"});
    theme.parts.push_back({Pad(0.07f), Pads(chords)});
    theme.parts.push_back({Bass(Wave::Triangle, 0.35f), Arpeggio(chords, "0, - . 0, 2,, - . 2,,")});
    theme.drums = Drums{"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", 0.22f};
    Section cadence;
    cadence.steps = 16;
    // C major leads home to F major, which is also the chord the theme opens with when the loop
    // starts again.
    const std::vector<std::string> close = {"C3+E3+G3", "F3+A3+C4"};
    cadence.parts.push_back({Lead(Wave::Triangle, 0.35f), "G4 - Bb4 - E5 - G5 - F5 - - - - - - -"});
    cadence.parts.push_back({Pad(0.07f), Pads(close)});
    cadence.parts.push_back({Bass(Wave::Triangle, 0.35f), Arpeggio(close, "0, - - - 0, - - -")});
    // Bells ring on over the bar line, into the theme again.
    cadence.parts.push_back({Bell(0.15f), Arpeggio({"F4+A4+C5"}, ". . . . . . . . . . . . 0 1 2 0'")});
    cadence.drums = Drums{"x...............", "", "x.x.x.x.x.x.x.x.", 0.22f};
    s.sections = {theme, cadence};
    return s;
}
} // namespace

void MakeMusic(ContentWriter& writer)
{
    struct Entry
    {
        const char* name;
        Song song;
        float rms;
    };
    // The menu and the cutscenes have their songs to themselves; in the levels the songs sit
    // under the effects. The chase plays at full volume where the level songs play at 0.6: it
    // sits lower so that it is no louder than the song it takes over from.
    const std::vector<Entry> songs = {
        {"MusicMenu", Menu(), kSceneMusicRms},       {"MusicMeadow", Meadow(), kMusicRms},
        {"MusicFrost", Frost(), kMusicRms},          {"MusicChase", Chase(), kMusicRms * 0.6f},
        {"MusicOpening", Opening(), kSceneMusicRms}, {"MusicEnding", Ending(), kSceneMusicRms}};
    // Seeds run from 100 to 105 in list order, so a song inserted in the middle changes the seed,
    // and with it the drum noise, of those after it.
    std::uint64_t seed = 100;
    for (const auto& [name, song, rms] : songs)
        writer.WriteSound("Music", name, Render(song, seed++, rms), kRate, kMusicQuality);
}

bool GenerateSounds(const std::filesystem::path& assetsRoot, std::vector<std::string>* written)
{
    ContentWriter writer(assetsRoot);
    MakeSoundEffects(writer);
    MakeMusic(writer);
    // The list is handed over even after a failure, which shows in the return value alone.
    if (written)
        *written = writer.Written();
    return writer.Ok();
}
} // namespace content
