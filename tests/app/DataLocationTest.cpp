/*
 * Builds a temporary tree with several data folders and checks which one FindDataFolder() picks,
 * then what NoDataMessage() says when it finds none. A candidate set holds, in order, the --data
 * folder, the working directory, the TOLVARA_DATA folder and the executable's folder. The search
 * result carries both the folder found and the list of folders tried, and that list is what the
 * message is made from.
 */
#include "app/DataLocation.h"
#include "support/TempAssets.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Candidates are tried in order and only a folder holding the engine configuration counts;
// --data, when given, is the only one.
TEST(DataLocation, FirstFolderHoldingTheDataWinsAndDataNamesItOutright)
{
    test::TempAssets assets; // its root holds Assets/
    const std::string root = assets.Root().string();
    assets.Write("elsewhere/Assets/Configurations/EngineConfig.xml", "<EngineConfig/>");
    assets.Write("prefix/share/tolvara/Assets/Configurations/EngineConfig.xml", "<EngineConfig/>");
    const std::string elsewhere = root + "/elsewhere";
    const std::string installed = root + "/prefix/share/tolvara/";
    // The prefix folder has no Assets of its own, only share/tolvara below it does, so it serves
    // as a candidate that is tried and rejected.
    const std::string empty = root + "/prefix";
    const std::string bin = root + "/prefix/bin";

    struct Case
    {
        const char* what;
        DataCandidates candidates;
        std::string found;
        // Counts the folders looked into, the successful one included. With an empty working
        // directory, no variable and bin given, that is prefix and then prefix/share/tolvara, so
        // 2.
        size_t tried;
    };
    const Case cases[] = {
        {"working directory first", {"", root, elsewhere, bin}, root + "/", 1},
        {"then TOLVARA_DATA", {"", empty, elsewhere, bin}, elsewhere + "/", 2},
        {"then beside the executable", {"", empty, "", bin}, installed, 2},
        {"an unset variable is not tried", {"", empty, "", ""}, "", 1},
        {"--data only", {elsewhere, root, root, bin}, elsewhere + "/", 1},
        {"--data naming nothing", {empty, root, root, bin}, "", 1},
    };
    for (const Case& c : cases)
    {
        const DataSearch search = FindDataFolder(c.candidates);
        EXPECT_EQ(search.found, c.found) << c.what;
        EXPECT_EQ(search.tried.size(), c.tried) << c.what;
    }
}

TEST(DataLocation, TheMessageListsEveryFolderTried)
{
    // The executable's folder is not listed as given: /nowhere/bin leads to
    // /nowhere/share/tolvara, which is the name the message has to show.
    const DataSearch search = FindDataFolder({"", "/nowhere/a", "/nowhere/b", "/nowhere/bin"});
    ASSERT_TRUE(search.found.empty());
    const std::string message = NoDataMessage(search);
    for (const char* folder : {"/nowhere/a", "/nowhere/b", "/nowhere/share/tolvara"})
        EXPECT_NE(message.find(folder), std::string::npos) << message;
    EXPECT_NE(message.find("--data"), std::string::npos);
    EXPECT_NE(message.find("TOLVARA_DATA"), std::string::npos);
}
} // namespace
