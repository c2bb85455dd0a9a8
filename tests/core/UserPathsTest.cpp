/*
 * Checks how a shipped path is turned into the player's own copy and which of the two is then
 * read. One test runs a table through the two path functions, then asks for a readable path before
 * and after a copy exists. The copy's presence on disk is what switches the answer.
 */
#include "core/UserPaths.h"
#include "support/TempAssets.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Shipped paths (below the data folder's Assets/) map to the player's copies; anything else,
// the player's own folder included, stays where it is.
TEST(UserPaths, ShippedPathsMapToThePlayersCopies)
{
    test::TempAssets assets;
    const std::string base = assets.Root().string() + "/";
    const std::string user = assets.UserData().string() + "/";
    // Stops here if the user folder is not the temporary one, since the paths below are built on
    // it.
    ASSERT_EQ(UserDataDir(), user);

    struct Case
    {
        std::string path;
        bool shipped;
        std::string writable;
    };
    // "Assets/" is replaced by the user folder after ".." is resolved: Data/../Configurations
    // becomes Configurations. Assets/../Other leaves the folder, so it is not shipped and comes
    // back exactly as written.
    const Case cases[] = {
        {base + "Assets/Data/Levels/A.xml", true, user + "Data/Levels/A.xml"},
        {"Assets/Data/Levels/A.xml", true, user + "Data/Levels/A.xml"}, // from the working directory
        {base + "Assets/Data/../Configurations/Tags.xml", true, user + "Configurations/Tags.xml"},
        {user + "Data/Levels/A.xml", false, user + "Data/Levels/A.xml"},
        {base + "Other/A.xml", false, base + "Other/A.xml"},
        {base + "Assets/../Other/A.xml", false, base + "Assets/../Other/A.xml"},
        {"/elsewhere/Assets/A.xml", false, "/elsewhere/Assets/A.xml"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsShippedPath(base, c.path), c.shipped) << c.path;
        EXPECT_EQ(WritablePathFor(base, c.path), c.writable) << c.path;
    }

    // Without a copy, the shipped file is the one to read.
    EXPECT_EQ(PreferUserCopy(base, "Assets/Data/Levels/A.xml"), base + "Assets/Data/Levels/A.xml");
    EXPECT_EQ(ReadablePathFor(base, base + "Assets/Data/Levels/A.xml"), base + "Assets/Data/Levels/A.xml");
    assets.Write("user/data/tolvara/Data/Levels/A.xml", "<scene/>");
    EXPECT_EQ(PreferUserCopy(base, "Assets/Data/Levels/A.xml"), user + "Data/Levels/A.xml");
    EXPECT_EQ(ReadablePathFor(base, base + "Assets/Data/Levels/A.xml"), user + "Data/Levels/A.xml");
}
} // namespace
