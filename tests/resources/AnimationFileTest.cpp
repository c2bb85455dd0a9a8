/*
 * Round-trips animation XML between text, the frame reader and the writer, using one Anim.xml in a
 * temporary directory. The fixture's helper writes a text to that file and reads it back, so a
 * test states its input as a string and gets the frames. The writer tests go the other way: they
 * save an animation, then inspect the document with pugixml. Engine state is reset before and
 * after each test.
 */
#include "resources/AnimationFile.h"

#include "core/Serializer.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace
{
class AnimationFileTest : public ::testing::Test
{
protected:
    void SetUp() override { test::ResetEngineState(); }
    void TearDown() override { test::ResetEngineState(); }

    // Overwrites the same Anim.xml on each call and drops the reader's bool result, so callers
    // judge by the frames and, if they pass a pointer, the sheet name.
    std::vector<AnimationFrame> Read(const std::string& text, std::string* sheet = nullptr)
    {
        m_assets.Write("Anim.xml", text);
        std::string sheetName;
        std::vector<AnimationFrame> frames;
        ReadAnimationFile(Path(), sheetName, frames);
        if (sheet)
            *sheet = sheetName;
        return frames;
    }
    std::string Path() const { return (m_assets.Root() / "Anim.xml").string(); }

    test::TempAssets m_assets;
};

TEST_F(AnimationFileTest, FramesRunFromSprite0ToTheEndWhateverTheirNames)
{
    std::string sheet;
    // sprite5 stands before sprite0 and is dropped. From sprite0 on, element names no longer
    // matter: other and sprite7 become frames 1 and 2, the XML comment none.
    const std::vector<AnimationFrame> frames = Read(R"(<Animation animName="A" sheetName="Sheet">
        <sprite5 u="9" v="9" uMax="9" vMax="9"/>
        <sprite0 u="0" v="1" uMax="3" vMax="2"/>
        <!-- a comment is not a frame -->
        <other u="1" v="1" uMax="3" vMax="2"/>
        <sprite7 u="2" v="0" uMax="3" vMax="2"/></Animation>)",
                                                    &sheet);
    EXPECT_EQ(sheet, "Sheet");
    EXPECT_EQ(frames, (std::vector<AnimationFrame>{{0, 1, 3, 2}, {1, 1, 3, 2}, {2, 0, 3, 2}}));
}

TEST_F(AnimationFileTest, FrameValuesReadAsUnsignedWithTheirConventions)
{
    struct Case
    {
        const char* value;
        uint32_t expected;
    };
    // Negative numbers clamp to 0, too large ones to 4294967295, and text after the digits is
    // ignored, so 7px gives 7. Text without a number gives 0.
    const Case cases[] = {{"-3", 0},
                          {"0x10", 16},
                          {"", 0},
                          {"  12", 12},
                          {"+5", 5},
                          {"7px", 7},
                          {"99999999999", 4294967295u},
                          {"4294967295", 4294967295u},
                          {"banana", 0}};
    for (const Case& c : cases)
    {
        const std::vector<AnimationFrame> frames =
            Read(std::string("<Animation><sprite0 u=\"") + c.value + "\" vMax=\"1\"/></Animation>");
        ASSERT_EQ(frames.size(), 1u) << c.value;
        EXPECT_EQ(frames[0].u, c.expected) << "'" << c.value << "'";
        EXPECT_EQ(frames[0].v, 0u) << "missing attribute";
        EXPECT_EQ(frames[0].vMax, 1u);
    }
}

TEST_F(AnimationFileTest, FilesWithoutFramesReadEmpty)
{
    // No sprite0, a wrong root, a cut-off document, an empty file, and a literal whose embedded
    // NUL ends the string after two bytes.
    const char* documents[] = {"<Animation sheetName='S'><frame u='1'/></Animation>",
                               "<Other><sprite0 u='1'/></Other>", "<Animation><sprite0", "", "\xff\xfe\x00"};
    for (const char* text : documents)
        EXPECT_TRUE(Read(text).empty()) << text;
    // Both outputs start filled, so finding them empty proves that a failed read clears them.
    std::string sheetName = "stale";
    std::vector<AnimationFrame> frames{{1, 1, 1, 1}};
    EXPECT_FALSE(ReadAnimationFile((m_assets.Root() / "Missing.xml").string(), sheetName, frames));
    EXPECT_TRUE(sheetName.empty());
    EXPECT_TRUE(frames.empty());
}

TEST_F(AnimationFileTest, AMillionFramesKeepTheFirstOnesOnly)
{
    std::string text = "<Animation sheetName='Sheet'>";
    // Each u equals its index, so the last frame's u tells whether the first frames were kept.
    for (int i = 0; i < 1000000; ++i)
        text += "<sprite" + std::to_string(i) + " u='" + std::to_string(i) + "' v='1' uMax='2' vMax='3'/>";
    std::string sheet;
    const std::vector<AnimationFrame> frames = Read(text + "</Animation>", &sheet);
    EXPECT_EQ(sheet, "Sheet");
    ASSERT_EQ(frames.size(), kMaxAnimationFrames);
    EXPECT_EQ(frames.front(), (AnimationFrame{0, 1, 2, 3}));
    EXPECT_EQ(frames.back().u, kMaxAnimationFrames - 1);
}

TEST_F(AnimationFileTest, WriterProducesTheFormatTheReaderReads)
{
    ASSERT_TRUE(SaveAnimation({"Run", "Hero", {{1, 2, 3, 4}, {5, 6, 7, 8}}, 2}, Path()));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(Path().c_str()));
    const pugi::xml_node root = document.child("Animation");
    EXPECT_STREQ(root.first_attribute().name(), "animName");
    EXPECT_STREQ(root.first_attribute().value(), "Run");
    EXPECT_STREQ(root.first_attribute().next_attribute().name(), "sheetName");
    // The writer numbers frames from 0, so sprite1 is the second one.
    const pugi::xml_node second = root.child("sprite1");
    std::string attributes;
    for (const pugi::xml_attribute attribute : second.attributes())
        attributes += std::string(attribute.name()) + "=" + attribute.value() + " ";
    // Joining the attributes into one string checks their order as well as their values.
    EXPECT_EQ(attributes, "u=5 v=6 uMax=7 vMax=8 ");

    // Saved over the first file: an animation without frames still gets its root element, with no
    // children.
    ASSERT_TRUE(SaveAnimation({"Empty", "Hero", {}, 0}, Path()));
    ASSERT_TRUE(document.load_file(Path().c_str()));
    EXPECT_TRUE(document.child("Animation").first_child().empty());
    EXPECT_TRUE(Read(m_assets.Read("Anim.xml")).empty());
}

TEST_F(AnimationFileTest, FailedSaveLeavesTheOldFile)
{
    m_assets.Write("Anim.xml", "<Animation sheetName='Old'/>");
    // A directory where the temporary file must go makes the write fail.
    std::filesystem::create_directory(m_assets.Root() / "Anim.xml1");
    EXPECT_FALSE(SaveAnimation({"New", "New", {{1, 1, 1, 1}}, 1}, Path()));
    EXPECT_EQ(m_assets.Read("Anim.xml"), "<Animation sheetName='Old'/>");
}
} // namespace
