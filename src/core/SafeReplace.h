#pragma once

// Base header: any folder may include it.

#include <pugixml.hpp>
#include <string>

// Returns `path` with ".xml" appended unless ".xml" occurs anywhere in it.
std::string WithXmlExtension(const std::string& path);

// Replaces the file at `path` with `document` without ever losing the old content:
// the whole document is written to path + "1" and flushed to disk; only then is the
// temporary file renamed over `path` and the folder synced. The replaced file keeps its
// mode (and owner, where permitted); a symbolic link is written through to its target,
// the temporary file beside the target. A target that exists but is not a regular file
// (a folder, a FIFO, a device, or a link to one) and a file with no write permission at
// all are not replaced, and nothing is written. A temporary left by an earlier save that
// was cut short is removed first. Every failure leaves the old file as it was, removes a
// partial temporary file and is reported on standard error; `failure` (when given) gets
// the same sentence. Logs "saved successfully" on success.
// Returns true when `path` now holds the document.
bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path,
                           std::string* failure = nullptr);

// Why the most recent save on this thread failed, in a sentence fit to show the user;
// empty after a save that succeeded. Callers whose own save functions return only a bool
// (levels, archetypes, tags, animations) read it after a false.
const std::string& LastSaveFailure();
void ForgetLastSaveFailure();

// The name of the temporary file a save of `path` writes.
std::string SaveTemporaryOf(const std::string& path);
// True for a file name that only a save's temporary has ("Level.xml1"): such a file is
// never a level or a resource.
bool IsSaveTemporaryName(const std::string& fileName);
// Removes the temporary a save of `path` cut short left behind (a folder in the way is
// not ours and stays). The save itself does it; start-up does it for the files the game
// writes on its own.
void RemoveStaleSaveTemporary(const std::string& path);
