#pragma once

#include "editor/AnimationGrid.h"
#include "editor/FileBrowser.h"

#include "resources/Animation.h"

#include <string>

class LevelEditor;

// The two animation tools: the "Spritesheet" window, which builds a new animation by
// clicking the cells of a sheet, and the "Animation Editor", which edits an existing one
// the same way; each with its "Animation Editor Preview" and a save dialog.
class AnimationTools
{
public:
    // Opens the spritesheet window on the sprite `sheet`.
    void OpenSheet(LevelEditor& editor, const std::string& sheet);
    // Opens the animation editor on a copy of the animation `name`.
    void OpenAnimation(LevelEditor& editor, const std::string& name);

    // Draws the open tools; the spritesheet window only while the resource manager is shown.
    void Draw(LevelEditor& editor);

    // Presses of the tools' buttons and cells, as the windows make them.
    void NewAnimation(LevelEditor& editor);
    void SaveNewAnimation(LevelEditor& editor);
    void SetSheetGrid(LevelEditor& editor, int columns, int rows);
    void PressCell(Animation& animation, int column, int row, int columns, int rows);

    bool Creating() const { return m_creating; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    const std::string& Sheet() const { return m_sheet; }
    const FileBrowser& SaveDialog() const { return m_saveDialog; }
    // Opens the save dialog in the animation directory for a copy of `animation`, which
    // is saved once a path is chosen.
    void SaveAs(const Animation& animation);
    // The dialog's choice: saves the waiting animation at `path`.
    bool SaveChosen(const std::string& path);

private:
    void SpritesheetWindow(LevelEditor& editor);
    void AnimationEditorWindow(LevelEditor& editor);
    // The sheet at its fitted size and, over it, the grid of cells toggling frames.
    void Grid(Animation& animation, const std::string& sheet, int columns, int rows, const char* overlayName);
    void Preview(const Animation& animation, const char* timeId, float x, float y);
    void DrawSaveDialog();

    std::string m_sheet;
    bool m_creating = false;
    int m_columns = 1;
    int m_rows = 1;
    // The animation editor's grid; kept for an animation without frames.
    int m_editColumns = 1;
    int m_editRows = 1;
    animation_grid::Playback m_playback;
    FileBrowser m_saveDialog;
    Animation m_toSave;
};
