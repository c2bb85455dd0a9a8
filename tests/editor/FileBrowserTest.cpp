/*
 * Checks FileBrowser::List on a small temporary folder: what it lists, in what order, and for
 * which endings.
 */
#include "editor/FileBrowser.h"
#include "support/TempAssets.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(FileBrowser, ListsFoldersThenTheFilesOfTheExtensionWithoutHiddenEntries)
{
    test::TempAssets assets;
    for (const char* file : {"b.png", "A.PNG", "c.ogg", ".hidden.png", "sub/x.png", ".trash/y.png"})
        assets.Write(std::string("dir/") + file, "x");
    const std::string dir = (assets.Root() / "dir").string();
    // The ending matches in either letter case, folders are listed whatever the ending, and
    // sub/x.png stays out because the listing does not descend.
    EXPECT_EQ(FileBrowser::List(dir, ".png"), (std::vector<std::string>{"sub/", "A.PNG", "b.png"}));
    EXPECT_EQ(FileBrowser::List(dir, ""), (std::vector<std::string>{"sub/", "A.PNG", "b.png", "c.ogg"}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(FileBrowser::List(dir + "/missing", "").empty());
    // Several endings: the sound dialog offers every format the decoder reads.
    EXPECT_EQ(FileBrowser::List(dir, ".ogg;.png"),
              (std::vector<std::string>{"sub/", "A.PNG", "b.png", "c.ogg"}));
    EXPECT_EQ(FileBrowser::List(dir, ".wav;.ogg"), (std::vector<std::string>{"sub/", "c.ogg"}));
}
