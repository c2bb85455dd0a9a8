#pragma once

#include "core/SingleInstance.h"
#include "core/Vec.h"
#include "editor/EditorPopups.h"
#include "editor/FileBrowser.h"
#include "editor/HierarchyWindow.h"
#include "editor/OverlayWindow.h"
#include "editor/PropertiesPanel.h"
#include "editor/ResourceManagerWindow.h"
#include "editor/TagManagerWindow.h"
#include "editor/UndoHistory.h"
#include "resources/Animation.h"
#include "resources/Resource.h"

#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

class Camera;
class Entity;

// The level editor drawn over the game while play is stopped: picking, marquee
// selection, the editor's own camera, the key table, dragging with snaps, the menu
// bar and its windows, play control with the level snapshot, saving, the clipboard,
// undo and redo. The renderer calls Frame at the end of every drawn frame while
// g_editorActive is set; windows and input are live only while g_playing is false,
// except for F6, which also stops a game that is running.
class LevelEditor : public SingleInstance<LevelEditor>
{
public:
    // What the left button does in the view: select and move, stamp the chosen archetype
    // on the snap grid as the mouse drags, or fill the rectangle dragged out with it. With
    // either paint tool the right button erases what is drawn under the pointer.
    enum class Tool
    {
        Select,
        Brush,
        Fill
    };
    static constexpr size_t kMaxFill = 4096;

    static constexpr float kMinScale = 0.1f;
    static constexpr float kMaxScale = 7.5f;
    static constexpr float kPasteOffset = 50.0f;
    static constexpr double kToggleCooldown = 0.3;
    static constexpr double kFullscreenCooldown = 0.64;
    static constexpr const char* kTempFileName = "tmpfile";
    static constexpr const char* kTrashFolder = ".trash"; // below the player's data folder
    // In the player's data folder: the level kept when the program is ended from outside
    // with unsaved changes, and the levels opened or saved last.
    static constexpr const char* kRecoveryFile = "editor-recovery.xml";
    static constexpr const char* kRecoveredFrom = "recovered_from";
    static constexpr const char* kRecentFile = "editor-recent.txt";
    static constexpr const char* kViewsFile = "editor-views.txt";
    static constexpr size_t kRecentCount = 8;
    static constexpr int kDefaultSnap = 64;
    static constexpr int kFineSnap = 50;

    ~LevelEditor();

    // The per-frame entry (see the class comment); dt in seconds.
    void Frame(double dt);

    // Commands.
    void BeginGame();
    void StopGame();
    void NewLevel();
    void SaveLevel();
    // Writes the level to `levelsDirectory`/name (".xml" appended when absent) and makes
    // that the level's file; false when the name is empty or the write failed.
    bool SaveLevelAs(const std::string& name);
    bool SaveArchetypeAs(const std::string& name);
    void CopySelection();
    void PasteClipboard();
    void DuplicateSelection();
    Entity* InsertEntity();
    // False (with the "last camera" pop-up) when `entity` holds the level's only camera.
    bool DeleteEntity(Entity* entity, bool detach);
    void DeleteSelection();
    void SelectAll();
    void Undo();
    void Redo();
    // Replaces the level by the file at `path` (asking first about unsaved changes when
    // `ask`); the undo history starts afresh.
    void OpenLevel(const std::string& path, bool ask = true);
    // Asks about unsaved changes before `action`, or runs it at once when there are none.
    void ConfirmDiscard(std::function<void()> action);
    void Quit();
    // The answer of the "Unsaved changes" pop-up: Save (then go on once saved), Discard
    // (go on) or Cancel (stay).
    void AnswerUnsavedChanges(PopupButton button);
    // The level of an earlier run ended from outside: Open (into the editor, as unsaved
    // changes of the file it came from), Discard (the file goes) or Cancel (asked again
    // at the next start).
    void AnswerRecovery(PopupButton button);
    static std::string RecoveryPath();
    // Writes the unsaved level to the recovery file; false when there is nothing to keep
    // or it could not be written.
    bool KeepForRecovery();
    // The "Delete?" pop-up's action: takes the resource out of the registry and moves its
    // file into the trash folder under the base path; false when there is nothing to move.
    bool RemoveResource(ResourceKind kind, const std::string& name);
    void RequestRemoveResource(ResourceKind kind);

