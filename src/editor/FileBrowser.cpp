#include "editor/FileBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <imgui.h>

namespace fs = std::filesystem;

namespace
{
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending)
{
    if (ending.size() > text.size())
        return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

bool EndsWithAny(const std::string& text, const std::string& endings)
{
    for (size_t start = 0; start <= endings.size();)
    {
        const size_t end = std::min(endings.find(';', start), endings.size());
        const std::string ending = endings.substr(start, end - start);
        if (!ending.empty() && EndsWithIgnoringCase(text, ending))
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

std::vector<std::string> FileBrowser::List(const std::string& directory, const std::string& extension)
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(name + "/");
        else if (extension.empty() || EndsWithAny(name, extension))
            files.push_back(name);
    }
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
    m_saving = false;
    m_open = true;
    m_openRequested = true;
}

void FileBrowser::OpenSave(const std::string& title, const std::string& directory,
                           const std::string& extension)
{
    Open(title, directory, extension);
    m_saveName.clear();
    m_saving = true;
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
    if (!ImGui::BeginPopupModal(m_title.c_str(), &m_open))
        return false;
    ImGui::TextWrapped("%s", m_directory.c_str());
    ImGui::BeginChild("entries", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
    if (ImGui::Selectable("../"))
    {
        m_directory = fs::path(m_directory).lexically_normal().parent_path().string();
        m_entries = List(m_directory, m_extension);
    }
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
                if (m_saving)
                    m_saveName = entry;
                chosen = ImGui::IsMouseDoubleClicked(0);
            }
        }
    }
    ImGui::EndChild();
    if (!enter.empty())
    {
        m_directory = (fs::path(m_directory) / enter.substr(0, enter.size() - 1)).string();
        m_entries = List(m_directory, m_extension);
        m_selected.clear();
    }
    if (m_saving)
    {
        char name[256] = {};
        m_saveName.copy(name, sizeof name - 1);
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::IsWindowAppearing())
            ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText("##filename", name, sizeof name))
            m_saveName = name;
        ImGui::SameLine();
        // Only a plain name: the file goes into the folder shown, never elsewhere.
        const bool plain = !m_saveName.empty() && m_saveName.find_first_of("/\\") == std::string::npos &&
                           m_saveName[0] != '.';
        if (ImGui::Button("Save") && plain)
        {
            m_selected =
                EndsWithIgnoringCase(m_saveName, m_extension) ? m_saveName : m_saveName + m_extension;
            chosen = true;
        }
    }
    else if (ImGui::Button("Open") && !m_selected.empty())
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
