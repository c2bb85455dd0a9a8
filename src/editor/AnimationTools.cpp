/*
 * Draws the two animation windows and turns clicks on a sheet's cells into animation frames. Draw
 * is the entry: it shows the sheet window, the editor window or both, and then the save dialog.
 * Both windows use Grid, which hands a clicked cell to PressCell, and Preview, which advances the
 * one m_playback they share. The animations being built and edited live in the LevelEditor; the
 * sheet name, the grid sizes and the copy waiting to be saved live here. SaveAs only opens the
 * dialog, and the file is written when DrawSaveDialog gets a path.
 */
#include "editor/AnimationTools.h"

#include "core/AppHost.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "editor/LevelEditor.h"
#include "resources/ResourceManager.h"

#include "resources/SpriteResource.h"
#include <filesystem>

#include <imgui.h>
#include <string>

namespace
{
using animation_grid::Size;

// An empty name gives null without asking the resource manager. Callers hold the shared pointer
// for as long as they use the raw pointer taken from it.
std::shared_ptr<SpriteResource> FindSheet(const std::string& name)
{
    return name.empty() ? nullptr : ResourceManager::Instance()->GetSpriteResource(name);
}

// A null sheet counts as 0 x 0, so the windows can work out their layout without a check of their
// own.
Size SheetSize(const SpriteResource* sheet)
{
    return sheet ? animation_grid::FitSheet(sheet->Width(), sheet->Height()) : Size{};
}

// The texture number passes through intptr_t to have the width of a pointer before it is
// reinterpreted; 0 stands for no sheet.
ImTextureID TextureOf(const SpriteResource* sheet)
{
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(sheet ? sheet->Texture() : 0));
}

// True only when the clamped number differs from `value`: typing 50 over 20 is clamped back to 20
// and reports no change, so the caller does not reset anything.
bool CellField(const char* label, const char* id, int& value)
{
    ImGui::TextUnformatted(label);
    ImGui::SameLine();
    int typed = value;
    if (!ImGui::InputInt(id, &typed))
        return false;
    typed = animation_grid::ClampCells(typed);
    if (typed == value)
        return false;
    value = typed;
    return true;
}

// The grid of the first frame, or `fallback` for an animation without frames.
int FirstFrameCells(const Animation& animation, bool columns, int fallback)
{
    if (animation.m_frames.empty())
        return fallback;
    // uMax and vMax hold the column and row counts of the frame's grid, as PressCell stores them.
    return static_cast<int>(columns ? animation.m_frames[0].uMax : animation.m_frames[0].vMax);
}
} // namespace

void AnimationTools::OpenSheet(LevelEditor& editor, const std::string& sheet)
{
    m_sheet = sheet;
    editor.m_showSpritesheet = true;
}

void AnimationTools::OpenAnimation(LevelEditor& editor, const std::string& name)
{
    editor.m_editedAnimation = ResourceManager::Instance()->CopyAnimationResource(name);
    editor.m_showAnimationEditor = true;
    // Both tools share the playback, so it starts again at the first frame, with the default time
    // per frame too.
    m_playback = {};
}

void AnimationTools::Draw(LevelEditor& editor)
{
    if (editor.m_showResources && editor.m_showSpritesheet)
        SpritesheetWindow(editor);
    else if (!editor.m_showResources)
    {
        // Hiding the resource manager ends a creation in progress and drops its frames; the sheet
        // window stays closed until OpenSheet is called again. An animation already passed to
        // SaveAs is a copy and is not affected.
        editor.m_showSpritesheet = false;
        m_creating = false;
        animation_grid::ClearFrames(editor.m_newAnimation);
    }
    if (editor.m_showAnimationEditor)
        AnimationEditorWindow(editor);
    // Drawn outside both conditions, so an open save dialog outlives the window it was opened
    // from.
    DrawSaveDialog();
}

void AnimationTools::NewAnimation(LevelEditor& editor)
{
    m_creating = true;
    editor.m_newAnimation = Animation{};
    // The sheet's name is only the starting name; m_sheetName is what Grid and Preview use to find
    // the image.
    editor.m_newAnimation.m_name = m_sheet;
    editor.m_newAnimation.m_sheetName = m_sheet;
    m_playback = {};
}

