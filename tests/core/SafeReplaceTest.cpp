#include "core/SafeReplace.h"
#include "support/TempAssets.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <sys/resource.h>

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
        m_document.append_child("scene")
            .append_child("entity_name")
            .append_attribute("name")
            .set_value(std::string(4096, 'x').c_str());
    }

    std::unique_ptr<test::TempAssets> m_assets;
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
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = SaveDocumentReplacing(m_document, m_path);
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(m_assets->Read("level.xml"), "old content");
    EXPECT_FALSE(fs::exists(m_path + "1"));
}

TEST_F(SafeReplaceTest, TheReplacedFileKeepsItsModeAndALinkStaysALink)
{
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SaveDocumentReplacing(m_document, m_path));
    EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directory(m_assets->Root() / "real");
    m_assets->Write("real/target.xml", "old target");
    const fs::path link = m_assets->Root() / "link.xml";
    fs::create_symlink("real/target.xml", link);
    ASSERT_TRUE(SaveDocumentReplacing(m_document, link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(m_assets->Read("real/target.xml").find("<scene>"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_assets->Root() / "real/target.xml1"));
    EXPECT_FALSE(fs::exists(m_assets->Root() / "link.xml1"));
}

TEST_F(SafeReplaceTest, AReadOnlyFileIsNotReplaced)
{
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveDocumentReplacing(m_document, m_path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
    EXPECT_EQ(m_assets->Read("level.xml"), "old content");
    EXPECT_FALSE(fs::exists(m_path + "1"));
}

TEST_F(SafeReplaceTest, RenameFailureKeepsTheNewContentInTheTemporaryFile)
{
    const std::string directory = (m_assets->Root() / "occupied").string();
    fs::create_directories(directory + "/inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveDocumentReplacing(m_document, directory));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unable to be renamed"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(directory + "/inside"));
    pugi::xml_document temporary;
    EXPECT_TRUE(temporary.load_file((directory + "1").c_str()));
}

TEST(XmlExtension, AppendedOnlyWhenAbsentAnywhere)
{
    EXPECT_EQ(WithXmlExtension("Levels/one"), "Levels/one.xml");
    EXPECT_EQ(WithXmlExtension("one.xml"), "one.xml");
    EXPECT_EQ(WithXmlExtension("one.xml.bak"), "one.xml.bak");
    EXPECT_EQ(WithXmlExtension("one.XML"), "one.XML.xml");
}
} // namespace
