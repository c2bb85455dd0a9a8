/*
 * Checks the bookkeeping around recorded plays: pruning a folder of them, reading a recording's
 * header lines, and carrying key bindings along with a play. The pruning tests work on real files
 * in a temporary folder. The binding test writes the current keys as text, reads them back through
 * the header and applies them over other keys; since the bindings are global, it resets the state
 * at both ends.
 */
#include "app/Replay.h"
#include "platform/KeyBindings.h"
#include "support/TempAssets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

class ReplayFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so tests in this fixture do not share one.
        // An earlier run can have left the same name behind, which is why it is emptied before it
        // is made.
        m_folder = fs::temp_directory_path() /
                   ("replays-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Play(const std::string& name, size_t bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file has its
        // full size before anything measures it.
        std::ofstream(m_folder / name, std::ios::binary) << std::string(bytes, 'x');
    }
    std::vector<std::string> Left() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

TEST_F(ReplayFolder, KeepsTheNewestPlaysWithinTheirCountAndSize)
{
    // The dates in the names and the order of writing agree on which play is oldest.
    Play("play-20260101-100000.replay", 10);
    Play("play-20260102-100000.replay", 10);
    Play("play-20260103-100000.replay", 10);
    Play("play-20260104-100000.replay", 10);
    Play("notes.txt", 1000); // not a play: never removed
    // Four plays against a limit of three drop the oldest. The notes file alone fills the 1000
    // bytes, so if it counted towards the size, more plays would go.
    replay::PruneRecordings(m_folder.string(), 3, 1000);
    EXPECT_EQ(Left(),
              (std::vector<std::string>{"notes.txt", "play-20260102-100000.replay",
                                        "play-20260103-100000.replay", "play-20260104-100000.replay"}));
    // The size bound removes the older ones even within the count.
    replay::PruneRecordings(m_folder.string(), 3, 25);
    // Three plays of 10 bytes exceed 25, so the oldest goes, and the remaining 20 bytes fit.
    EXPECT_EQ(Left(), (std::vector<std::string>{"notes.txt", "play-20260103-100000.replay",
                                                "play-20260104-100000.replay"}));
}

TEST(ReplayHeader, ReadsWhatARecordingWrites)
{
    // The level line stands after an event line, so the reader may not stop at the first line that
    // is not a header.
    const replay::Header header =
        replay::ReadHeader("# Tolvara replay 1\n"
                           "# version 1.2.3\n"
                           "# start-level Assets/Data/Levels/Splash.xml\n"
                           "# frequency 1000000000\n"
                           "# seed 4000000000\n"
                           "1 time 5\n"
                           "# level 0123456789abcdef Assets/Data/Levels/Main Menu.xml\n");
    EXPECT_EQ(header.version, "1.2.3");
    EXPECT_EQ(header.startLevel, "Assets/Data/Levels/Splash.xml");
    EXPECT_EQ(header.frequency, 1000000000);
    // The seed lies above 2147483647, so it would not survive being read as a signed 32-bit
    // number.
    EXPECT_EQ(header.seed, 4000000000u);
    ASSERT_EQ(header.levels.size(), 1u);
    // In the line the hexadecimal text stands before the path, so the path can run to the end of
    // the line and keep its spaces. The pair holds them the other way round.
    EXPECT_EQ(header.levels[0].first, "Assets/Data/Levels/Main Menu.xml"); // a name with a space
    EXPECT_EQ(header.levels[0].second, "0123456789abcdef");
    EXPECT_EQ(header.keys, "");
}

// A play with changed keys plays back with them, whatever the keys are at the replay; one
// recorded without the line had the defaults.
TEST(ReplayHeader, TheKeysOfThePlayComeBackWithIt)
{
    test::ResetEngineState();
    platform::BindKey(platform::GameKey::Jump, 'W');
    platform::BindKey(platform::GameKey::Attack, 'J');
    const std::string recorded = replay::KeyBindingsText();
    EXPECT_EQ(replay::ReadHeader("# keys " + recorded + "\n").keys, recorded);

    platform::ResetKeyBindings();
    // Another key holds the jump when the text is applied, so the recorded one has to replace it
    // and not just be added.
    platform::BindKey(platform::GameKey::Jump, 'K');
    replay::ApplyKeyBindingsText(recorded);
    EXPECT_EQ(platform::BoundKey(platform::GameKey::Jump), 'W');
    EXPECT_EQ(platform::BoundKey(platform::GameKey::Attack), 'J');
    // K has lost the jump and translates to itself again.
    EXPECT_EQ(platform::TranslateKey('K'), 'K');
    // Empty text is what the header gives for a recording without the line, and it has to clear
    // the changed keys rather than keep them.
    replay::ApplyKeyBindingsText("");
    EXPECT_TRUE(platform::KeyBindingsAreDefault());
    test::ResetEngineState();
}
} // namespace