void AnimationTools::SaveNewAnimation(LevelEditor& editor)
{
    if (!m_creating)
        return;
    // Creation ends as soon as the dialog opens: the window goes back to the plain sheet, and a
    // further press does nothing until "New Animation".
    m_creating = false;
    SaveAs(editor.m_newAnimation);
}

void AnimationTools::SetSheetGrid(LevelEditor& editor, int columns, int rows)
{
    // Clamping comes before the comparison, so a request outside the range that lands on the
    // current grid keeps the frames.
    columns = animation_grid::ClampCells(columns);
    rows = animation_grid::ClampCells(rows);
    if (columns == m_columns && rows == m_rows)
        return;
    m_columns = columns;
    m_rows = rows;
    // Frames of another grid would not be cells of this one.
    animation_grid::ClearFrames(editor.m_newAnimation);
}

void AnimationTools::PressCell(Animation& animation, int column, int row, int columns, int rows)
{
    if (g_verbose)
        Log("Pressed button: " + std::to_string(row) + " " + std::to_string(column));
    // A press on column 2, row 1 of a 4 x 3 grid toggles the frame {2, 1, 4, 3}. The grid is
    // stored with the frame, so each frame can be cut from the sheet without knowing the tool's
    // settings.
    animation_grid::ToggleFrame(animation,
                                AnimationFrame{static_cast<uint32_t>(column), static_cast<uint32_t>(row),
                                               static_cast<uint32_t>(columns), static_cast<uint32_t>(rows)});
}

void AnimationTools::SaveAs(const Animation& animation)
{
    // A copy, because the dialog stays open over many UI frames while the source may be edited or
    // cleared.
    m_toSave = animation;
    const std::string& folder = ResourceManager::Instance()->UserDirectory(ResourceKind::Animation);
    std::error_code error;
    // With the error_code argument a failure does not throw; the dialog opens either way.
    std::filesystem::create_directories(folder, error);
    m_saveDialog.OpenSave("Save Animation As", folder, ".xml");
}

bool AnimationTools::SaveChosen(const std::string& path)
{
    return ResourceManager::Instance()->SaveAnimationAs(m_toSave, path);
}

void AnimationTools::DrawSaveDialog()
{
    std::string path;
    // SaveChosen runs only once the dialog has given a path, and only a failed save goes on to the
    // log line.
    if (m_saveDialog.Draw(path) && !SaveChosen(path))
        LogError("The animation could not be saved to '" + path + "'.");
}

void AnimationTools::SpritesheetWindow(LevelEditor& editor)
{
    const auto sheet = FindSheet(m_sheet);
    const Size size = SheetSize(sheet.get());
    // Grid leaves 5 pixels between cells, so the window grows by 5 for each column and row. A 640
    // x 360 sheet in a 4 x 3 grid gives 680 x 490.
    ImGui::SetNextWindowSize(ImVec2(size.w + 20.0f + 5.0f * m_columns, size.h + 115.0f + 5.0f * m_rows));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("Spritesheet", &editor.m_showSpritesheet, flags))
    {
        if (ImGui::Button("New Animation"))
            NewAnimation(editor);
        ImGui::SameLine();
        if (ImGui::Button("Save Animation"))
            SaveNewAnimation(editor);
        // Edited as copies: SetSheetGrid compares with the members to see whether the grid
        // changed, and clears the frames only then.
        int columns = m_columns, rows = m_rows;
        // Both results are stored before they are tested; calling the fields inside the || would
        // leave the second one undrawn whenever the first changed.
        const bool a = CellField("horizontal frames", "##animhorizontal", columns);
        const bool b = CellField("vertical frames  ", "##animvertical", rows);
        if (a || b)
            SetSheetGrid(editor, columns, rows);
        if (m_creating)
            Grid(editor.m_newAnimation, m_sheet, m_columns, m_rows, "overlay");
        else if (sheet)
            ImGui::Image(TextureOf(sheet.get()), ImVec2(size.w, size.h));
    }
    // Position and size belong to the current window, so they are read before End. End is called
    // whatever Begin returned, as ImGui requires.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    ImGui::End();
    // Begin clears the flag when the window's close button is pressed, and the preview then goes
    // in the same frame.
    if (m_creating && editor.m_showSpritesheet)
        Preview(editor.m_newAnimation, "##animationtimeincreator", pos.x, pos.y + windowSize.y);
}

