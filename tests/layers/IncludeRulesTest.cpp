// The include rules are the layer table of docs/DEVELOPING.md: the tree keeps them, and an
// include that breaks them fails naming its file and line.
#include "layers/IncludeRules.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A guide that cannot be opened gives an empty text, which the parser then reports as a missing
// section.
std::string Guide()
{
    std::ifstream in(fs::path(TOLVARA_SOURCE_DIR) / "docs/DEVELOPING.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A source tree of its own in a temporary folder, removed at the end.
class Tree
{
public:
    // The random number keeps test runs that go on at the same time out of each other's folders.
    Tree() : m_root(fs::temp_directory_path() / ("ravelin-layers-" + std::to_string(std::random_device{}())))
    {
    }
    ~Tree() { fs::remove_all(m_root); }
    // A file stream does not create folders, so they are made first. The stream is a temporary and
    // closes at the end of its statement, so the text is on disk before the check reads it.
    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

// Checks the real source tree against the real guide, so it fails when either changes without the
// other. The folders are looked up first, to show that the table covers the main parts of the
// tree.
TEST(IncludeRules, TheTreeKeepsTheLayerTableOfTheGuide)
{
    const layers::LayerTable table = layers::ParseLayerTable(Guide());
    // Has to stop here on an error: without rows, each source file would be reported and hide the
    // cause.
    ASSERT_EQ(table.error, "");
    for (const char* folder :
         {"core", "platform", "entities", "scripts", "scripts/*", "game", "editor", "app"})
        EXPECT_NE(layers::RuleFor(table, folder), nullptr) << folder << " has no row";
    const std::vector<std::string> violations = layers::Violations(table, TOLVARA_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << Joined(violations);
}

struct Planted
{
    const char* file;
    const char* text;
    const char* reported; // the start of the one violation, or null for none
};

// The planted files are judged by the real guide, so a change to its table can change what is
// expected here. Most cases put allowed includes before the forbidden one, which shows that the
// right line is named and the others pass.
TEST(IncludeRules, AnIncludeTheTableDoesNotAllowIsNamedByFileAndLine)
{
    const layers::LayerTable table = layers::ParseLayerTable(Guide());
    ASSERT_EQ(table.error, "");
    const Planted cases[] = {
        {"src/graphics/Sprite.cpp", "#include \"graphics/Sprite.h\"\n#include \"app/WinSys.h\"\n",
         "src/graphics/Sprite.cpp:2: graphics includes app/WinSys.h"},
        {"src/scripts/Script.h", "#pragma once\n\n#include \"scripts/menus/Button.h\"\n",
         "src/scripts/Script.h:3: scripts includes scripts/menus/Button.h"},
        {"src/resources/Sprite.cpp", "#include <vector>\n#include <imgui.h>\n",
         "src/resources/Sprite.cpp:2: resources includes imgui.h"},
        // What only the .cpp files of a folder reach stays out of its headers.
        {"src/entities/Factory.h", "#include \"physics/PhysicsSys.h\"\n",
         "src/entities/Factory.h:1: entities includes physics/PhysicsSys.h (only its .cpp files may)"},
        {"src/entities/Factory.cpp", "#include \"physics/PhysicsSys.h\"\n", nullptr},
        {"src/toys/Toy.cpp", "#include \"core/Vec.h\"\n",
         "src/toys/Toy.cpp:1: its folder is not in the layer table"},
        {"src/scripts/menus/Button.cpp",
         "#include \"scripts/player/PlayerController.h\"\n  #  include \"core/Log.h\"\n", nullptr},
        {"src/editor/Panel.cpp",
         "#include <imgui.h>\n#include \"game/GameScripts.h\"\n#include \"app/Engine.h\"\n",
         "src/editor/Panel.cpp:3: editor includes app/Engine.h"},
    };
    for (const Planted& planted : cases)
    {
        // A new tree for each case keeps the files of earlier cases out of the count.
        Tree tree;
        tree.Write(planted.file, planted.text);
        const std::vector<std::string> violations = layers::Violations(table, tree.Root());
        if (!planted.reported)
        {
            EXPECT_TRUE(violations.empty()) << planted.file << ":\n" << Joined(violations);
            continue;
        }
        // Stops on any other number, since front() on an empty list is undefined.
        ASSERT_EQ(violations.size(), 1u) << planted.file << ":\n" << Joined(violations);
        // Only the beginning is compared, so a case can leave out the reason that follows the
        // path.
        EXPECT_EQ(violations.front().rfind(planted.reported, 0), 0u) << violations.front();
    }
}

// Goes through three guides that must fail, one without the section, one with a table but no rows
// and one that names a folder without a row, and ends with one that must be read.
TEST(IncludeRules, AGuideWhoseTableCannotBeReadIsAnError)
{
    const std::string table =
        "| folder | what | its headers include | its `.cpp` files also reach | outside libraries |\n"
        "|---|---|---|---|---|\n";
    EXPECT_NE(layers::ParseLayerTable("# Guide\n\nno layers here\n").error, "");
    EXPECT_NE(layers::ParseLayerTable("# G\n\n## Layers and include rules\n\n" + table).error, "");
    // A folder named in a cell needs a row of its own, or the rule could never hold.
    EXPECT_NE(layers::ParseLayerTable("# G\n\n## Layers and include rules\n\n" + table +
                                      "| `src/core` | base | `engine` | | |\n")
                  .error,
              "");
    // The second row names `core` while the first one is `src/core`: both mean the same folder, so
    // the reference is found. Empty cells are allowed and simply permit nothing.
    EXPECT_EQ(layers::ParseLayerTable("# G\n\n## Layers and include rules\n\n" + table +
                                      "| `src/core` | base | | | |\n| `src/app` | top | `core` | | `SDL` |\n")
                  .error,
              "");
}
} // namespace
