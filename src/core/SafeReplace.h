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
// the temporary file beside the target. A file with no write permission at all is not
// replaced. Every failure leaves the old file as it was, removes a partial temporary
// file and is reported on standard error. Logs "saved successfully" on success.
// Returns true when `path` now holds the document.
bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path);
