/*
 * Draws a fixed, half-transparent panel of live editor figures and gathers the system times it
 * plots. Each Draw first takes over the times gathered by the one before, shows them, and then
 * calls Collect for the next. The figures themselves are read afresh from the application and the
 * editor on every call.
 */
#include "editor/OverlayWindow.h"

#include "core/AppHost.h"
#include "core/Globals.h"
#include "editor/LevelEditor.h"
#include "entities/Entity.h"
#include "graphics/Camera.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"

#include <imgui.h>

// Fills names and times in step, so the same index in both belongs to one system.
void OverlayWindow::Collect()
{
    m_collected.clear();
    m_names.clear();
    // The lists are cleared before this check, so without an engine they end up empty rather than
    // stale.
    if (!TheApp().HasEngine())
        return;
    for (const auto& [name, seconds] : TheApp().SystemTimes())
    {
        m_names.push_back(name);
        m_collected.push_back(static_cast<float>(seconds));
    }
}

void OverlayWindow::Draw(LevelEditor& editor)
{
    const AppHost& app = TheApp();
    const Vec2 windowMouse = app.MousePosition();
    const Vec2 mouseWorld = app.MouseWorldPosition();
    // Must come before Collect refills the source. The first Draw finds it empty and plots
    // nothing.
    m_plotted = m_collected;
    // Set on every frame, so the panel follows the hierarchy window: in a window 1280 wide, x is
    // 256 with it shown and 10 without.
    ImGui::SetNextWindowPos(ImVec2(X(editor.m_showHierarchy, static_cast<float>(app.WindowWidth())), 30.0f));
    ImGui::SetNextWindowBgAlpha(0.3f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Fixed Overlay", &editor.m_showOverlay, flags))
    {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        ImGui::Text("Screen Mouse Position: (%.3f,%.3f)", mouse.x, mouse.y);
        ImGui::Text("WinSys Mouse Position: (%.3f, %.3f)", windowMouse.x, windowMouse.y);
        ImGui::Text("WinSys Mouse World Position: (%.3f,%.3f)", mouseWorld.x, mouseWorld.y);
        ImGui::Separator();
        const Vec2 world = editor.MouseWorld();
        ImGui::Text("Level Editor Mouse Position: (%.3f,%.3f)", world.x, world.y);
        ImGui::Text("FPS: %.2f", app.FramesPerSecond());
        ImGui::Separator();
        ImGui::Text("No of UIDs : %d", g_nextUid);
        // front() below needs a selection that is not empty.
        if (editor.Selection().empty())
            ImGui::TextUnformatted("Selected Entities : None");
        else
        {
            ImGui::Text("Selected Entities : %d", static_cast<int>(editor.Selection().size()));
            ImGui::Text("Selected Entities UID: %d", editor.Selection().front()->m_uid);
        }
        ImGui::Separator();
        ImGui::Text("Editor m_width :  %u", static_cast<unsigned>(app.WindowWidth()));
        ImGui::Text("Editor m_height : %u", static_cast<unsigned>(app.WindowHeight()));
        ImGui::Separator();
        // Without an editor camera the two lines are left out.
        if (const Camera* camera = editor.EditorCamera())
        {
            const Vec3 at = camera->Position();
            ImGui::Text("m_pos : [%.2f,%.2f]", at.x, at.y);
            ImGui::Text("m_Scale : [%.2f]", camera->m_Scale);
        }
        ImGui::Separator();
        ImGui::Text("Internal counter: %f", editor.KeyCooldown());
        ImGui::Text("Shift pressed : %s", (GetKeyState(VK_SHIFT) & 0x8000) ? "true" : "false");
        ImGui::Text("Hovered item : %s", editor.m_hovered ? editor.m_hovered->m_name.c_str() : "None");
        ImGui::Separator();
        const int count = static_cast<int>(m_plotted.size());
        ImGui::PlotLines("Frame Times", m_plotted.data(), count);
        // The scale is fixed at 0 to 5, so bar heights compare between frames: 2.5 fills half. The
        // line plot above scales to its own values.
        ImGui::PlotHistogram("Histogram", m_plotted.data(), count, 0, nullptr, 0.0f, 5.0f,
                             ImVec2(0.0f, 150.0f));
        for (const std::string& name : m_names)
            ImGui::TextUnformatted(name.c_str());
    }
    ImGui::End();
    // Runs after End and outside the if, so times are gathered even when the panel's contents are
    // skipped.
    Collect();
}