void AnimationTools::AnimationEditorWindow(LevelEditor& editor)
{
    // A reference: clicks in the grid and edits of the name change the editor's animation
    // directly.
    Animation& animation = editor.m_editedAnimation;
    const auto sheet = FindSheet(animation.m_sheetName);
    const Size size = SheetSize(sheet.get());
    // The first frame decides the grid on every draw. The members take over when there are no
    // frames, so removing the last one does not reset the grid.
    int& shownColumns = m_editColumns;
    int& shownRows = m_editRows;
    // A file may hold any grid (0 or thousands of cells): the tool shows it within 1 to 20.
    shownColumns = animation_grid::ClampCells(FirstFrameCells(animation, true, shownColumns));
    shownRows = animation_grid::ClampCells(FirstFrameCells(animation, false, shownRows));
    ImGui::SetNextWindowSize(
        ImVec2(size.w + 20.0f + 5.0f * shownColumns, size.h + 115.0f + 5.0f * shownRows));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin("Animation Editor", &editor.m_showAnimationEditor, flags))
    {
        ImGui::Button("Save Animation"); // saving goes through "Save As Animation"
        ImGui::SameLine();
        if (ImGui::Button("Save As Animation"))
            SaveAs(animation);
        ImGui::TextUnformatted("animation name   ");
        ImGui::SameLine();
        // copy writes no terminator; the zeroed array, one byte longer than the 30 copied,
        // supplies it. m_name changes only when the field reports an edit.
        char name[31] = {};
        animation.m_name.copy(name, 30);
        if (ImGui::InputText("##animeditname", name, sizeof name))
            animation.m_name = name;

        int columns = shownColumns, rows = shownRows;
        ImGui::TextUnformatted("horizontal frames");
        ImGui::SameLine();
        ImGui::DragInt("##animedithorizontal", &columns, 1.0f, animation_grid::kMinCells,
                       animation_grid::kMaxCells);
        ImGui::TextUnformatted("vertical frames  ");
        ImGui::SameLine();
        ImGui::DragInt("##animeditvertical", &rows, 1.0f, animation_grid::kMinCells,
                       animation_grid::kMaxCells);
        // The limits of DragInt bound dragging, but a number typed into the field can pass them.
        columns = animation_grid::ClampCells(columns);
        rows = animation_grid::ClampCells(rows);
        if (columns != shownColumns || rows != shownRows)
        {
            // Unlike SetSheetGrid, this keeps the frames and gives them all the new grid. The
            // first frame then agrees with the shown values on the next draw.
            animation_grid::SetGrid(animation, static_cast<uint32_t>(columns), static_cast<uint32_t>(rows));
            shownColumns = columns;
            shownRows = rows;
        }
        Grid(animation, animation.m_sheetName, shownColumns, shownRows, "overlayanim");
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 windowSize = ImGui::GetWindowSize();
    ImGui::End();
    if (editor.m_showAnimationEditor)
        Preview(animation, "##animtimeinput", pos.x, pos.y + windowSize.y);
}

