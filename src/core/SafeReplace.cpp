#include "core/SafeReplace.h"

#include "core/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

thread_local std::string t_lastSaveFailure;

// A file size limit must make the write fail (and the save say so), not kill the
// program half way through with a partial temporary file left behind.
void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

// The file a save to `path` replaces: a symbolic link's target (followed to its end,
// relative links from the link's folder), so that the link stays a link.
std::string ReplacedFile(const std::string& path)
{
    std::error_code error;
    fs::path file = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(file, error)); ++hops)
    {
        const fs::path target = fs::read_symlink(file, error);
        if (error)
            break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file.string();
}

// Writes every byte and flushes it to disk with the given mode (and owner, where the
// system permits); false on any failure (disk full, file size limit, a directory in the
// way, ...). `created` tells whether a file now exists that this call opened.
bool WriteWholeFile(const std::string& path, const std::string& bytes, const struct stat* old, bool& created)
{
    created = false;
    // A fresh file of our own: never one that a link or another program put at this name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        return false;
    created = true;
    bool ok = true;
    if (old)
    {
        // Keeping another user's ownership needs privileges; without them the owner is
        // the saver, and the mode is still kept.
        [[maybe_unused]] const bool ownerKept = ::fchown(fd, old->st_uid, old->st_gid) == 0;
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    size_t written = 0;
    while (ok && written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    errno = savedErrno;
    return closed && ok;
}

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// Makes the rename itself durable: without it a power cut can bring the old name back.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

std::string WithXmlExtension(const std::string& path)
{
    if (path.find(".xml") != std::string::npos)
        return path;
    return path + ".xml";
}

const std::string& LastSaveFailure()
{
    return t_lastSaveFailure;
}

void ForgetLastSaveFailure()
{
    t_lastSaveFailure.clear();
}

std::string SaveTemporaryOf(const std::string& path)
{
    return path + "1"; // the temporary name the replace protocol uses
}

bool IsSaveTemporaryName(const std::string& fileName)
{
    constexpr std::string_view kEnding = ".xml1";
    return fileName.size() > kEnding.size() && fileName.ends_with(kEnding);
}

void RemoveStaleSaveTemporary(const std::string& path)
{
    const std::string temporary = SaveTemporaryOf(ReplacedFile(path));
    struct stat found
    {
    };
    if (::lstat(temporary.c_str(), &found) == 0 && !S_ISDIR(found.st_mode))
        ::unlink(temporary.c_str());
}

bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path, std::string* failure)
{
    IgnoreFileSizeSignal();
    t_lastSaveFailure.clear();
    const auto fail = [failure](const std::string& sentence)
    {
        LogError(sentence);
        t_lastSaveFailure = sentence;
        if (failure)
            *failure = sentence;
        return false;
    };
    const std::string target = ReplacedFile(path);
    struct stat old
    {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // rename() would put a regular file in the place of a device, a FIFO or whatever a
    // link points at; only regular files are ever replaced.
    if (exists && !S_ISREG(old.st_mode))
        return fail("File [" + target + "] is not a regular file (" + KindOf(old.st_mode) +
                    "); it was not replaced.");
    if (exists && (old.st_mode & kWriteBits) == 0)
        return fail("File [" + target + "] is read-only; it was not replaced.");
    std::ostringstream text;
    document.save(text);
    const std::string temporary = SaveTemporaryOf(target);
    RemoveStaleSaveTemporary(target);
    bool created = false;
    if (!WriteWholeFile(temporary, text.str(), exists ? &old : nullptr, created))
    {
        const std::string reason = std::strerror(errno);
        if (created)
            std::remove(temporary.c_str());
        return fail("File unable to be written to [" + temporary + "] (" + reason + "); [" + target +
                    "] left unchanged.");
    }
    // rename() replaces the old file atomically: at every moment `target` holds either the
    // old content or the new.
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("File unable to be renamed from [" + temporary + "] to [" + target + "] (" +
                    std::strerror(errno) + "); [" + target + "] left unchanged.");
    SyncFolderOf(target);
    Log("saved successfully");
    return true;
}
