#include "engine/SafeReplace.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace
{
// Writes every byte and flushes it to disk; false on any failure (disk full, file
// size limit, a directory in the way, ...). `created` tells whether a file now exists
// that this call opened.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool& created)
{
    created = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    created = true;
    size_t written = 0;
    bool ok = true;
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
    return ::close(fd) == 0 && ok;
}
} // namespace

std::string WithXmlExtension(const std::string& path)
{
    if (path.find(".xml") != std::string::npos)
        return path;
    return path + ".xml";
}

bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path)
{
    std::ostringstream text;
    document.save(text);
    const std::string temporary = path + "1"; // the temporary name the replace protocol uses
    bool created = false;
    if (!WriteWholeFile(temporary, text.str(), created))
    {
        const std::string reason = std::strerror(errno);
        if (created)
            std::remove(temporary.c_str());
        LogError("File unable to be written to [" + temporary + "] (" + reason + "); [" + path +
                 "] left unchanged.");
        return false;
    }
    // rename() replaces the old file atomically: at every moment `path` holds either the
    // old content or the new.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        Log("File unable to be renamed from [" + temporary + "] to [" + path + "]");
        return false;
    }
    Log("saved successfully");
    return true;
}
