/*
 * Reads a directory from disk and offers its entries in an ImGui modal. Opening stores the entries
 * and asks for the pop-up, which the next draw opens; later draws show the stored list and read
 * the disk again only when the user changes folder. A trailing '/' marks an entry as a folder,
 * both in the list and when it is clicked.
 */
#include "editor/FileBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <imgui.h>

namespace fs = std::filesystem;

namespace
{
// Compares backwards from the last character, so "Walk.PNG" ends with ".png". The length test
// keeps the comparison from running past the start of a shorter text.
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending)
{
    if (ending.size() > text.size())
        return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}
} // namespace

std::vector<std::string> FileBrowser::List(const std::string& directory, const std::string& extension)
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // With an error code the iterator reports failure instead of throwing: a missing directory
    // gives an empty list, and an error midway ends the loop with the entries read so far.
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // Kept apart from the loop's error, so one entry whose kind can't be read doesn't end the
        // listing; it is treated as a file.
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(name + "/");
        else if (extension.empty() || EndsWithIgnoringCase(name, extension))
            files.push_back(name);
    }
    // Plain string order, where capitals come first: "Zoo" sorts before "apple".
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

void FileBrowser::Open(const std::string& title, const std::string& directory, const std::string& extension)
{
    m_title = title + "##filebrowser";
    m_directory = directory.empty() ? std::string(".") : directory;
    m_extension = extension;
    m_selected.clear();
    m_entries = List(m_directory, m_extension);
    m_open = true;
    m_openRequested = true;
}

bool FileBrowser::Draw(std::string& chosenPath)
{
    if (!m_open)
        return false;
    if (m_openRequested)
    {
        ImGui::OpenPopup(m_title.c_str());
        m_openRequested = false;
    }
    bool chosen = false;
    ImGui::SetNextWindowSize(ImVec2(420, 360), ImGuiCond_Appearing);
    // Passing m_open gives the title bar a close button that clears it; the check near the end
    // then closes the pop-up.
    if (!ImGui::BeginPopupModal(m_title.c_str(), &m_open))
        return false;
    ImGui::TextWrapped("%s", m_directory.c_str());
    // The negative height leaves one row below the list for the buttons.
    ImGui::BeginChild("entries", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
    if (ImGui::Selectable("../"))
    {
        m_directory = fs::path(m_directory).lexically_normal().parent_path().string();
        m_entries = List(m_directory, m_extension);
    }
    // The clicked folder is only noted here, since refilling m_entries inside the loop would
    // invalidate the loop's iterator and reference.
    std::string enter;
    for (const std::string& entry : m_entries)
    {
        const bool folder = entry.back() == '/';
        if (ImGui::Selectable(entry.c_str(), entry == m_selected, ImGuiSelectableFlags_AllowDoubleClick))
        {
            if (folder)
                enter = entry;
            else
            {
                m_selected = entry;
                // The first click selects a file, a double click also chooses it.
                chosen = ImGui::IsMouseDoubleClicked(0);
            }
        }
    }
    ImGui::EndChild();
    if (!enter.empty())
    {
        // Drops the marking '/' before joining: "levels/" is appended as "levels".
        m_directory = (fs::path(m_directory) / enter.substr(0, enter.size() - 1)).string();
        m_entries = List(m_directory, m_extension);
        m_selected.clear();
    }
    if (ImGui::Button("Open") && !m_selected.empty())
        chosen = true;
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
        m_open = false;
    if (chosen)
    {
        chosenPath = (fs::path(m_directory) / m_selected).string();
        m_open = false;
    }
    if (!m_open)
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return chosen;
}
