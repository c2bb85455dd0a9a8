// The fuzzers' shared world: an input run after others meets what it would meet in a new
// world, so it leaves the same entities, tags, resources, files and messages.
#include "FuzzWorld.h"

#include "app/StateDigest.h"
#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "audio/SoundSys.h"
#include "core/Globals.h"
#include "entities/EntityTags.h"
#include "resources/ResourceManager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The entry points of the fuzz targets, declared here by hand. C linkage gives them plain names to
// link against, and their signature must stay the same as Target.
extern "C" int FuzzInput_animation(const uint8_t*, size_t);
extern "C" int FuzzInput_archetype(const uint8_t*, size_t);
extern "C" int FuzzInput_dropped_files(const uint8_t*, size_t);
extern "C" int FuzzInput_input_file(const uint8_t*, size_t);
extern "C" int FuzzInput_input_script(const uint8_t*, size_t);
extern "C" int FuzzInput_sdl_events(const uint8_t*, size_t);
extern "C" int FuzzInput_settings(const uint8_t*, size_t);
extern "C" int FuzzInput_tags(const uint8_t*, size_t);

namespace
{
namespace fs = std::filesystem;
using Target = int (*)(const uint8_t*, size_t);

std::string ReadSource(const std::string& relative)
{
    std::ifstream in(fs::path(TOLVARA_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Copying from rdbuf() leaves the state of the stream as opening set it, so this reports a
    // file that could not be opened. The test then goes on with an empty string.
    EXPECT_TRUE(in.good() || in.eof()) << relative;
    return bytes.str();
}

std::string WithoutRoot(std::string text, const std::string& root)
{
    // An empty root would be found at every position and replaced without end, so it ends the loop
    // at once. With the root "/tmp/w1", the text "/tmp/w1/saves" becomes "<root>/saves", which
    // lets worlds in different folders compare equal.
    for (size_t at = text.find(root); !root.empty() && at != std::string::npos; at = text.find(root, at))
        text.replace(at, root.size(), "<root>");
    return text;
}

// What an input left, taken while its engine still stands: the entities, the tag table, the
// sound system's gains and sounds, the resource registries and every file of the tree (path,
// then content).
std::string Leftovers()
{
    std::ostringstream out;
    out << "entities " << StateDigestText() << " running " << g_running << " paused " << g_paused << "\n";
    for (const auto& [name, tag] : g_tags)
        out << "tag " << name << " " << tag.red << " " << tag.green << " " << tag.blue << " " << tag.alpha
            << "\n";
    // A system is read only where it exists, so one that an input did or did not bring up shows as
    // a difference too.
    if (SoundSys::HasInstance())
    {
        const SoundSys* sounds = SoundSys::Instance();
        out << "gains " << sounds->MusicVolume() << " " << sounds->EffectsVolume() << " components "
            << sounds->m_audioComponents.size() << "\n";
        for (const auto& [owner, audio] : sounds->m_audioComponents)
            for (const std::unique_ptr<SoundChannel>& record : audio->m_channels)
            {
                // Starts as false, so a channel that gives no answer counts as still.
                bool playing = false;
                record->channel.isPlaying(&playing);
                out << "sound of " << owner << (playing ? " playing" : " still") << "\n";
            }
    }
    if (ResourceManager::HasInstance())
    {
        const ResourceManager* resources = ResourceManager::Instance();
        // Generic over the registry type, since it uses nothing but the keys. A resource that
        // keeps its name but changes its content is therefore not noticed here.
        const auto names = [&out](const char* kind, const auto& registry)
        {
            for (const auto& entry : registry)
                out << kind << " " << entry.first << "\n";
        };
        names("audio", resources->AudioResources());
        names("shader", resources->ShaderResources());
        names("sprite", resources->SpriteResources());
        names("animation", resources->AnimationResources());
        names("archetype", resources->Archetypes());
        out << "levels " << resources->LevelList().size() << "\n";
    }
    // The tree is whatever lies under the working directory, so this must run while that is still
    // the world's own folder.
    const fs::path root = fs::current_path();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        out << "file " << entry.path().lexically_relative(root).generic_string();
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            // Size and hash stand for the content and keep failure messages short. The hash is
            // only sure to repeat within one run of the program, which is enough because both
            // sides of a comparison are made in the same run.
            out << " " << bytes.size() << " " << std::hash<std::string>{}(bytes);
        }
        out << "\n";
    }
    return WithoutRoot(out.str(), root.string());
}

// Run calls a target, the probe set here fires at the end of that input and stores what it sees in
// the fixture, and Run then joins it with the captured messages.
class SharedWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fuzz::SetEndOfInputProbe(
            [this]
            {
                // Noted inside the probe because Run needs the folder's name after the target has
                // returned, to take it out of the messages.
                m_root = fs::current_path().string();
                m_left = Leftovers();
            });
    }
    void TearDown() override
    {
        // The probe holds a pointer to this fixture, so it has to be gone before the fixture is;
        // clearing it first also keeps it out of the discarding.
        fuzz::SetEndOfInputProbe(nullptr);
        fuzz::DiscardSharedWorld();
    }

    // The outcome of one input in the current shared world: what it left and what it said.
    std::string Run(Target target, const std::string& input)
    {
        // If the target returns without reaching the probe, this text stays in the outcome instead
        // of the leftovers of the input before.
        m_left = "no end of input";
        testing::internal::CaptureStderr();
        target(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        const std::string said = testing::internal::GetCapturedStderr();
        return m_left + "said:\n" + WithoutRoot(said, m_root);
    }

    // Every input in a world of its own, then all of them twice over in one world: each one's
    // outcome must not depend on what ran before it.
    void ExpectSameAsInNewWorld(Target target, const std::vector<std::string>& inputs)
    {
        std::vector<std::string> alone;
        for (const std::string& input : inputs)
        {
            fuzz::DiscardSharedWorld();
            alone.push_back(Run(target, input));
        }
        // The last input run alone still has its world standing, so it is discarded and the rounds
        // begin in a new one.
        fuzz::DiscardSharedWorld();
        // Two rounds let the early inputs run after the late ones as well: with three inputs the
        // order is 0, 1, 2, 0, 1, 2, so input 0 is also tried after input 2.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < inputs.size(); ++i)
                EXPECT_EQ(Run(target, inputs[i]), alone[i])
                    << "input " << i << " in round " << round << " after input "
                    << (i == 0 ? inputs.size() - 1 : i - 1);
    }

    // Written by the probe and read by Run, so it describes the latest input only.
    std::string m_left;
    std::string m_root;
};

