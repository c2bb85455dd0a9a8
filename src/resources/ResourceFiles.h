#pragma once

#include <string>

// File-system helpers of the resource manager's copies and imports.

// The part of `path` after its last '/' or '\'.
std::string FileNameOf(const std::string& path);

// The file name without its last extension ("Main Menu.xml" -> "Main Menu"); a name
// that starts with its only dot (".png") is all stem.
std::string StemOf(const std::string& fileName);
// From the last dot on (".png"); empty when StemOf is the whole name.
std::string ExtensionOf(const std::string& fileName);

// True when `fileName` is a plain name that, joined to a directory, stays inside it and
// is seen by the scan: not empty, not hidden (so neither "." nor ".."), no separator, no NUL.
bool IsPlainFileName(const std::string& fileName);

// Whether the two paths name one file or files of the same bytes.
bool SameContents(const std::string& a, const std::string& b);

enum class CopyOutcome
{
    Copied,
    AlreadyThere, // the destination is the source itself or a byte-identical file
    Failed,
};

// Copies `source` to `destination` without ever overwriting a different file; on
// failure `error` says why and no partial file is left behind.
CopyOutcome CopyWithoutOverwrite(const std::string& source, const std::string& destination,
                                 std::string& error);
