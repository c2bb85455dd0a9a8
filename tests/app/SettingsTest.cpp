// The settings file: where it lives, what a broken one gives, and that headless runs leave it alone.
#include "app/Settings.h"
#include "core/Globals.h"
#include "platform/VirtualKeys.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime.
class ScopedEnv
{
public:
    // A null value removes the variable for the lifetime of the object. The old value is copied
    // into a string because the pointer from getenv() may not survive the change.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Restores the old value, or removes the variable if there was none before. Nested objects for
    // the same name unwind in reverse order, so the outermost restores the original.
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name has to outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

class SettingsTest : public ::testing::Test
{
protected:
    // Settings are applied to global flags and key bindings, so they are reset both before and
    // after each test.
    void SetUp() override { test::ResetEngineState(); }
    void TearDown() override { test::ResetEngineState(); }

    test::TempAssets m_dir;
    // The config/tolvara folder does not exist at first, which lets the tests see Save() create
    // it.
    std::string Path() const { return (m_dir.Root() / "config/tolvara/settings.xml").string(); }
};

TEST_F(SettingsTest, TheFileLivesUnderXdgConfigHomeOrElseHomeDotConfig)
{
    {
        // The inner scope ends this override before the HOME cases begin.
        ScopedEnv xdg("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(settings::FilePath(), "/somewhere/config/tolvara/settings.xml");
    }
    ScopedEnv home("HOME", "/home/player");
    // Unset, empty and relative all count as not given, so each falls back to HOME. The cast gives
    // the list one element type, which a bare nullptr would prevent.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"})
    {
        ScopedEnv unset("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(settings::FilePath(), "/home/player/.config/tolvara/settings.xml") << (xdg ? xdg : "unset");
    }
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    // With neither variable there is no place for the file, and the empty path says so.
    EXPECT_EQ(settings::FilePath(), "");
}

TEST_F(SettingsTest, SavedValuesReadBackAndTheFolderIsMade)
{
    // 0.25 and 0.75 are exact in binary, so the values can be compared for equality after the trip
    // through text.
    const settings::Values saved{true, true, 0.25f, 0.75f};
    ASSERT_TRUE(settings::Save(saved, Path()));
    const settings::Values read = settings::Load(Path());
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(read.muted);
    EXPECT_EQ(read.musicVolume, 0.25f);
    EXPECT_EQ(read.effectsVolume, 0.75f);
    EXPECT_FALSE(fs::exists(Path() + "1")) << "the temporary file is gone";

    // Volumes the reader could not take back are written as it would make them usable.
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the volume written and the volume read back. NaN and both infinities turn into
    // 0, 3e38 is limited to 1 and -2 to 0. 1e-45f, the smallest positive float, has to survive the
    // text form unchanged.
    const float cases[][2] = {{std::nanf(""), 0.0f}, {inf, 0.0f},   {-inf, 0.0f},
                              {3e38f, 1.0f},         {-2.0f, 0.0f}, {1e-45f, 1e-45f}};
    for (const auto& [written, read] : cases)
    {
        SCOPED_TRACE(written);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(settings::Save({false, false, written, 0.5f}, Path()));
        EXPECT_EQ(settings::Load(Path()).musicVolume, read);
        EXPECT_EQ(testing::internal::GetCapturedStderr().find("Settings '"), std::string::npos);
    }
}

// Keys are saved by name; one that is not a key name keeps its default and is reported.
TEST_F(SettingsTest, KeyBindingsReadBackByNameAndApply)
{
    settings::Values saved;
    saved.keys[static_cast<size_t>(platform::GameKey::Jump)] = 'W';
    // 0 stands for no key at all, which the file spells as none.
    saved.keys[static_cast<size_t>(platform::GameKey::Attack)] = 0;
    ASSERT_TRUE(settings::Save(saved, Path()));
    const std::string text = m_dir.Read("config/tolvara/settings.xml");
    EXPECT_NE(text.find("<jump key=\"W\""), std::string::npos) << text;
    EXPECT_NE(text.find("<attack key=\"none\""), std::string::npos) << text;
    settings::Values read = settings::Load(Path());
    // The whole table is compared, so the keys that were left alone must read back as their
    // defaults.
    EXPECT_EQ(read.keys, saved.keys);
    settings::Apply(read);
    EXPECT_EQ(platform::BoundKey(platform::GameKey::Jump), 'W');
    // Translation runs from the pressed key to the code the game listens for: W now arrives as the
    // space key.
    EXPECT_EQ(platform::TranslateKey('W'), VK_SPACE);

    m_dir.Write("config/tolvara/settings.xml",
                R"(<Settings><keys><jump key="SPAC"/><pause key="P"/></keys></Settings>)");
    testing::internal::CaptureStderr();
    read = settings::Load(Path());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("jump"), std::string::npos);
    // The unknown name costs only its own entry: jump keeps the space key, and pause in the same
    // file is still read.
    EXPECT_EQ(read.keys[static_cast<size_t>(platform::GameKey::Jump)], VK_SPACE);
    EXPECT_EQ(read.keys[static_cast<size_t>(platform::GameKey::Pause)], 'P');
}

TEST_F(SettingsTest, MissingOrBrokenFilesGiveTheDefaultsWithADiagnostic)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file
        // Says whether something must appear on stderr. A missing file or missing entries are
        // normal and stay silent; broken XML, a wrong root or an unreadable value is reported.
        bool reported;
        bool muted;
        float music;
    };
    // A bad entry does not spoil its neighbours: muted given as yes is reported and stays false,
    // while the music volume of 0.5 beside it is taken. A volume of 7 is a readable number, so it
    // gives 1.0 without a report.
    const Case cases[] = {
        {"missing", nullptr, false, false, 1.0f},
        {"not XML", "<Settings><muted value=", true, false, 1.0f},
        {"another root", "<Other/>", true, false, 1.0f},
        {"one broken value", R"(<Settings><muted value="yes"/><musicVolume value="0.5"/></Settings>)", true,
         false, 0.5f},
        {"volume not a number", R"(<Settings><muted value="true"/><musicVolume value="loud"/></Settings>)",
         true, true, 1.0f},
        {"volume out of range", R"(<Settings><musicVolume value="7"/></Settings>)", false, false, 1.0f},
        {"entries missing", "<Settings/>", false, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before, or the missing case and its successors could read
        // stale text.
        fs::remove_all(m_dir.Root() / "config");
        if (c.text)
            m_dir.Write("config/tolvara/settings.xml", c.text);
        testing::internal::CaptureStderr();
        const settings::Values values = settings::Load(Path());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(!err.empty(), c.reported) << err;
        EXPECT_FALSE(values.fullscreen);
        EXPECT_EQ(values.muted, c.muted);
        EXPECT_EQ(values.musicVolume, c.music);
        EXPECT_EQ(values.effectsVolume, 1.0f);
    }
    // A folder where the file should be.
    fs::remove_all(m_dir.Root() / "config");
    // Creates a directory under the settings file's own name.
    fs::create_directories(Path());
    testing::internal::CaptureStderr();
    settings::Load(Path());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);

