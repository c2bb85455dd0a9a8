/*
 * Shows the tags in g_tags and lets the user add, remove and save them through FactorySys. The
 * list on the left sets m_highlighted, which Remove acts on, and the text field fills m_name,
 * which New Tag uses. Save leaves its outcome in m_saveMessage, and Draw hands that to the
 * editor's status line.
 */
#include "editor/TagManagerWindow.h"

#include "core/BasePath.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/UserPaths.h"
#include "editor/LevelEditor.h"
#include "entities/EntityTags.h"
#include "entities/FactorySys.h"

#include <imgui.h>

// False for an empty name or one already in use, so an existing tag's record is not overwritten.
bool TagManagerWindow::AddTag(const std::string& name)
{
    if (name.empty())
        return false;
    if (g_tags.count(name))
    {
        if (g_verbose)
            Log("Tag already exists.");
        return false;
    }
    FactorySys::Instance()->AddTag(name, 255, 255, 255, 255);
    return true;
}

void TagManagerWindow::RemoveHighlighted()
{
    for (const auto& [name, record] : g_tags)
        if (record.id == m_highlighted)
        {
            FactorySys::Instance()->RemoveTag(std::string(name)); // the record goes with the name
            // The loop must end here, as the removal invalidates its iterator. An id that matches
            // no tag removes nothing.
            return;
        }
}

bool TagManagerWindow::Save()
{
    // Must exist before SaveTags runs, to catch the errors logged during the call.
    ErrorCapture errors;
    const std::string& path = FactorySys::Instance()->m_tagFilePath;
    const bool saved = FactorySys::Instance()->SaveTags();
    if (!saved)
    {
        LogError("The tag file could not be written.");
        m_saveMessage =
            "Tags not saved: " + (path.empty() ? std::string("no tag file is configured.") : errors.Last());
    }
    else
        m_saveMessage =
            "Saved " + std::to_string(g_tags.size()) + " tags to " + WritablePathFor(BasePath(), path);
    return saved;
}

void TagManagerWindow::Draw(bool& shown, LevelEditor& editor)
{
    ImGui::SetNextWindowSize(ImVec2(250.0f, 300.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Tag Manager", &shown))
    {
        ImGui::BeginChild("left pane##41", ImVec2(150.0f, 0.0f), true);
        for (const auto& [name, record] : g_tags)
            if (ImGui::Selectable(name.c_str(), record.id == m_highlighted))
                m_highlighted = record.id;
        ImGui::EndChild();
        ImGui::SameLine();
        ImGui::BeginGroup();
        // The negative height leaves three rows free at the bottom for the buttons.
        ImGui::BeginChild("Tag view", ImVec2(0.0f, -ImGui::GetFrameHeightWithSpacing() * 3.0f));
        ImGui::TextUnformatted("Tag Name : ");
        char text[kNameChars] = {};
        // Copies one character less than the buffer holds; the zeroed array supplies the
        // terminating NUL.
        m_name.copy(text, kNameChars - 1);
        if (ImGui::InputText("##tagname", text, sizeof text))
            m_name = text;
        ImGui::EndChild();
        ImGui::BeginChild("buttons");
        // Handled after the loop over g_tags has finished, so the map does not change while it is
        // being listed.
        if (ImGui::Button("Remove"))
            RemoveHighlighted();
        if (ImGui::Button("Save"))
        {
            const bool saved = Save();
            editor.SetStatus(m_saveMessage, !saved);
        }
        if (ImGui::Button("New Tag"))
            AddTag(m_name);
        ImGui::EndChild();
        ImGui::EndGroup();
    }
    ImGui::End();
}
