#pragma once

#include <cstdint>
#include <map>
#include <string>

// One entity tag: its colour in the editor, and its id (the number of tags in the table
// when it was added).
struct TagRecord
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    int32_t id = 0;
};

// What became of the tag file when it was read: the exit writes the table back only over
// a file that was read whole (or did not exist), so a file that could not be understood
// is never replaced by what little was read of it.
enum class TagFileState
{
    Absent,
    Whole,
    Unreadable,
};

// Tag name -> record, ordered by name.
extern std::map<std::string, TagRecord> g_tags;
// Set by every change to the table after it was read (the editor's tag manager).
extern bool g_tagsChanged;
extern TagFileState g_tagFileState;
// Every tag name in table order, each followed by a NUL (the editor's tag combo list).
extern std::string g_tagList;

// Adds a tag with id = the current number of tags; a name already present is left
// alone (false). Rebuilds g_tagList.
bool AddTagRecord(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// Erases a tag, renumbers the others' ids 0..n-1 in their old order, rebuilds g_tagList.
void RemoveTagRecord(const std::string& name);
void RebuildTagList();
// Empties the table and the list; no file read, nothing changed.
void ResetTagTable();

// Reads a tag file into the table (tolerant: any element and attribute names, values in
// decimal or 0x hexadecimal, low 8 bits kept) and sets g_tagFileState. Reading stops at
// an element without attributes; that file, like a malformed one, is Unreadable (said on
// standard error) and keeps the tags read before the fault.
void ReadTagFile(const std::string& path);
// Writes the table (tags with an empty name left out) with the replace protocol. Refuses
// (false, said on standard error) to replace a file that holds another kind of document.
bool WriteTagFile(const std::string& path);
