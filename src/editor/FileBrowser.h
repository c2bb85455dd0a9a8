#pragma once

#include <string>
#include <vector>

// The editor's file dialog: a modal window listing the folders and the files of one
// extension in a directory, drawn with the editor UI. Open it once, draw it every frame.
class FileBrowser
{
public:
    // Shows the dialog titled `title` in `directory`, offering files ending in
    // `extension` (case ignored; empty offers every file).
    void Open(const std::string& title, const std::string& directory, const std::string& extension);
    bool IsOpen() const { return m_open; }
    // Draws the dialog while it is open; true in the frame a file was chosen, with its path.
    bool Draw(std::string& chosenPath);

    // The entries the dialog shows for `directory`: sub-folders (with a trailing '/')
    // first, then the matching files, each group in name order; hidden entries left out.
    static std::vector<std::string> List(const std::string& directory, const std::string& extension);

private:
    std::string m_title;
    std::string m_directory;
    std::string m_extension;
    std::string m_selected;
    std::vector<std::string> m_entries;
    bool m_open = false;
    bool m_openRequested = false;
};
