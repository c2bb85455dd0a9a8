/*
 * Splits file names into stem and extension, compares two files, and copies a file without
 * replacing a different one. The name functions work on text alone and never touch the disk. The
 * file system calls take error codes, so a missing or unreadable file ends in false or Failed
 * instead of an exception. A copy checks the source, then any existing destination, and only then
 * writes.
 */
#include "resources/ResourceFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

std::string FileNameOf(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string StemOf(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string ExtensionOf(const std::string& fileName)
{
    // The stem is a prefix of the name: "a.b.png" has the stem "a.b", which leaves ".png".
    return fileName.substr(StemOf(fileName).size());
}

bool IsPlainFileName(const std::string& fileName)
{
    // The length 3 keeps the NUL in the set; without it the string would end before it.
    return !fileName.empty() && !fileName.starts_with('.') &&
           fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace
{
bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // A failed size query gives the largest value: one failure makes the sizes differ, two leave
    // the error set.
    if (fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    if (!first || !second)
        return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}
} // namespace

bool SameContents(const std::string& a, const std::string& b)
{
    std::error_code status;
    return fs::equivalent(a, b, status) || SameBytes(a, b);
}

CopyOutcome CopyWithoutOverwrite(const std::string& source, const std::string& destination,
                                 std::string& error)
{
    std::error_code status;
    if (!fs::is_regular_file(source, status))
    {
        error = "[" + source + "] is not a readable file";
        return CopyOutcome::Failed;
    }
    if (fs::exists(destination, status))
    {
        if (SameContents(source, destination))
            return CopyOutcome::AlreadyThere;
        error = "a different file already exists at [" + destination + "]";
        return CopyOutcome::Failed;
    }
    std::error_code copyError;
    // With no options set, a destination that appeared since the check above is refused, not
    // overwritten.
    if (!fs::copy_file(source, destination, fs::copy_options::none, copyError))
    {
        error = "[" + source + "] could not be copied to [" + destination + "]: " + copyError.message();
        // The destination did not exist before: unless someone else made it meanwhile,
        // anything there now is our partial copy.
        if (copyError != std::errc::file_exists)
            fs::remove(destination, status);
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}
