// The safe save against whatever stands at its target and at its temporary file's name.
// The first bytes choose them: what the target is (nothing, a file, a read-only file, a
// folder, a FIFO, a dangling link, a loop of links), how many links lead to it, and what is
// in the temporary's place (nothing, a stale file, a folder, a link to a bystander file, a
// FIFO, a dangling link); the rest is the document's text. What must hold: only a missing
// or writable regular file is ever replaced, a refused save changes nothing, a save that
// succeeds leaves exactly the document and no temporary, the links stay links, and the
// bystander is never written.
#include "core/SafeReplace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

enum Target : uint8_t
{
    kAbsent,
    kFile,
    kReadOnlyFile,
    kFolder,
    kFifo,
    kDanglingLink,
    kLinkLoop,
    kTargetKinds
};

enum TemporarySlot : uint8_t
{
    kNoTemporary,
    kStaleFile,
    kFolderInTheWay,
    kLinkToBystander,
    kFifoInTheWay,
    kDanglingTemporary,
    kSlotKinds
};

const char* const kOld = "old content";
const char* const kBystanderText = "not to be written";

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_safe_replace: %s\n", what);
    std::abort();
}

// One folder for the whole run, emptied before each input: the save touches nothing else.
const fs::path& Folder()
{
    // Never destroyed, so that it is still there when the process removes it at exit.
    static const fs::path* const folder = []
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/safe_replace.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Fail("no temporary folder");
        std::atexit(
            []
            {
                std::error_code error;
                fs::remove_all(Folder(), error);
            });
        return new fs::path(pattern);
    }();
    return *folder;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Makes `kind` at `path`; for the loop, `path` and a second link point at each other.
void Make(Target kind, const fs::path& path)
{
    switch (kind)
    {
    case kFile:
        WriteFile(path, kOld);
        break;
    case kReadOnlyFile:
        WriteFile(path, kOld);
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
    case kFolder:
        fs::create_directories(path / "inside");
        break;
    case kFifo:
        ::mkfifo(path.c_str(), 0644);
        break;
    case kDanglingLink:
        fs::create_symlink("nowhere/at/all.xml", path);
        break;
    case kLinkLoop:
        fs::create_symlink(path.filename().string() + "-back", path);
        fs::create_symlink(path.filename(), path.string() + "-back");
        break;
    default:
        break;
    }
}

void MakeSlot(TemporarySlot kind, const fs::path& path, const fs::path& bystander)
{
    switch (kind)
    {
    case kStaleFile:
        WriteFile(path, "<scene><partial");
        break;
    case kFolderInTheWay:
        fs::create_directories(path / "inside");
        break;
    case kLinkToBystander:
        fs::create_symlink(bystander, path);
        break;
    case kFifoInTheWay:
        ::mkfifo(path.c_str(), 0644);
        break;
    case kDanglingTemporary:
        fs::create_symlink("gone.xml", path);
        break;
    default:
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const auto target = static_cast<Target>(data[0] % kTargetKinds);
    const int links = data[1] % 4;
    const bool absoluteLinks = data[1] & 0x10;
    const auto slot = static_cast<TemporarySlot>(data[2] % kSlotKinds);
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

    const fs::path& folder = Folder();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path(), error);
    const fs::path bystander = folder / "bystander.xml";
    WriteFile(bystander, kBystanderText);
    const fs::path final = folder / "level.xml";
    Make(target, final);
    // The save is asked for at the end of a chain of links leading to `final`.
    fs::path asked = final;
    for (int i = 0; i < links; ++i)
    {
        const fs::path link = folder / ("link" + std::to_string(i) + ".xml");
        fs::create_symlink(absoluteLinks ? asked : asked.filename(), link);
        asked = link;
    }
    // Dangling and looping links are where the chain really ends.
    const bool linkEnd = target == kDanglingLink || target == kLinkLoop;
    const fs::path temporary = linkEnd ? fs::path() : fs::path(SaveTemporaryOf(final.string()));
    if (!linkEnd)
        MakeSlot(slot, temporary, bystander);
    const fs::file_type slotBefore = linkEnd ? fs::file_type::none : fs::symlink_status(temporary).type();

    pugi::xml_document document;
    pugi::xml_node root = document.append_child("scene");
    root.append_attribute("name").set_value(text.c_str());
    root.append_child(pugi::node_pcdata).set_value(text.c_str());
    std::ostringstream expected;
    document.save(expected);

    const bool saved = SaveDocumentReplacing(document, asked.string());

    if (Read(bystander) != kBystanderText)
        Fail("the bystander behind a link in the temporary's place was written");
    if (saved != LastSaveFailure().empty())
        Fail("the failure reason does not match the result");
    for (int i = 0; i < links; ++i)
        if (!fs::is_symlink(folder / ("link" + std::to_string(i) + ".xml")))
            Fail("a link on the way was replaced");
    const bool replaceable = target == kAbsent || target == kFile;
    if (!linkEnd && replaceable != saved && slot != kFolderInTheWay)
        Fail(saved ? "something that is not a writable file was replaced" : "a plain save failed");
    if (!linkEnd && slot == kFolderInTheWay && saved)
        Fail("saved with a folder in the temporary's place");
    if (saved)
    {
        if (Read(asked) != expected.str())
            Fail("the saved file does not hold the document");
        if (!linkEnd && fs::exists(fs::symlink_status(temporary)))
            Fail("a temporary was left behind");
        return 0;
    }
    switch (target)
    {
    case kFile:
    case kReadOnlyFile:
        if (Read(final) != kOld || !fs::is_regular_file(fs::symlink_status(final)))
            Fail("a failed save changed the old file");
        break;
    case kFolder:
        if (!fs::is_directory(final / "inside"))
            Fail("a folder target was changed");
        break;
    case kFifo:
        if (!fs::is_fifo(fs::symlink_status(final)))
            Fail("a FIFO target was changed");
        break;
    default:
        break;
    }
    // A refused save writes nothing, not even a temporary.
    if (!linkEnd && fs::symlink_status(temporary).type() != slotBefore &&
        slotBefore != fs::file_type::not_found)
        Fail("a refused save changed what stood at the temporary's name");
    if (!linkEnd && slotBefore == fs::file_type::not_found && fs::exists(fs::symlink_status(temporary)))
        Fail("a refused save left a temporary");
    return 0;
}