    // A huge file (sparse: no disk is used) is refused by its size before anything is read.
    fs::remove_all(m_dir.Root() / "config");
    m_dir.Write("config/tolvara/settings.xml", "<Settings><muted value=\"true\"/>");
    // Grows the file to 1 GiB, far past the 1 MB limit, by extending it with zeros.
    fs::resize_file(Path(), 1ull << 30);
    testing::internal::CaptureStderr();
    // The text at the start of the file says true, so false shows that its content was not used.
    EXPECT_FALSE(settings::Load(Path()).muted);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is larger than 1 MB; using the defaults"),
              std::string::npos);
}

TEST_F(SettingsTest, HeadlessRunsNeitherReadNorWriteTheFile)
{
    // Points the default location into the temporary folder, so FilePath() cannot name the real
    // settings of whoever runs the tests.
    ScopedEnv xdg("XDG_CONFIG_HOME", (m_dir.Root() / "config").c_str());
    // Muted is stored as true, against the default of false, so that reading the file would show
    // in g_muted.
    ASSERT_TRUE(settings::Save({false, true, 1.0f, 1.0f}, settings::FilePath()));
    const std::string before = m_dir.Read("config/tolvara/settings.xml");
    g_headless = true;
    settings::ApplyStored();
    EXPECT_FALSE(g_muted);
    settings::SaveCurrent();
    // The current state is not muted while the file says muted, so a write by SaveCurrent() would
    // change the text.
    EXPECT_EQ(m_dir.Read("config/tolvara/settings.xml"), before);

    // Start-up also clears what a save cut short left beside the file.
    m_dir.Write("config/tolvara/settings.xml1", "<Settings><mu");
    g_headless = false;
    // The same call that did nothing in the headless run now reads the file and clears the
    // leftover.
    settings::ApplyStored();
    EXPECT_TRUE(g_muted);
    EXPECT_FALSE(fs::exists(settings::FilePath() + "1"));
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndNothingElseChanges)
{
    // The settings folder is a file.
    m_dir.Write("config/tolvara", "in the way");
    testing::internal::CaptureStderr();
    // The folder cannot be made because a file already has its name. Save() has to return false,
    // say why, and leave that file as it was.
    EXPECT_FALSE(settings::Save({}, Path()));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(m_dir.Read("config/tolvara"), "in the way");
}
} // namespace
