/*
 * Checks saving an XML document over an existing file by way of a temporary, named like the target
 * with a "1" after it. The fixture gives each test a fresh folder with an old file and a document
 * too large for the small size limit used below. The tests then put something in the way (a
 * folder, a size limit, a mode, a link, a stale temporary) and look at three things: what the call
 * returned, what the target holds, and whether a temporary was left. A save that fails must leave
 * the old content as it was. The last two tests cover the naming rules for the extension and the
 * temporary.
 */
#include "core/SafeReplace.h"
#include "support/TempAssets.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class SafeReplaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_assets = std::make_unique<test::TempAssets>();
        m_assets->Write("level.xml", "old content");
        m_path = (m_assets->Root() / "level.xml").string();
        // The 4096 characters make the document longer than the 1024-byte limit set in the
        // failing-write test, so that the write there breaks off part way; their count also shows
        // that a saved file is complete.
        m_document.append_child("scene")
            .append_child("entity_name")
            .append_attribute("name")
            .set_value(std::string(4096, 'x').c_str());
    }

    std::unique_ptr<test::TempAssets> m_assets;
    // A string rather than a path, because the temporary's name is made by adding "1" to it.
    std::string m_path;
    pugi::xml_document m_document;
};

TEST_F(SafeReplaceTest, ReplacesTheOldFileAndLeavesNoTemporaryBehind)
{
    ASSERT_TRUE(SaveDocumentReplacing(m_document, m_path));
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_file(m_path.c_str()));
    EXPECT_EQ(std::string(reread.child("scene").child("entity_name").attribute("name").value()).size(),
              4096u);
    EXPECT_FALSE(fs::exists(m_path + "1"));

    // A target that does not exist yet is no error: the same call creates it.
    const std::string fresh = (m_assets->Root() / "new.xml").string();
    EXPECT_TRUE(SaveDocumentReplacing(m_document, fresh));
    EXPECT_TRUE(fs::exists(fresh));
}

TEST_F(SafeReplaceTest, TemporaryThatCannotBeCreatedLeavesTheOldFile)
{
    fs::create_directory(m_path + "1"); // something in the way of the temporary file
    EXPECT_FALSE(SaveDocumentReplacing(m_document, m_path));
    EXPECT_EQ(m_assets->Read("level.xml"), "old content");
    EXPECT_TRUE(fs::is_directory(m_path + "1")) << "not ours to remove";
}

TEST_F(SafeReplaceTest, WriteFailingHalfwayLeavesTheOldFileAndRemovesThePartialTemporary)
{
    // A file size limit makes the write fail part way, as a full disk would; the signal
    // it raises must not end the program (the save ignores it).
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Lowers the soft limit alone; the hard limit stays, so an unprivileged process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = SaveDocumentReplacing(m_document, m_path);
    // Put back before the checks, as the limit holds for the whole process and would cut short
    // other files it writes.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(m_assets->Read("level.xml"), "old content");
    EXPECT_FALSE(fs::exists(m_path + "1"));
}

