#pragma once

// Base header: any folder may include it (the engine folder's roles: engine/Globals.h).

#include <pugixml.hpp>
#include <string>

// Returns `path` with ".xml" appended unless ".xml" occurs anywhere in it.
std::string WithXmlExtension(const std::string& path);

// Replaces the file at `path` with `document` without ever losing the old content:
// the whole document is written to path + "1" and flushed to disk; only then is the
// temporary file renamed over `path`. When writing fails, the old file is left as it
// was, the partial temporary file is removed and the failure is logged. Logs "saved
// successfully" on success. Returns true when `path` now holds the document.
bool SaveDocumentReplacing(const pugi::xml_document& document, const std::string& path);