    // Painting (LevelEditorPaint.cpp).
    Tool CurrentTool() const { return m_tool; }
    void SetTool(Tool tool);
    // What the brush and the fill place: an archetype, or a plain sprite entity showing an
    // animation (named after it, as large as one of its frames); choosing one drops the other.
    const std::string& PaintArchetype() const { return m_paintArchetype; }
    void SetPaintArchetype(const std::string& name)
    {
        m_paintArchetype = name;
        m_paintSprite.clear();
    }
    const std::string& PaintSprite() const { return m_paintSprite; }
    void SetPaintSprite(const std::string& animation)
    {
        m_paintSprite = animation;
        m_paintArchetype.clear();
    }
    // The next (or previous) archetype of the palette, in its order; wraps.
    void StepPaintArchetype(int step);
    // The chosen archetype placed at the grid point nearest `point`, unless this stroke or
    // an earlier copy of it already put one there; the new entity, or null.
    Entity* StampAt(Vec2 point);
    // Stamps at every grid point of the rectangle between two points; the count placed.
    size_t FillRect(Vec2 from, Vec2 to);
    // Deletes the entity drawn under `point` (families whole; never a camera).
    bool EraseAt(Vec2 point);

    // Selection.
    Entity* Selected() const { return m_selected; }
    const std::vector<Entity*>& Selection() const { return m_selection; }
    void Select(Entity* entity);
    // Ctrl+click in the hierarchy: in or out of the selection.
    void ToggleSelected(Entity* entity);
    // Shift+click in the hierarchy: every entity from the last one clicked to `entity` in
    // the order shown.
    void SelectRange(Entity* entity, const std::vector<Entity*>& shownOrder);
    void ClearSelection();
    // The editor camera over the selection (or, with nothing selected, the whole level),
    // zoomed to show all of it.
    void FrameSelection();
    void FrameLevel();
    // The resource the resource manager window has highlighted, per kind ("Remove ...").
    void SetHighlightedResource(ResourceKind kind, const std::string& name);

    // State shown and used by the windows of the editor.
    Entity* EditorCameraEntity() const { return m_editorCamera.get(); }
    Camera* EditorCamera() const;
    const std::string& LevelFile() const { return m_levelFile; }
    const std::string& LevelsDirectory() const { return m_levelsDirectory; }
    bool HasUnsavedChanges() const;
    const UndoHistory& History() const { return m_history; }
    // The status line at the foot of the window: what the last save or command did.
    struct Status
    {
        std::string text;
        bool error = false;
    };
    const Status& StatusLine() const { return m_status; }
    void SetStatus(const std::string& text, bool error);
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
    // The drag snap and the grid's step, in world units (at least 1).
    int SnapStep() const { return m_snapStep; }
    void SetSnapStep(int step);
    // Layers of sprites hidden from view or locked against clicks while play is stopped.
    bool LayerHidden(int layer) const { return m_hiddenLayers.count(layer) != 0; }
    bool LayerLocked(int layer) const { return m_lockedLayers.count(layer) != 0; }
    void SetLayerHidden(int layer, bool hidden);
    void SetLayerLocked(int layer, bool locked);
    const EditorPopups& Popups() const { return m_popups; }
    EditorPopups& Popups() { return m_popups; }
    Vec2 MouseWorld() const { return m_mouseWorld; }
    double KeyCooldown() const { return m_keyCooldown; }
    const std::vector<Entity*>& UnderCursor() const { return m_underCursor; }

    // Window flags.
    bool m_showHierarchy = true;
    bool m_showProperties = true;
    bool m_showResources = false;
    bool m_resourcesFocusLevels = false;
    bool m_showSpritesheet = false;
    bool m_showAnimationEditor = false;
    bool m_showOverlay = false;
    bool m_showTagManager = false;
    bool m_showLevelSave = false;
    bool m_showArchetypeSave = false;
    bool m_showAllColliders = false;
    bool m_showCameraBounds = false;
    bool m_fullscreenWanted = false;
    bool m_fullscreenApplied = false;
    bool m_modifyAllTransforms = false;

    Entity* m_hovered = nullptr;
    Animation m_newAnimation;
    Animation m_editedAnimation;

    // The windows with their own files and state.
    ResourceManagerWindow m_resourceWindow;
    OverlayWindow m_overlayWindow;
    TagManagerWindow m_tagManagerWindow;
    HierarchyWindow m_hierarchyWindow;
    PropertiesPanel m_propertiesPanel;

private:
    // Said when a save has no player's folder to go to.
    void ReportNoPlayerFolder();
    friend class SingleInstance<LevelEditor>;
    LevelEditor();

    // Frame steps (LevelEditorInput.cpp).
    void UpdateMouseWorld();
    void Pick();
    void KeepSelection();
    void Marquee();
    void CameraControl();
    void Keys();
    void CommandKeys();
    void MoveKeys();
    void Drag();
    bool Toggle(bool& flag, double cooldown);
    void ZoomAtPointer(float newScale);
    // Layers that take no click: hidden or locked.
    bool SkipsLayer(int layer) const { return LayerHidden(layer) || LayerLocked(layer); }
    std::vector<Entity*> LevelEntities() const;
    static bool Held(int vk);
    // Frame steps (LevelEditorWindows.cpp).
    void MenuBar();
    void FileMenu();
    void EditMenu();
    void ViewMenu();
    void EntityMenu();
    void ResourcesMenu();
    void ControlsMenu();
    void DebugDrawing();
    void Windows();
    void SaveWindow(const char* title, const char* fieldId, const char* buttonId, std::string& field,
                    bool isLevel);
    void AddResourceDialog();
    void DrawSelectionOutline();
    void Paint();
    void PaletteWindow();
    Entity* StampSprite(Vec2 cell);
    Vec2 GridPoint(Vec2 point) const;
    void StatusBar();
    void LayersWindow();
    void RecentMenu();