TEST_F(SafeReplaceTest, TheReplacedFileKeepsItsModeAndALinkStaysALink)
{
    // The new content arrives in another file that takes the old one's place, so the mode has to
    // be carried over to it; otherwise a private file could become readable to others.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SaveDocumentReplacing(m_document, m_path));
    EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directory(m_assets->Root() / "real");
    m_assets->Write("real/target.xml", "old target");
    const fs::path link = m_assets->Root() / "link.xml";
    // The link is relative and so resolves from its own folder. The save must follow it and
    // replace the target; replacing the link's own name would turn it into a plain file and leave
    // the target old.
    fs::create_symlink("real/target.xml", link);
    ASSERT_TRUE(SaveDocumentReplacing(m_document, link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(m_assets->Read("real/target.xml").find("<scene>"), std::string::npos);
    // No temporary may stay beside the target or beside the link.
    EXPECT_FALSE(fs::exists(m_assets->Root() / "real/target.xml1"));
    EXPECT_FALSE(fs::exists(m_assets->Root() / "link.xml1"));
}

TEST_F(SafeReplaceTest, AReadOnlyFileIsNotReplaced)
{
    // Renaming over a file needs write permission on the folder, not on the file, so the system
    // would not stop the replacement; the save has to look at the mode itself.
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveDocumentReplacing(m_document, m_path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
    EXPECT_EQ(m_assets->Read("level.xml"), "old content");
    EXPECT_FALSE(fs::exists(m_path + "1"));
}

// Each kind of thing that is not a regular file, reached directly and through a link: the
// save refuses it, says why, and writes nothing (no temporary either).
TEST_F(SafeReplaceTest, ATargetThatIsNotARegularFileIsRefusedAndNothingIsWritten)
{
    const fs::path root = m_assets->Root();
    fs::create_directories(root / "folder/inside");
    // Opening a FIFO for writing normally waits until a reader comes, so the save has to find out
    // the kind before it opens the target.
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);
    // A device node of our own, with the numbers of the null device: harmless if written.
    const bool haveDevice = ::mknod((root / "device").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    struct Case
    {
        const char* name;
        // The wording the failure message has to give in brackets for this kind.
        const char* kind;
    };
    std::vector<Case> cases = {{"folder", "a folder"}, {"fifo", "a FIFO"}};
    // Making a device node usually takes privileges; without them the other kinds are still tested
    // and the skip is reported at the end.
    if (haveDevice)
        cases.push_back({"device", "a device"});
    for (const Case& c : cases)
    {
        const std::string link = std::string(c.name) + "-link.xml";
        fs::create_symlink(c.name, root / link);
        for (const std::string& name : {std::string(c.name), link})
        {
            SCOPED_TRACE(name);
            // status() follows links, so for the link this is the type of the thing behind it.
            const fs::file_type before = fs::status(root / name).type();
            std::string failure;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(SaveDocumentReplacing(m_document, (root / name).string(), &failure));
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_NE(failure.find(std::string("is not a regular file (") + c.kind + ")"), std::string::npos)
                << failure;
            EXPECT_NE(said.find(failure), std::string::npos);
            // The same text must reach the caller's string, standard error and LastSaveFailure().
            EXPECT_EQ(LastSaveFailure(), failure);
            EXPECT_EQ(fs::status(root / name).type(), before);
            // symlink_status() does not follow links, so even a dangling link under the
            // temporary's name would be noticed.
            EXPECT_FALSE(fs::exists(fs::symlink_status(root / (std::string(c.name) + "1"))));
        }
        // The refusal must not have replaced the link either.
        EXPECT_TRUE(fs::is_symlink(root / link));
    }
    EXPECT_TRUE(fs::is_directory(root / "folder/inside"));
    if (!haveDevice)
        GTEST_SKIP() << "no permission to make a device node; the folder and FIFO cases ran";
}

TEST_F(SafeReplaceTest, AStaleTemporaryIsReplacedByAFreshOneAndNeverWrittenThrough)
{
    // What a save killed half way leaves, and a link someone put in the temporary's place:
    // neither is written into, and the save still succeeds.
    m_assets->Write("level.xml1", "<scene><partial");
    // The file behind the planted link: opening the temporary's name without removing the link
    // first would overwrite this one.
    m_assets->Write("elsewhere.xml", "not to be touched");
    m_assets->Write("other.xml", "old other");
    fs::create_symlink("elsewhere.xml", m_assets->Root() / "other.xml1");
    ASSERT_TRUE(SaveDocumentReplacing(m_document, m_path));
    ASSERT_TRUE(SaveDocumentReplacing(m_document, (m_assets->Root() / "other.xml").string()));
    EXPECT_TRUE(LastSaveFailure().empty());
    EXPECT_EQ(m_assets->Read("elsewhere.xml"), "not to be touched");
    EXPECT_NE(m_assets->Read("other.xml").find("<scene>"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_assets->Root() / "other.xml1")));
    EXPECT_FALSE(fs::exists(m_path + "1"));

    m_assets->Write("level.xml1", "<scene><partial");
    // Clears the leftover without saving; the level itself, written by the save above, stays
    // complete.
    RemoveStaleSaveTemporary(m_path);
    EXPECT_FALSE(fs::exists(m_path + "1"));
    EXPECT_EQ(m_assets->Read("level.xml").find("<partial"), std::string::npos);
}

// The search for ".xml" is case-sensitive and takes it at any place: "one.xml.bak" is left alone,
// while "one.XML" gets a second extension.
TEST(XmlExtension, AppendedOnlyWhenAbsentAnywhere)
{
    EXPECT_EQ(WithXmlExtension("Levels/one"), "Levels/one.xml");
    EXPECT_EQ(WithXmlExtension("one.xml"), "one.xml");
    EXPECT_EQ(WithXmlExtension("one.xml.bak"), "one.xml.bak");
    EXPECT_EQ(WithXmlExtension("one.XML"), "one.XML.xml");
}

TEST(XmlExtension, OnlyASaveTemporaryNameCountsAsOne)
{
    EXPECT_TRUE(IsSaveTemporaryName(SaveTemporaryOf("Gold_Level1.xml")));
    // The name must end in ".xml1" and have something before it: "a.xml12" goes on after the
    // ending, and a bare ".xml1" has no file name in front.
    for (const char* name : {"Gold_Level1.xml", "Level1", ".xml1x", "a.xml12", ".xml1"})
        EXPECT_FALSE(IsSaveTemporaryName(name)) << name;
}
} // namespace
