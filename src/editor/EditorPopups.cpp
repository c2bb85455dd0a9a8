/*
 * Keeps track of the editor's modal questions and reports which button answered one. Request only
 * sets flags; the next Draw opens the pop-up in ImGui and draws its text and buttons until one is
 * pressed. Both arrays are indexed by the Popup value: m_open lasts as long as the pop-up,
 * m_requested only until ImGui has been told to open it. Acting on the answer is left to the
 * caller, who gets it as a PopupResult.
 */
#include "editor/EditorPopups.h"

#include "core/Log.h"

#include <algorithm>
#include <imgui.h>

namespace
{
constexpr float kButtonWidth = 120.0f;

const char* Text(Popup popup)
{
    switch (popup)
    {
    case Popup::SaveAsPrompt:
        return "Please save the level as a new file.\n The popup will appear for you to enter the "
               "filename.\n";
    case Popup::EmptyFileName:
        return "Please specify a filename\n\n";
    case Popup::LastCamera:
        return "Unable to delete last remaining camera entity in the level.\n\n";
    case Popup::UnsavedChanges:
        return "The level has unsaved changes.\nSave them before going on?\n\n";
    case Popup::Recovery:
        return "The editor was ended last time with unsaved changes,\nwhich were kept in a recovery "
               "file.\nOpen them now?\n\n";
    // "Delete?" ends up here: its text names the thing to delete, so DrawButtons prints it
    // instead.
    default:
        return "";
    }
}

bool Button(const char* label)
{
    return ImGui::Button(label, ImVec2(kButtonWidth, 0.0f));
}
} // namespace

// The title is also the ID by which ImGui finds the pop-up, so OpenPopup and BeginPopupModal must
// both get it from here, and no two pop-ups may share one.
const char* EditorPopups::Title(Popup popup)
{
    switch (popup)
    {
    case Popup::SaveAsPrompt:
        return "File needs to be saved as a new file!";
    case Popup::EmptyFileName:
        return "Empty File name";
    case Popup::LastCamera:
        return "Unable to delete last camera entity";
    case Popup::DeleteResource:
        return "Delete?";
    case Popup::UnsavedChanges:
        return "Unsaved changes";
    case Popup::Recovery:
        return "Recovered level";
    default:
        return "";
    }
}

void EditorPopups::Request(Popup popup)
{
    // Count is the size of the arrays, so as an index it would be one past the end.
    if (popup == Popup::Count)
        return;
    // Logged only when the pop-up was closed; repeated requests for an open one add no lines.
    if (!m_open[Index(popup)])
        Log(std::string("LevelEditor::Popup::") + Title(popup));
    m_open[Index(popup)] = true;
    m_requested[Index(popup)] = true;
}

bool EditorPopups::AnyOpen() const
{
    return std::find(m_open.begin(), m_open.end(), true) != m_open.end();
}

PopupButton EditorPopups::DrawButtons(Popup popup)
{
    switch (popup)
    {
    case Popup::SaveAsPrompt:
        // The part after ## is not shown; it only tells ImGui's IDs apart.
        return Button("OK##saveprompt") ? PopupButton::Ok : PopupButton::None;
    case Popup::EmptyFileName:
        return Button("OK##emptyfilename") ? PopupButton::Ok : PopupButton::None;
    case Popup::LastCamera:
        return Button("OK") ? PopupButton::Ok : PopupButton::None;
    case Popup::DeleteResource:
    {
        ImGui::Text("The selected %s will be deleted.\nThis operation cannot be undone!\n\n",
                    m_deleteWhat.c_str());
        ImGui::Checkbox("Don't ask me next time", &m_dontAskDelete);
        // The answer is kept rather than returned at once, so that the Cancel button is still
        // drawn in the frame OK is pressed.
        PopupButton pressed = Button("OK") ? PopupButton::Ok : PopupButton::None;
        ImGui::SameLine();
        if (Button("Cancel"))
            pressed = PopupButton::Cancel;
        return pressed;
    }
    case Popup::UnsavedChanges:
    {
        PopupButton pressed = Button("Save") ? PopupButton::Save : PopupButton::None;
        ImGui::SameLine();
        if (Button("Discard"))
            pressed = PopupButton::Discard;
        ImGui::SameLine();
        if (Button("Cancel"))
            pressed = PopupButton::Cancel;
        return pressed;
    }
    case Popup::Recovery:
    {
        PopupButton pressed = Button("Open##recovery") ? PopupButton::Open : PopupButton::None;
        ImGui::SameLine();
        if (Button("Discard##recovery"))
            pressed = PopupButton::Discard;
        ImGui::SameLine();
        // "Later" is reported as Cancel; the caller tells it apart by the pop-up in the result.
        if (Button("Later##recovery"))
            pressed = PopupButton::Cancel;
        return pressed;
    }
    default:
        return PopupButton::None;
    }
}

PopupResult EditorPopups::Draw()
{
    PopupResult result;
    for (size_t i = 0; i < m_open.size(); ++i)
    {
        if (!m_open[i])
            continue;
        const auto popup = static_cast<Popup>(i);
        const char* title = Title(popup);
        // OpenPopup is called once per request, not on every draw; after that BeginPopupModal
        // alone keeps the pop-up going.
        if (m_requested[i])
        {
            ImGui::OpenPopup(title);
            m_requested[i] = false;
        }
        // The null argument leaves out the close button in the title bar. EndPopup may follow only
        // when this returns true, so the other path skips the rest of the loop.
        if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        {
            // Another modal opened in its place.
            m_open[i] = false;
            continue;
        }
        if (*Text(popup))
            ImGui::TextUnformatted(Text(popup));
        const PopupButton pressed = DrawButtons(popup);
        if (pressed != PopupButton::None)
        {
            // Cleared before the caller sees the answer, so it may request the same pop-up again
            // and have it open in the next Draw.
            m_open[i] = false;
            ImGui::CloseCurrentPopup();
            result = PopupResult{popup, pressed};
        }
        ImGui::EndPopup();
    }
    // Without a press this is still the default: Popup::Count with PopupButton::None.
    return result;
}
