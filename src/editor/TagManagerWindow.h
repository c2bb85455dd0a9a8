#pragma once

#include <cstdint>
#include <string>

class LevelEditor;

// The "Tag Manager": the list of entity tags, with a name field to add one, and buttons
// to remove the highlighted tag and to write the table to the tag file.
class TagManagerWindow
{
public:
    static constexpr size_t kNameChars = 2048;

    // "Save" says on the editor's status line what it did.
    void Draw(bool& shown, LevelEditor& editor);

    // The window's buttons. AddTag is false for an empty or an existing name; Save is
    // false when the tag file could not be written.
    bool AddTag(const std::string& name);
    void RemoveHighlighted();
    bool Save();
    // What the last Save did, for the status line.
    const std::string& SaveMessage() const { return m_saveMessage; }

    int32_t m_highlighted = 0; // the id of the highlighted tag
    std::string m_name;

private:
    std::string m_saveMessage;
};
