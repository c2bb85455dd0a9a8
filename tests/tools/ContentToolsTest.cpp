/*
 * Checks the content tools against the committed Assets tree and tests ContentWriter, the OGG
 * encoder and the synth helpers directly. The reproduction tests run a generator into a
 * ScratchDirectory and hand its list of written files to ExpectMatchesCommitted, which compares
 * bytes. Other tests parse the committed PNG headers and animation XML into maps keyed by file
 * stem, then check that animations fit their sheets and have the frames scripts index. The
 * committed tree is only read; output goes to scratch folders.
 */
#include "ContentWriter.h"
#include "OggFile.h"
#include "audio/Music.h"
#include "audio/Sounds.h"
#include "images/Images.h"
#include "levels/Levels.h"
#include "showcase/Showcase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sndfile.h>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";

// A uniquely named folder that lives as long as the object. Declare it before anything that uses
// its path, since the destructor removes the whole folder. Unlike TempAssets it leaves the working
// directory and environment alone.
class ScratchDirectory
{
public:
    ScratchDirectory()
    {
        std::random_device seed;
        m_path = fs::temp_directory_path() /
                 ("tolvara-content-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    ~ScratchDirectory()
    {
        // With an error_code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, so callers that care must check that it exists first.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every regular file below `root/folder`, relative to `root`.
std::set<std::string> FilesBelow(const fs::path& root, const std::string& folder)
{
    std::set<std::string> files;
    // The directory iterator would throw on a missing folder; here it simply counts as having no
    // files.
    if (!fs::exists(root / folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

// The generated tree must be exactly what is committed: same files, same bytes, nothing
// left over from an asset the tools no longer make.
void ExpectMatchesCommitted(const fs::path& generated, const std::vector<std::string>& written,
                            const std::vector<std::string>& folders)
{
    // A path listed twice collapses in the set, so a smaller set than list reveals a double write.
    std::set<std::string> made(written.begin(), written.end());
    EXPECT_EQ(made.size(), written.size()) << "a file was written twice";
    // This direction finds leftovers: committed files that are absent from the written list. An
    // empty folder list skips it, as the showcase test does.
    for (const std::string& folder : folders)
        for (const std::string& committed : FilesBelow(kAssets, folder))
            EXPECT_TRUE(made.count(committed)) << committed << " is committed but no tool makes it";
    for (const std::string& file : written)
    {
        // ASSERT_TRUE leaves this helper at the first file that is not committed, but the calling
        // test goes on. It also keeps ReadFile from turning a missing committed file into an empty
        // string.
        ASSERT_TRUE(fs::exists(kAssets / file)) << file << " is made but not committed";
        // Comparing inside EXPECT_TRUE keeps the raw bytes of both files out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(ReadFile(generated / file) == ReadFile(kAssets / file))
            << file << " differs from the committed file: run the tool again and commit";
    }
}

TEST(ContentTools, ImagesReproduceTheCommittedFiles)
{
    ScratchDirectory scratch;
    std::vector<std::string> written;
    ASSERT_TRUE(content::GenerateImages(scratch.Path(), &written));
    ExpectMatchesCommitted(scratch.Path(), written,
                           {content::folders::kSprites, content::folders::kAnimations});
}

TEST(ContentTools, SoundsReproduceTheCommittedFiles)
{
    ScratchDirectory scratch;
    std::vector<std::string> written;
    ASSERT_TRUE(content::GenerateSounds(scratch.Path(), &written));
    ExpectMatchesCommitted(scratch.Path(), written, {content::folders::kAudio});
}

TEST(ContentTools, ShowcaseReproducesTheCommittedLevel)
{
    ScratchDirectory scratch;
    // The generator checks the names it uses against the tree it writes into.
    for (const char* folder : {content::folders::kAnimations, content::folders::kAudio})
        fs::copy(kAssets / folder, scratch.Path() / folder, fs::copy_options::recursive);
    std::vector<std::string> written;
    ASSERT_TRUE(content::GenerateShowcase(scratch.Path(), &written));
    // Exactly one file may be written, so an additional output fails here even though the folder
    // list below is empty.
    ASSERT_EQ(written, std::vector<std::string>{content::kShowcaseLevel});
    ExpectMatchesCommitted(scratch.Path(), written, {});
}

TEST(ContentTools, LevelsReproduceTheCommittedFiles)
{
    ScratchDirectory scratch;
    for (const char* folder : {content::folders::kAnimations, content::folders::kAudio})
        fs::copy(kAssets / folder, scratch.Path() / folder, fs::copy_options::recursive);
    std::vector<std::string> written;
    // The capture has to end before the result is judged, because the generator's messages decide
    // between skipping and failing.
    testing::internal::CaptureStderr();
    const bool ok = content::levels::GenerateLevels(scratch.Path(), &written);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // The levels are made by a build with every game script; one without them writes nothing.
    if (diagnostics.find("is not in this build") != std::string::npos)
    {
        // Even a build that skips must fail cleanly: the generator reports false and leaves no
        // first level behind.
        EXPECT_FALSE(ok);
        EXPECT_FALSE(fs::exists(scratch.Path() / content::levels::kLevelFolder / "Gold_Level1.xml"));
        GTEST_SKIP() << diagnostics;
    }
    ASSERT_TRUE(ok) << diagnostics;
    // Looks for each game level in the written list, so a generator that silently drops one fails
    // here; the comparison below only sees the files that were written.
    for (const std::string& level : content::levels::GameLevels())
        EXPECT_NE(std::find(written.begin(), written.end(),
                            std::string(content::levels::kLevelFolder) + "/" + level),
                  written.end())
            << level;
    // Only the archetype folder is searched for leftovers. A committed level that this generator
    // does not write is therefore not reported.
    ExpectMatchesCommitted(scratch.Path(), written, {content::levels::kArchetypeFolder});
}

TEST(ContentTools, ShowcaseNamingAMissingResourceWritesNothing)
{
    ScratchDirectory scratch;
    fs::copy(kAssets / content::folders::kAnimations, scratch.Path() / content::folders::kAnimations,
             fs::copy_options::recursive);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(content::GenerateShowcase(scratch.Path())); // no sounds at all
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the sound \"DayLoop\" is missing"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(scratch.Path() / content::kShowcaseLevel));
}

// A size of 0 by 0 stands for bytes that are not a PNG header.
struct PngSize
{
    unsigned width = 0, height = 0;
};

// Reads the size from the PNG header.
PngSize ReadPngSize(const fs::path& path)
{
    const std::string bytes = ReadFile(path);
    // The header needs 24 bytes: an 8-byte signature with "PNG" at offset 1, the chunk length,
    // "IHDR" at 12, then width at 16 and height at 20, four bytes each.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    // PNG stores numbers with the high byte first, so bytes 0, 0, 5, 0 build up to 5 * 256 = 1280.
    // The cast to unsigned char stops a byte of 128 or more from being sign-extended over the
    // higher bits.
    auto word = [&](size_t at)
    {
        unsigned value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

// One animation file: the sheet it draws from and its cells in play order, each held as u, v,
// uMax, vMax.
struct AnimationInfo
{
    std::string sheet;
    std::vector<std::array<unsigned, 4>> frames;
};

// Keyed by file stem without the folder, as the resource names are. The EXPECT checks record
// problems and carry on, so one bad file does not hide the others.
std::map<std::string, AnimationInfo> ReadCommittedAnimations()
{
    std::map<std::string, AnimationInfo> animations;
    for (const std::string& file : FilesBelow(kAssets, content::folders::kAnimations))
    {
        const fs::path path = kAssets / file;
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(path.c_str())) << file;
        const pugi::xml_node root = document.child("Animation");
        EXPECT_TRUE(root) << file;
        EXPECT_EQ(root.attribute("animName").as_string(), path.stem().string()) << file;
        AnimationInfo info{root.attribute("sheetName").as_string(), {}};
        int index = 0;
        for (pugi::xml_node cell = root.first_child(); cell; cell = cell.next_sibling(), ++index)
        {
            // Cells must be named sprite0, sprite1 and so on without a gap, so that the name
            // agrees with the position used as the frame number.
            EXPECT_EQ(std::string(cell.name()), "sprite" + std::to_string(index)) << file;
            info.frames.push_back({cell.attribute("u").as_uint(), cell.attribute("v").as_uint(),
                                   cell.attribute("uMax").as_uint(), cell.attribute("vMax").as_uint()});
        }
        // emplace refuses a key it already holds, so two folders with the same stem are caught
        // here.
        EXPECT_TRUE(animations.emplace(path.stem().string(), info).second) << "two animations named " << file;
    }
    return animations;
}

std::map<std::string, PngSize> ReadCommittedSprites()
{
    std::map<std::string, PngSize> sprites;
    for (const std::string& file : FilesBelow(kAssets, content::folders::kSprites))
        EXPECT_TRUE(sprites.emplace(fs::path(file).stem().string(), ReadPngSize(kAssets / file)).second)
            << "two sprites named " << file;
    return sprites;
}

TEST(ContentTools, AnimationFilesNameTheirSheetsAndStayOnTheGrid)
{
    const auto sprites = ReadCommittedSprites();
    const auto animations = ReadCommittedAnimations();
    ASSERT_FALSE(animations.empty());
    for (const auto& [name, info] : animations)
    {
        const auto sheet = sprites.find(info.sheet);
        // Must be an ASSERT, because the iterator is dereferenced for the sheet's size below.
        ASSERT_NE(sheet, sprites.end()) << name << " names the missing sheet " << info.sheet;
        ASSERT_FALSE(info.frames.empty()) << name;
        for (const auto& [u, v, uMax, vMax] : info.frames)
        {
            // Zero has to be ruled out before the remainders below are taken. The two values are
            // the grid's columns and rows: with uMax 4, u may run from 0 to 3 and the sheet's
            // width must divide by 4.
            ASSERT_GT(uMax, 0u) << name;
            ASSERT_GT(vMax, 0u) << name;
            EXPECT_LT(u, uMax) << name;
            EXPECT_LT(v, vMax) << name;
            // Cells must be whole pixels, or neighbouring frames bleed into each other.
            EXPECT_EQ(sheet->second.width % uMax, 0u) << name;
            EXPECT_EQ(sheet->second.height % vMax, 0u) << name;
        }
    }
}

// Scripts index animations and frames by number; these are the ones they rely on.
TEST(ContentTools, AnimationsHaveTheFramesTheScriptsUse)
{
    const auto animations = ReadCommittedAnimations();
    // The count is one more than the highest frame index a script uses: holding frame 3 takes 4
    // frames. More frames than that are accepted.
    struct Need
    {
        const char* animation;
        size_t frames; // at least
        const char* why;
    };
    const std::vector<Need> needs = {
        {"PlayerJump", 4, "frame 3 is held while rising"},
        {"PlayerAttack", 5, "the attack ends when frame 4 shows"},
        {"PlayerDeath", 2, "the last frame is held until respawn"},
        {"VinePlantClear", 7, "a plant is cut only on frame 6"},
        {"WaterThaw", 8, "the thaw ends on frame 7"},
        {"ChaseBossRoar", 6, "frame 5 switches the boss to its run"},
        {"SnowBush", 5, "snow props stop on frame 4"},
        {"ButtonStartGame", 2, "frame 1 is the hovered look"},
        {"CheckpointLit", 1, "the lit checkpoint is animation 1"},
        {"BoarBounce", 2, "the bounce ends on its last frame"},
        {"Default", 1, "drawn for sprites without animations"},
        {"MaskGradient", 1, "the rain mask"},
    };
    for (const Need& need : needs)
    {
        const auto found = animations.find(need.animation);
        ASSERT_NE(found, animations.end()) << need.animation;
        EXPECT_GE(found->second.frames.size(), need.frames) << need.animation << ": " << need.why;
    }
    // The player's state numbers are its animation rows.
    const char* states[] = {"PlayerIdle",   "PlayerWalk", "PlayerSwim",  "PlayerJump",    "PlayerDrown",
                            "PlayerAttack", "PlayerPush", "PlayerDeath", "PlayerCutscene"};
    // The position in states is the row expected in v, so each PlayerSwim frame must have v equal
    // to 2. Reordering the list changes what is checked, and a new state also needs the loop's
    // limit raised.
    for (unsigned row = 0; row < 9; ++row)
    {
        // Checked first because at() throws when the name is missing.
        ASSERT_TRUE(animations.count(states[row])) << states[row];
        for (const auto& frame : animations.at(states[row]).frames)
            EXPECT_EQ(frame[1], row) << states[row];
    }
    const auto sprites = ReadCommittedSprites();
    for (const char* engine : {"GreenBox", "MaskWhite", "MaskGradient", "Default"})
        EXPECT_TRUE(sprites.count(engine)) << engine;
}

TEST(ContentWriter, RefusesASecondResourceWithTheSameStem)
{
    ScratchDirectory scratch;
    content::ContentWriter writer(scratch.Path());
    const art::Canvas picture(2, 2, art::Rgba(255, 0, 0));
    writer.WriteSprite("A", "Torch", picture);
    EXPECT_TRUE(writer.Ok());
    writer.WriteSprite("B", "Torch", picture);                    // another folder, same registry key
    writer.WriteAnimation("A", "Torch", "Torch", {{0, 0, 1, 1}}); // another kind may share it
    // The refusal does not stop the writer: the animation that follows it is still written, yet
    // Ok() stays false.
    EXPECT_FALSE(writer.Ok());
    EXPECT_TRUE(fs::exists(scratch.Path() / "Sprites/A/Torch.png"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "Sprites/B/Torch.png"));
    EXPECT_TRUE(fs::exists(scratch.Path() / "Animations/A/Torch.xml"));
}

// Decodes OGG bytes through a temporary file; -1 when libsndfile refuses them.
sf_count_t DecodedFrames(const std::vector<std::uint8_t>& ogg, const fs::path& path)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before libsndfile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return -1;
    std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
    // Returns the frames really decoded, not the count the header claims, so a stream that breaks
    // off midway shows up as a shorter result.
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return read;
}

TEST(OggFile, EncodingIsReproducibleAndStillDecodes)
{
    // Half a second at 44100 samples per second.
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i) * 0.07f);
    std::string error;
    // The same samples, quality and serial are given twice; the two results must agree byte for
    // byte, or the committed sounds could not be compared that way.
    const auto first = content::EncodeOgg(tone, 44100, 0.4, 1234, error);
    const auto second = content::EncodeOgg(tone, 44100, 0.4, 1234, error);
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_TRUE(first == second);
    // The rewritten pages must keep valid checksums, or the decoder drops them.
    ScratchDirectory scratch;
    EXPECT_EQ(DecodedFrames(first, scratch.Path() / "tone.ogg"), sf_count_t(tone.size()));

    auto truncated = first;
    // Dropping 5 bytes leaves the last page shorter than its header says, which SetOggSerial must
    // refuse, as it must the 64 bytes below that do not start with an Ogg page.
    truncated.resize(truncated.size() - 5);
    EXPECT_FALSE(content::SetOggSerial(truncated, 1));
    std::vector<std::uint8_t> notOgg(64, 'x');
    EXPECT_FALSE(content::SetOggSerial(notOgg, 1));
}

TEST(OggFile, ALongSoundIsEncodedWhole)
{
    // Many pieces for the encoder, which crashes on a hundred seconds given at once.
    std::vector<float> tone(size_t(48000) * 110);
    // The tone restarts each 4800 samples, a tenth of a second. Its phase reaches about 62.9
    // radians there, close to ten full turns, so the joins are nearly smooth.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(float(i % 4800) * 0.0131f);
    std::string error;
    const auto ogg = content::EncodeOgg(tone, 48000, 0.0, 99, error);
    ASSERT_FALSE(ogg.empty()) << error;
    ScratchDirectory scratch;
    EXPECT_EQ(DecodedFrames(ogg, scratch.Path() / "long.ogg"), sf_count_t(tone.size()));
}

TEST(Music, OctavesAndArpeggiosMoveEveryNote)
{
    // Each note of a chord joined with + moves, accidentals included, while the - and . marks pass
    // through unchanged.
    EXPECT_EQ(synth::Octave("A4 - C#5+E5 . Bb3", 1), "A5 - C#6+E6 . Bb4");
    EXPECT_EQ(synth::Octave("C1 G9", -2), "C0 G7"); // kept within the octaves there are
    // A digit picks a note of the chord counted from 0, each comma lowers it an octave and each
    // apostrophe raises it one. In the first case 0, gives C4 lowered to C3, 2 gives G4 and 1'
    // gives E4 raised to E5. With two chords the pattern is played through once for each, so "0
    // 2,, ." yields six entries.
    const struct
    {
        std::vector<std::string> chords;
        const char* pattern;
        const char* voice;
    } cases[] = {
        {{"C4+E4+G4"}, "0, - 2 1'", "C3 - G4 E5"},
        {{"C4+E4+G4", "A3+C4+E4"}, "0 2,, .", "C4 G2 . A3 E2 ."},
        {{"F#3+A3"}, "2 0'' 1,", "A3 F#5 A2"}, // an index past the chord takes its top note
    };
    for (const auto& c : cases)
        EXPECT_EQ(synth::Arpeggio(c.chords, c.pattern), c.voice) << c.pattern;
}

TEST(Music, ASongOfSectionsLoopsAfterThemAll)
{
    synth::Song song;
    song.bpm = 120; // a step of 0.25 s
    synth::Section a, b;
    // The step count sets a section's length, not its voice: here four marks stand against 8
    // steps, and in b two against 4.
    a.steps = 8;
    a.parts.push_back({synth::Instrument{}, "A4 - - -"});
    b.steps = 4;
    b.parts.push_back({synth::Instrument{}, "E5 ."});
    song.sections = {a, b, a};
    // Sections of 8, 4 and 8 steps make 20 steps of 0.25 s, which is 2 + 1 + 2 = 5 seconds; a
    // section used twice counts twice.
    EXPECT_FLOAT_EQ(synth::Length(song), 5.0f);
    // The rendered buffer must be exactly that long, with no tail added after the last section, so
    // that the loop comes round on time.
    EXPECT_EQ(synth::Render(song, 1, 0.1f).size(), size_t(synth::Frames(5.0f)));
}
} // namespace