    // Level state (LevelEditor.cpp).
    void AddToSelection(Entity* entity, bool ctrl);
    void ForgetEntities();
    // The level as a file would hold it, and the same without what changes by itself
    // while play is stopped (the selected sprite's current frame): edits are told apart
    // by the second.
    struct LevelState
    {
        std::string text;
        std::string edited;
    };
    LevelState CurrentLevel() const;
    // Replaces every entity by those of `scene` (a snapshot's "tmpScene" or a level's
    // "scene"), as a level load does.
    void RestoreScene(pugi::xml_node scene);
    void RestoreText(const std::string& text);
    // Compares the level with its last recorded state once input has settled and
    // records a step for undo when it changed.
    void TrackChanges(bool now = false);
    void MarkChanged() { m_changeCheck = true; }
    // The level as it is now is the level of the file (after opening or saving).
    void StartHistory();
    void TakePendingBaseline();
    void MarkSaved();
    bool WriteLevel(const std::string& path);
    void UpdateTitle();
    static std::string RecentFilesPath();
    void LoadRecentFiles();
    void NoteRecent(const std::string& path);
    // The editor camera of each level, kept in the player's data folder (not headless).
    void RememberView();
    void RecallView();
    static std::string ViewsPath();
    void LoadViews();
    int LevelCameraCount() const;

    std::unique_ptr<Entity> m_editorCamera;
    Entity* m_selected = nullptr;
    std::vector<Entity*> m_selection;
    std::vector<Entity*> m_underCursor;
    Entity* m_pickCandidate = nullptr;
    Entity* m_previousSelected = nullptr;
    bool m_pickedThisPress = false;
    bool m_nothingSelected = false;
    Vec2 m_marqueeStart{};
    Vec2 m_marqueeEnd{};
    bool m_marqueeArmed = false;
    bool m_marqueeCommit = false;
    // The press picked what is not drawn there (a background, a camera): a drag from it
    // draws a marquee instead of moving it.
    bool m_fallbackPick = false;
    bool m_marqueeReplaces = false;
    // A plain drag moves by whole units from where it began.
    Vec2 m_dragStart{};
    Vec2 m_dragApplied{};
    std::vector<std::shared_ptr<Entity>> m_clipboard;
    Vec2 m_mouseWorld{};
    Vec2 m_mouseWorldPrev{};
    double m_keyCooldown = 0.0;
    bool m_uiWantsMouse = false;
    bool m_uiWantsKeyboard = false;
    std::string m_levelsDirectory;
    std::string m_levelFile;
    pugi::xml_document m_snapshot;
    bool m_hasSnapshot = false;

    std::string m_levelSaveField;
    std::string m_archetypeSaveField;
    EditorPopups m_popups;
    FileBrowser m_addResourceBrowser;
    ResourceKind m_addResourceKind = ResourceKind::Archetype;
    std::string m_highlighted[static_cast<int>(ResourceKind::LevelFile) + 1];
    ResourceKind m_removeKind = ResourceKind::Archetype;

    UndoHistory m_history;
    LevelState m_committed; // the level as of the last recorded step
    std::string m_saved;    // the edited form of the level as it is in its file
    bool m_changeCheck = false;
    bool m_baselinePending = false;
    std::string m_shownTitle;
    std::function<void()> m_pendingAction; // waits for the answer about unsaved changes
    bool m_f6Down = false;
    bool m_recovered = false;
    bool m_editing = false; // an editor frame ran since play last began
    Status m_status;
    std::vector<std::string> m_recentFiles;
    struct View
    {
        Vec3 position;
        float scale = 1.0f;
    };
    std::map<std::string, View> m_views;
    int m_snapStep = kDefaultSnap;
    std::set<int> m_hiddenLayers;
    std::set<int> m_lockedLayers;
    bool m_showLayers = false;
    bool m_showPalette = false;
    Tool m_tool = Tool::Select;
    std::string m_paintArchetype;
    std::string m_paintSprite;
    std::set<std::pair<float, float>> m_strokeCells; // stamped by the stroke under way
    bool m_fillArmed = false;
    Vec2 m_fillStart{};
    Vec2 m_fillEnd{};
    Entity* m_rangeAnchor = nullptr;
};