TEST_F(SharedWorldTest, ArchetypesPlacedAndSavedLeaveWhatTheyLeaveInANewWorld)
{
    // The broken archetype stands between whole ones, so the inputs after it show whether a failed
    // load left something behind.
    ExpectSameAsInNewWorld(FuzzInput_archetype,
                           {ReadSource("fuzz/corpus/archetype/Family.xml"),
                            ReadSource("Assets/Data/Archetypes/Boar.xml"), "<archetype><broken",
                            ReadSource("Assets/Data/Archetypes/Camera.xml")});
}

TEST_F(SharedWorldTest, AnimationsSavedLeaveWhatTheyLeaveInANewWorld)
{
    ExpectSameAsInNewWorld(FuzzInput_animation, {ReadSource("fuzz/corpus/animation/PlayerAttack.xml"),
                                                 "<Animation animName=\"Default\" sheetName=\"Nothing\"/>",
                                                 ReadSource("fuzz/corpus/animation/Default.xml")});
}

TEST_F(SharedWorldTest, TagFilesLeaveWhatTheyLeaveInANewWorld)
{
    // The first file defines a tag named Extra. If it survived in the tag table, it would appear
    // in the outcome of the text that follows, which is no tag file.
    ExpectSameAsInNewWorld(
        FuzzInput_tags,
        {"<?xml version=\"1.0\"?>\n<EntityTags>\n\t<Tag_ID id=\"Extra\" red=\"1\" green=\"2\" "
         "blue=\"3\" alpha=\"4\" />\n</EntityTags>\n",
         "not a tag file", ReadSource("Assets/Configurations/EntityTags.xml")});
}

// The first sequence contains zero bytes, so its parts are built with explicit lengths, and Run
// passes data with a size instead of relying on a terminator. The literal is split before "abc"
// because those letters would otherwise be read as part of the hex escape.
TEST_F(SharedWorldTest, EventsLeaveWhatTheyLeaveInANewWorld)
{
    // Key presses, a resize to nothing, a drop and a quit: what one sequence changes in the
    // window system must not reach the next.
    const std::string keysResizeQuit = std::string("\x02\x01\x00", 3) + std::string(12, '\x29') +
                                       std::string("\x01\x02", 2) + std::string(8, '\0') +
                                       "\x08\x03"
                                       "abc\x01" +
                                       "\x0a";
    ExpectSameAsInNewWorld(
        FuzzInput_sdl_events,
        {keysResizeQuit, ReadSource("fuzz/corpus/sdl_events/Mixed.bin"), std::string(1, '\x07')});
    // Three targets can share this test because each call discards the world before it runs
    // anything, so nothing passes from one target to the next.
    ExpectSameAsInNewWorld(FuzzInput_input_file, {ReadSource("fuzz/corpus/input_file/WithMark.txt"),
                                                  ReadSource("fuzz/corpus/input_file/Walk.txt")});
    ExpectSameAsInNewWorld(FuzzInput_input_script,
                           {"1 key down ESCAPE\n1 key up ESCAPE\n2 quit\n",
                            ReadSource("fuzz/corpus/input_file/Walk.txt"), "garbage\n"});
}

TEST_F(SharedWorldTest, DroppedFilesLeaveWhatTheyLeaveInANewWorld)
{
    // The three files run back to back in one world, so a file or resource left by one drop would
    // show up in the outcome of the next.
    ExpectSameAsInNewWorld(FuzzInput_dropped_files, {ReadSource("fuzz/corpus/dropped_files/Picture.txt"),
                                                     ReadSource("fuzz/corpus/dropped_files/Sound.txt"),
                                                     ReadSource("fuzz/corpus/dropped_files/Shaders.txt")});
}

// The empty input in the middle brings no settings of its own, so values left by the full file
// before it would show in its outcome.
TEST_F(SharedWorldTest, SettingsFilesLeaveWhatTheyLeaveInANewWorld)
{
    // Each is saved back over itself in the player's folder, which the next input must not find.
    ExpectSameAsInNewWorld(FuzzInput_settings, {ReadSource("fuzz/corpus/settings/full.xml"), "",
                                                ReadSource("fuzz/corpus/settings/broken_values.xml")});
}
} // namespace