// Works in layers: the whole sheet, a child window over it with one image button per cell, then
// the frame numbers over the buttons. The gaps push the cells apart, so the buttons cover a
// slightly larger area than the sheet. `columns` and `rows` must be at least 1, since both are
// divisors; the callers clamp them.
void AnimationTools::Grid(Animation& animation, const std::string& sheetName, int columns, int rows,
                          const char* overlayName)
{
    const auto sheet = FindSheet(sheetName);
    const Size size = SheetSize(sheet.get());
    const ImTextureID texture = TextureOf(sheet.get());
    const ImVec2 origin = ImGui::GetCursorPos();
    if (sheet)
        ImGui::Image(texture, ImVec2(size.w, size.h));
    ImGui::SetCursorPos(origin);
    const ImVec2 cell(size.w / static_cast<float>(columns), size.h / static_cast<float>(rows));
    const ImVec2 spacing(5.0f, 5.0f);
    ImGui::BeginChild("picture", ImVec2(size.w + spacing.x * columns, size.h + spacing.y * rows), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, spacing);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            if (c > 0)
                ImGui::SameLine();
            // The ID is unique as long as there are at most kMaxCells columns: column 19 of row 0
            // is 19, and column 0 of row 1 is 20.
            ImGui::PushID(r * animation_grid::kMaxCells + c);
            // The cell's part of the texture in 0 to 1: column 1, row 0 of a 4 x 2 grid runs from
            // (0.25, 0) to (0.5, 0.5).
            const ImVec2 uv0(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
            const ImVec2 uv1(static_cast<float>(c + 1) / columns, static_cast<float>(r + 1) / rows);
            // Zero padding makes the button exactly as large as the cell, which the number
            // positions below count on.
            if (ImGui::ImageButton(texture, cell, uv0, uv1, 0))
                PressCell(animation, c, r, columns, rows);
            ImGui::PopID();
        }
    // Each frame's cell carries its place in the animation, counted from 1.
    for (size_t i = 0; i < animation.m_frames.size(); ++i)
    {
        const AnimationFrame& frame = animation.m_frames[i];
        // A frame cut from another grid has no matching cell here, so it gets no number.
        if (frame.uMax != static_cast<uint32_t>(columns) || frame.vMax != static_cast<uint32_t>(rows))
            continue;
        // Follows the layout of the buttons: with cells 100 wide, column 2 starts at 2 * (100 + 5)
        // = 210.
        ImGui::SetCursorPos(ImVec2(frame.u * (cell.x + spacing.x), frame.v * (cell.y + spacing.y)));
        const std::string label = std::string(overlayName) + std::to_string(i);
        // NoInputs lets a click on the number reach the cell's button underneath; the index in the
        // label gives each child its own ID.
        ImGui::BeginChild(label.c_str(), ImVec2(24.0f, 18.0f), false,
                          ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs);
        ImGui::Text("%zu", i + 1);
        ImGui::EndChild();
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
}

void AnimationTools::Preview(const Animation& animation, const char* timeId, float x, float y)
{
    // Set on every draw, so the preview stays attached below its tool's window when that is moved.
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    if (ImGui::Begin("Animation Editor Preview", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted("Time per frame");
        ImGui::SameLine();
        ImGui::InputFloat(timeId, &m_playback.timePerFrame, 0.1f, 0.3f, "%.3f");
        const float dt = static_cast<float>(TheApp().FrameTime());
        // Must come before the index is used: a click in the grid may just have removed a frame,
        // and Step brings the index back inside the count.
        m_playback.Step(animation.m_frames.size(), dt);
        if (!animation.m_frames.empty())
        {
            const AnimationFrame& frame = animation.m_frames[m_playback.index];
            const auto sheet = FindSheet(animation.m_sheetName);
            const Size size = SheetSize(sheet.get());
            // A loaded frame may have a grid of 0, which is treated as 1 to avoid dividing by
            // zero.
            const float columns = frame.uMax ? static_cast<float>(frame.uMax) : 1.0f;
            const float rows = frame.vMax ? static_cast<float>(frame.vMax) : 1.0f;
            // Shows one cell at the scale of the fitted sheet: 640 x 360 in a 4 x 3 grid gives a
            // 160 x 120 picture.
            ImGui::Image(TextureOf(sheet.get()), ImVec2(size.w / columns, size.h / rows),
                         ImVec2(frame.u / columns, frame.v / rows),
                         ImVec2((frame.u + 1) / columns, (frame.v + 1) / rows));
        }
    }
    ImGui::End();
}
