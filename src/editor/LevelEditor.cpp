/*
 * Holds the editor's state and carries out its commands: selection, framing, play and stop, files,
 * clipboard, resource removal, undo and redo. Edits are detected by comparison: TrackChanges
 * writes the scene as XML text, compares it with the committed state and records the older text
 * for undo. Undo, redo, stopping play and opening a level rebuild the scene through RestoreScene,
 * which drops the editor's entity pointers first. Commands that would lose work go through
 * ConfirmDiscard, which runs them at once or keeps them until the popup is answered. Recovery
 * data, recent files and views are kept in the player's data folder.
 */
#include "editor/LevelEditor.h"

#include "audio/SoundSys.h"
#include "core/AppHost.h"
#include "core/BasePath.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/SafeReplace.h"
#include "core/Serializer.h"
#include "core/UserPaths.h"
#include "editor/ImGuiBinding.h"
#include "editor/Picking.h"
#include "editor/PropertyRows.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "particles/ParticleSys.h"
#include "platform/Cursor.h"
#include "platform/Keyboard.h"
#include "platform/Termination.h"
#include "platform/Window.h"
#include "resources/Archetype.h"
#include "resources/AudioResource.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    // back() needs a non-empty string, which the test above ensures. A closing slash of either
    // kind is kept as it is, so no second one is added.
    const char last = directory.back();
    return last == '/' || last == '\\' ? directory + name : directory + "/" + name;
}

// The file name without folders and extension ("tmpfile" for ".../tmpfile.xml").
std::string Stem(const std::string& path)
{
    return fs::path(path).stem().string();
}

TransformComponent* TransformOf(const Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

// ShowCursor returns a running count, and the game may have hidden the cursor more than once. From
// -3 the first call gives -2 and the loop goes on to 0. From 0 the first call gives 1 and the last
// step takes it back to 0, so a visible cursor keeps its count.
void ShowCursorAgain()
{
    int count = platform::ShowCursor(true);
    while (count < 0)
        count = platform::ShowCursor(true);
    if (count > 0)
        platform::ShowCursor(false);
}

// A path in the trash folder that no file holds yet: name, name(1), ...
fs::path FreeTrashPath(const fs::path& folder, const fs::path& fileName)
{
    fs::path target = folder / fileName;
    // With an error code exists() does not throw; a failed check reads as "not there" and ends the
    // loop. If "a.png" and "a(1).png" are taken, the result is "a(2).png".
    std::error_code error;
    for (int n = 1; fs::exists(target, error); ++n)
        target = folder /
                 (fileName.stem().string() + "(" + std::to_string(n) + ")" + fileName.extension().string());
    return target;
}

// Gives the entities read from `scene` (the last ones of the factory's list, in the
// order a load reads them) the names the scene recorded, and lets later names go on
// from them: undo, redo and stopping play give back the names scripts look for.
void KeepRecordedNames(pugi::xml_node scene, size_t firstRead)
{
    const pugi::xpath_node_set elements = scene.select_nodes(".//entity_name");
    auto& entities = FactorySys::Instance()->m_entities;
    // Names and entities are paired by position alone, so with differing counts the names stay as
    // they were read. The first test keeps the unsigned subtraction from wrapping.
    if (entities.size() < firstRead || entities.size() - firstRead != elements.size())
        return;
    auto entity = std::next(entities.begin(), static_cast<std::ptrdiff_t>(firstRead));
    for (const pugi::xpath_node& element : elements)
        (*entity++)->m_name = element.node().first_attribute().value();
    // The counts are rebuilt from all live entities, not only the ones just read, so that new
    // names do not collide with either.
    g_nameCounts.clear();
    for (const auto& live : entities)
    {
        const std::string& name = live->m_name;
        const size_t open = name.find('(');
        const std::string base = name.substr(0, open);
        // try_emplace keeps a count that is already there. "Crate", "Crate(4)" and "Crate(2)"
        // leave 5 for "Crate": 0 first, then 4 + 1, and 2 + 1 does not lower it.
        int32_t& next = g_nameCounts.try_emplace(base, 0).first->second;
        if (open == std::string::npos)
            continue;
        char* end = nullptr;
        const long number = std::strtol(name.c_str() + open + 1, &end, 10);
        // Text in brackets that is no number, as in "Door(left)", does not raise the count.
        // INT32_MAX is shut out because adding 1 would overflow.
        if (end && *end == ')' && number >= 0 && number < INT32_MAX)
            next = std::max(next, static_cast<int32_t>(number) + 1);
    }
}

// An unknown name and an entry without a resource both give an empty path, which RemoveResource
// takes as nothing to remove.
template <class Registry> std::string PathIn(const Registry& registry, const std::string& name)
{
    const auto found = registry.find(name);
    return found != registry.end() && found->second ? found->second->m_path : std::string();
}
} // namespace

LevelEditor::LevelEditor()
{
    imgui_binding::Init();
    m_levelsDirectory = UserCopyOf("Assets/Data/Levels");

    // The editor owns this camera entity itself, so its view does not depend on the level's
    // cameras, which come and go.
    m_editorCamera = std::make_unique<Entity>(false, "Editor Cam");
    m_editorCamera->AddComponent(TransformComponent::kTypeName);
    m_editorCamera->AddComponent(Camera::kTypeName);
    Camera* camera = EditorCamera();
    if (!camera)
        return; // no component registry: the engine stopped during start-up
    if (TheApp().HasWindow())
    {
        camera->m_width = static_cast<float>(TheApp().WindowWidth());
        camera->m_height = static_cast<float>(TheApp().WindowHeight());
    }
    camera->m_Scale = 1.0f;
    if (TransformComponent* transform = TransformOf(m_editorCamera.get()))
        transform->SetPosition(0.0f, 0.0f, 0.0f);

    if (GraphicsSys::HasInstance())
    {
        GraphicsSys* graphics = GraphicsSys::Instance();
        graphics->SetEditorCamera(camera);
        graphics->SetActiveCamera(camera);
        // This callback and the ones below capture `this`, so the destructor has to take them back
        // before the editor is gone.
        graphics->SetEditorDraw([this](double dt) { Frame(dt); });
        graphics->SetEditorSelection([this]() -> const Entity* { return m_selected; });
        graphics->SetGridStep(static_cast<float>(m_snapStep));
    }
    if (ParticleSys::HasInstance())
        ParticleSys::Instance()->SetEditorSelection([this]() -> const Entity* { return m_selected; });
    SpriteResource::SetPreviewDraw(&DrawSpritePreview);
    // Headless editors too (automated sessions) keep their work when ended from outside.
    platform::CatchTermination();
    // True from the guard holds the quit back while the user is asked; false lets it go ahead, as
    // during play or when there is nothing to save.
    if (TheApp().HasWindow())
        TheApp().SetQuitGuard(
            [this]
            {
                if (platform::TerminationRequested())
                {
                    KeepForRecovery();
                    return false; // ended from outside: nobody is there to answer
                }
                if (g_playing || !HasUnsavedChanges())
                    return false;
                Quit();
                return true;
            });
    if (GameLogic::HasInstance())
        m_levelFile = GameLogic::Instance()->GetLevelPath();
    // The history's baseline is written from the factory's entities, so without a factory there is
    // none to take.
    if (FactorySys::HasInstance())
        StartHistory();
    LoadRecentFiles();
    LoadViews();
    // Needs m_levelFile and m_views, both filled above. A level with no remembered view keeps the
    // start position.
    RecallView();
    if (const std::string recovery = RecoveryPath(); !recovery.empty() && fs::exists(recovery))
    {
        LogError("LevelEditor: unsaved changes of an earlier run were kept in " + recovery +
                 "; the editor offers to open them.");
        m_popups.Request(Popup::Recovery);
    }
}

LevelEditor::~LevelEditor()
{
    // Reads the editor camera, so it has to run before the camera is destroyed below.
    RememberView();
    g_editorActive = false;
    if (GraphicsSys::HasInstance())
    {
        GraphicsSys* graphics = GraphicsSys::Instance();
        graphics->SetEditorDraw(nullptr);
        graphics->SetEditorSelection(nullptr);
        // Another camera may be active by now, such as one of the level's; only the editor's own
        // is withdrawn.
        if (graphics->ActiveCamera() == EditorCamera())
            graphics->SetActiveCamera(nullptr);
        graphics->SetEditorCamera(nullptr);
    }
    if (ParticleSys::HasInstance())
        ParticleSys::Instance()->SetEditorSelection(nullptr);
    SpriteResource::SetPreviewDraw(nullptr);
    if (TheApp().HasWindow())
        TheApp().SetQuitGuard(nullptr);
    // Comes after graphics has let go of the camera, which would otherwise keep a dangling
    // pointer.
    m_editorCamera.reset();
    rows::ForgetState();
    imgui_binding::Shutdown();
}

Camera* LevelEditor::EditorCamera() const
{
    return m_editorCamera ? m_editorCamera->GetComponent<Camera>() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Selection

void LevelEditor::Select(Entity* entity)
{
    // With a null entity only the single selected entity and the anchor change; m_selection stays
    // as it was. ClearSelection is the call that empties the list.
    m_previousSelected = m_selected;
    m_selected = entity;
    m_rangeAnchor = entity;
    if (entity)
        AddToSelection(entity, false);
}

void LevelEditor::ToggleSelected(Entity* entity)
{
    if (!entity)
        return;
    // The last entity of the list is the one the properties show. With A and B selected, toggling
    // B leaves A as the selected one; toggling C instead gives A, B, C with C selected. The anchor
    // moves to the toggled entity in both cases.
    if (std::find(m_selection.begin(), m_selection.end(), entity) != m_selection.end())
        std::erase(m_selection, entity);
    else
        m_selection.push_back(entity);
    m_previousSelected = m_selected;
    m_selected = m_selection.empty() ? nullptr : m_selection.back();
    m_rangeAnchor = entity;
}

void LevelEditor::SelectRange(Entity* entity, const std::vector<Entity*>& shownOrder)
{
    const auto to = std::find(shownOrder.begin(), shownOrder.end(), entity);
    // Without an anchor the range starts at the selected entity. If neither is among the shown
    // nodes, only the clicked entity is taken.
    auto from = std::find(shownOrder.begin(), shownOrder.end(), m_rangeAnchor ? m_rangeAnchor : m_selected);
    if (to == shownOrder.end())
        return;
    if (from == shownOrder.end())
        from = to;
    // The ends are ordered first, so a range works upwards too, and + 1 includes the last node.
    // With A B C D shown, the anchor on C and a click on A, the range is A B C, and the steps
    // below reorder it to B C A.
    m_selection.assign(std::min(from, to), std::max(from, to) + 1);
    // The entity clicked last is the one the properties show; the anchor stays.
    std::erase(m_selection, entity);
    m_selection.push_back(entity);
    m_previousSelected = m_selected;
    m_selected = entity;
}

void LevelEditor::ClearSelection()
{
    // The anchor is kept, so a later Shift+click still measures from it.
    m_selected = nullptr;
    m_selection.clear();
}

void LevelEditor::AddToSelection(Entity* entity, bool ctrl)
{
    if (!ctrl)
    {
        m_selection = {entity};
        return;
    }
    if (std::find(m_selection.begin(), m_selection.end(), entity) != m_selection.end())
        return;
    // The entity selected before joins as well if the list lacks it: with A selected earlier and B
    // added now to an empty list, the result is A, B.
    if (m_previousSelected &&
        std::find(m_selection.begin(), m_selection.end(), m_previousSelected) == m_selection.end())
        m_selection.push_back(m_previousSelected);
    m_selection.push_back(entity);
}

// Has to run before entities are destroyed in bulk. A new member that holds an Entity pointer must
// be cleared here and in DeleteEntity. The clipboard is not touched, since it holds copies of its
// own.
void LevelEditor::ForgetEntities()
{
    m_selected = nullptr;
    m_selection.clear();
    m_underCursor.clear();
    m_pickCandidate = nullptr;
    m_previousSelected = nullptr;
    m_hovered = nullptr;
    m_rangeAnchor = nullptr;
    m_fallbackPick = false;
}

void LevelEditor::SelectAll()
{
    m_selection.clear();
    for (const auto& entity : FactorySys::Instance()->m_entities)
        m_selection.push_back(entity.get());
    m_selected = m_selection.empty() ? nullptr : m_selection.back();
}

namespace
{
std::optional<picking::Box> BoundsOf(const std::vector<Entity*>& entities)
{
    std::optional<picking::Box> bounds;
    // Entities without a pick box are passed over; if none has one, the result is empty and
    // FrameSelection leaves the camera alone.
    for (const Entity* entity : entities)
        if (const std::optional<picking::Box> box = picking::PickBox(*entity))
            bounds = bounds ? bounds->Union(*box) : *box;
    return bounds;
}
} // namespace

void LevelEditor::FrameSelection()
{
    if (m_selection.empty())
    {
        FrameLevel();
        return;
    }
    Camera* camera = EditorCamera();
    const std::optional<picking::Box> box = BoundsOf(m_selection);
    if (!camera || !box)
        return;
    // Into the part of the view the side panels leave free, with a margin of a tenth each
    // way; the scale stays in the wheel's range.
    const float left = m_showHierarchy ? m_hierarchyWindow.Width() : 0.0f;
    const float right = camera->m_width - (m_showProperties ? m_propertiesPanel.Width() : 0.0f);
    // When the panels leave a pixel or less, the whole width counts as free and no sideways offset
    // is applied.
    const float freeWidth = right - left > 1.0f ? right - left : camera->m_width;
    const Vec2 size = box->Size();
    // The scale is level units per pixel, and the tighter direction decides. A box of 800 x 300 in
    // a free area of 1000 x 600 gives max(0.8, 0.5) * 1.2 = 0.96.
    const float fit = std::max(freeWidth > 0 ? size.x / freeWidth : 0.0f,
                               camera->m_height > 0 ? size.y / camera->m_height : 0.0f) *
                      1.2f;
    camera->m_Scale = std::clamp(fit, kMinScale, kMaxScale);
    const Vec2 centre = box->Centre();
    // Moves the box from the middle of the view to the middle of the free part. With a view 1280
    // wide and free from 240 to 960, that middle is 600, 40 pixels left of 640; at scale 2 the
    // offset is -80, so the camera goes 80 units right of the box's centre.
    const float offset =
        right - left > 1.0f ? ((left + right) / 2 - camera->m_width / 2) * camera->m_Scale : 0.0f;
    camera->SetPosition(centre.x - offset, centre.y, camera->Position().z);
    GraphicsSys::Instance()->UpdateProjection();
}

void LevelEditor::FrameLevel()
{
    // Backgrounds reach far beyond the level and would shrink it to a speck.
    std::vector<Entity*> shown;
    for (Entity* entity : LevelEntities())
        if (!entity->m_parent && picking::Drawn(*entity))
            shown.push_back(entity);
    // FrameSelection works on m_selection, so the level's entities are lent to it and the user's
    // selection is put back afterwards.
    const std::vector<Entity*> kept = m_selection;
    m_selection = shown.empty() ? LevelEntities() : shown;
    // Needed against endless recursion: FrameSelection with an empty list calls this method again.
    if (!m_selection.empty())
        FrameSelection();
    m_selection = kept;
}

void LevelEditor::SetSnapStep(int step)
{
    // A grid needs a positive step, so 0 becomes 1, and 5000 becomes 4096.
    m_snapStep = std::clamp(step, 1, 4096);
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->SetGridStep(static_cast<float>(m_snapStep));
}

void LevelEditor::SetLayerHidden(int layer, bool hidden)
{
    if (hidden)
        m_hiddenLayers.insert(layer);
    else
        m_hiddenLayers.erase(layer);
    // Graphics gets the complete list each time, not just the layer that changed.
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->SetEditorHiddenLayers({m_hiddenLayers.begin(), m_hiddenLayers.end()});
}

// Unlike hiding, locking is not passed on to graphics; it stays the editor's own record.
void LevelEditor::SetLayerLocked(int layer, bool locked)
{
    if (locked)
        m_lockedLayers.insert(layer);
    else
        m_lockedLayers.erase(layer);
}

void LevelEditor::SetHighlightedResource(ResourceKind kind, const std::string& name)
{
    m_highlighted[static_cast<int>(kind)] = name;
}

// ---------------------------------------------------------------------------------------
// Play control

void LevelEditor::BeginGame()
{
    if (g_playing)
        return;
    // Records an edit still pending, so that m_committed and the undo history match the snapshot
    // taken next.
    TrackChanges(true);
    // The snapshot is taken before any script starts, so that Init changes are undone too.
    m_snapshot.reset();
    FactorySys::Instance()->WriteEntities(m_snapshot.append_child("tmpScene"));
    m_hasSnapshot = true;
    // Keys typed while editing (digits in a field, the level-skip keys) are not presses
    // for the game.
    platform::ForgetKeyPresses();
    // Set before Init, so that scripts already find the game playing when they start.
    g_playing = true;
    GameLogic::Instance()->Init();
    m_showHierarchy = false;
    m_showProperties = false;
    // Entities can be destroyed during play, which would leave the editor's pointers dangling.
    ForgetEntities();
    m_editing = false;
    UpdateTitle();
    Log("LevelEditor::BeginGame::Playing");
}

void LevelEditor::StopGame()
{
    if (g_playing)
    {
        // Scripts end while their entities still exist; RestoreScene below destroys those.
        GameLogic::Instance()->ExitScripts();
        g_playing = false;
        g_paused = false;
        if (m_hasSnapshot)
        {
            RestoreScene(m_snapshot.child("tmpScene"));
            m_snapshot.reset();
            m_hasSnapshot = false;
            // Only the committed state is renewed. The history and m_saved stay, so undo steps and
            // unsaved changes from before play survive it.
            m_committed = CurrentLevel();
        }
        else
        {
            // Play that began at start-up has no snapshot: the level comes back from its file.
            const std::string path = GameLogic::Instance()->GetLevelPath();
            // An empty node has no children, so this only clears the scene. The path was fetched
            // first, because clearing also unloads the level it belongs to.
            RestoreScene(pugi::xml_node());
            if (!path.empty())
                GameLogic::Instance()->LoadLevel(path);
            m_levelFile = path;
            StartHistory();
        }
        ShowCursorAgain();
        Log("LevelEditor::StopGame::Stopped");
    }
    m_showHierarchy = true;
    m_showProperties = true;
    UpdateTitle();
}

// ---------------------------------------------------------------------------------------
// Level files

void LevelEditor::NewLevel()
{
    ConfirmDiscard(
        [this]
        {
            // The view is filed under m_levelFile, so this has to come before that name is
            // cleared.
            RememberView();
            ForgetEntities();
            if (Camera* camera = EditorCamera())
                camera->Reset();
            GameLogic::Instance()->UnloadLevel();
            g_nameCounts.clear();
            m_levelFile.clear();
            // A level keeps at least one camera, as DeleteEntity insists, so a new one starts with
            // it.
            Entity* camera = FactorySys::Instance()->CreateEntity("Camera");
            camera->AddComponent(TransformComponent::kTypeName);
            camera->AddComponent(Camera::kTypeName);
            GraphicsSys::Instance()->SetActiveCamera(EditorCamera());
            StartHistory(); // nothing to lose until it is edited
        });
}

void LevelEditor::OpenLevel(const std::string& path, bool ask)
{
    // The path is captured by value, because the lambda may run long after this call has returned,
    // when the popup is answered.
    auto open = [this, path]
    {
        Serializer* serializer = Serializer::Instance();
        // The file is parsed and checked for its scene element before anything is cleared, so an
        // unreadable one costs the user nothing.
        if (!serializer->Load(path) || !serializer->Document().child("scene"))
        {
            LogError("Level '" + path + "' could not be opened; the current level stays.");
            return;
        }
        // Still filed under the old level's name. m_levelFile changes further down, and RecallView
        // then looks up the new level.
        RememberView();
        RestoreScene(pugi::xml_node());
        if (GameLogic::Instance()->LoadLevel(path))
        {
            m_levelFile = path;
            NoteRecent(path);
        }
        GraphicsSys::Instance()->SetActiveCamera(EditorCamera());
        RecallView();
        StartHistory();
    };
    if (ask)
        ConfirmDiscard(open);
    else
        open();
}

void LevelEditor::ReportNoPlayerFolder()
{
    LogError("LevelEditor: there is no folder for the player's files (neither XDG_DATA_HOME nor HOME names "
             "one); the level is not saved.");
    SetStatus(
        "Not saved: there is no folder for the player's files (neither XDG_DATA_HOME nor HOME names one).",
        true);
}

void LevelEditor::SaveLevel()
{
    // A level without a name of its own only brings up the prompt. Nothing is written and the
    // changes stay unsaved, which AnswerUnsavedChanges relies on.
    if (m_levelFile.empty() || Stem(m_levelFile) == kTempFileName)
    {
        m_showLevelSave = true;
        m_popups.Request(Popup::SaveAsPrompt);
        return;
    }
    // The shipped data is only read: a shipped level is saved as the player's copy, which
    // the game plays from then on.
    const bool shipped = IsShippedPath(BasePath(), m_levelFile);
    const std::string target = WritablePathFor(BasePath(), m_levelFile);
    if (target.empty())
    {
        ReportNoPlayerFolder();
        return;
    }
    std::error_code error;
    // A failure here is not reported on its own; it shows when WriteLevel cannot write the file.
    fs::create_directories(fs::path(target).parent_path(), error);
    if (!WriteLevel(target))
        return;
    m_levelFile = WithXmlExtension(target);
    m_showLevelSave = false;
    if (shipped)
    {
        Log("LevelEditor::SaveLevel::Saved as the player's copy " + m_levelFile);
        ResourceManager::Instance()->ReloadLevelList();
        // Replaces the shorter status that WriteLevel has just set.
        SetStatus("Saved as your own copy " + m_levelFile +
                      " (the game's own levels are only read; your copy now takes precedence)",
                  false);
    }
    MarkSaved();
}

bool LevelEditor::WriteLevel(const std::string& path)
{
    // Lives through the save, so that the last error logged by it can be shown as the reason. If
    // there is none, the status names the path.
    ErrorCapture errors;
    if (!FactorySys::Instance()->SaveLevel(path))
    {
        // The old file stays as it was, and so do the marks of unsaved changes.
        SetStatus("Not saved: " + (errors.Last().empty() ? path + " could not be written." : errors.Last()),
                  true);
        return false;
    }
    SetStatus("Saved " + WithXmlExtension(path), false);
    NoteRecent(WithXmlExtension(path));
    return true;
}

bool LevelEditor::SaveLevelAs(const std::string& name)
{
    if (name.empty())
    {
        m_popups.Request(Popup::EmptyFileName);
        return false;
    }
    if (m_levelsDirectory.empty())
    {
        ReportNoPlayerFolder();
        return false;
    }
    const std::string path = WithXmlExtension(JoinPath(m_levelsDirectory, name));
    std::error_code error;
    fs::create_directories(m_levelsDirectory, error);
    // On failure the typed name and the prompt stay as they are, so the user can try again.
    if (!WriteLevel(path))
        return false;
    m_levelFile = path;
    ResourceManager::Instance()->ReloadLevelList();
    m_levelSaveField.clear();
    m_showLevelSave = false;
    m_showArchetypeSave = false;
    MarkSaved();
    return true;
}

bool LevelEditor::SaveArchetypeAs(const std::string& name)
{
    if (!m_selected)
        return false;
    if (name.empty())
    {
        m_popups.Request(Popup::EmptyFileName);
        return false;
    }
    ResourceManager* resources = ResourceManager::Instance();
    const std::string& directory = resources->UserDirectory(ResourceKind::Archetype);
    if (directory.empty())
    {
        LogError("LevelEditor: no archetype directory is configured or no folder for the player's files; the "
                 "archetype is not saved.");
        SetStatus("Not saved: no archetype directory is configured, or no folder for the player's files.",
                  true);
        return false;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    ErrorCapture errors;
    const std::string path = JoinPath(directory, name);
    if (!m_selected->SaveArchetype(path))
    {
        SetStatus("Not saved: " + (errors.Last().empty() ? path + " could not be written." : errors.Last()),
                  true);
        return false;
    }
    // Makes the new archetype available at once. The level is not marked as saved, since only the
    // archetype was written.
    resources->ReloadArchetypes();
    m_archetypeSaveField.clear();
    SetStatus("Saved archetype " + WithXmlExtension(path), false);
    m_showLevelSave = false;
    m_showArchetypeSave = false;
    return true;
}

void LevelEditor::SetStatus(const std::string& text, bool error)
{
    m_status = {text, error};
    Log("LevelEditor::Status::" + text);
}

void LevelEditor::ConfirmDiscard(std::function<void()> action)
{
    if (!HasUnsavedChanges())
    {
        action();
        return;
    }
    // There is one slot: another request made before the answer replaces this action.
    m_pendingAction = std::move(action);
    m_popups.Request(Popup::UnsavedChanges);
}

void LevelEditor::Quit()
{
    ConfirmDiscard(
        []
        {
            if (TheApp().HasWindow())
                TheApp().BroadcastQuit();
            g_running = false;
            TheApp().StopEngine();
        });
}

// ---------------------------------------------------------------------------------------
// Recovery of unsaved changes when the program is ended from outside

std::string LevelEditor::RecoveryPath()
{
    const std::string folder = UserDataDir();
    return folder.empty() ? std::string() : folder + kRecoveryFile;
}

bool LevelEditor::KeepForRecovery()
{
    // During play the live scene is the running game, and tracking would record what scripts moved
    // as edits. BeginGame has already tracked everything before its snapshot.
    if (!g_playing)
        TrackChanges(true);
    if (!HasUnsavedChanges())
        return false;
    const std::string path = RecoveryPath();
    if (path.empty())
    {
        LogError("LevelEditor: no folder for the player's data; the unsaved level is lost.");
        return false;
    }
    pugi::xml_document document;
    // The snapshot's root has another name, so its children are copied under "scene", the element
    // that loading looks for.
    pugi::xml_node scene = document.append_child("scene");
    // During play the level as edited is the snapshot play began with.
    if (m_hasSnapshot)
        for (pugi::xml_node element : m_snapshot.child("tmpScene").children())
            scene.append_copy(element);
    else
        FactorySys::Instance()->WriteEntities(scene);
    // Records which file the level came from, for AnswerRecovery to put back. It is empty for a
    // level never saved.
    scene.append_attribute(kRecoveredFrom).set_value(m_levelFile.c_str());
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (!SaveDocumentReplacing(document, path))
        return false;
    LogError("LevelEditor: the unsaved level was kept in " + path + ".");
    return true;
}

void LevelEditor::AnswerRecovery(PopupButton button)
{
    const std::string path = RecoveryPath();
    // Cancel leaves the recovery file in place, so the editor offers it again at its next start.
    if (button == PopupButton::Cancel || path.empty())
        return;
    std::error_code error;
    if (button != PopupButton::Open)
    {
        fs::remove(path, error);
        return;
    }
    ConfirmDiscard(
        [this, path]
        {
            pugi::xml_document document;
            if (!document.load_file(path.c_str()) || !document.child("scene"))
            {
                SetStatus("The recovery file " + path + " could not be read; it is left as it is.", true);
                return;
            }
            const std::string original = document.child("scene").attribute(kRecoveredFrom).value();
            // No second question: ConfirmDiscard has already dealt with the level open until now.
            OpenLevel(path, false);
            // OpenLevel has made the recovery file the current level. With the original path back,
            // a save goes to the level's own file, or asks for a name when there was none.
            m_levelFile = original;
            // TakePendingBaseline picks this up later; without it, the new baseline would count
            // the recovered level as saved.
            m_recovered = true; // differs from its file until saved
            std::error_code removeError;
            // The file goes only now, when its level has been read into the editor.
            fs::remove(path, removeError);
            SetStatus("Recovered the unsaved level" + (original.empty() ? std::string() : " of " + original) +
                          "; save it to keep it.",
                      false);
            UpdateTitle();
        });
}

// ---------------------------------------------------------------------------------------
// Recent files and the view of each level

std::string LevelEditor::RecentFilesPath()
{
    // Headless runs (tests, automated play) leave the player's files alone.
    const std::string folder = g_headless ? std::string() : UserDataDir();
    return folder.empty() ? std::string() : folder + kRecentFile;
}

void LevelEditor::LoadRecentFiles()
{
    m_recentFiles.clear();
    const std::string file = RecentFilesPath();
    if (file.empty())
        return;
    std::ifstream in(file);
    // Blank lines are skipped and do not count towards kRecentCount.
    for (std::string line; std::getline(in, line) && m_recentFiles.size() < kRecentCount;)
        if (!line.empty())
            m_recentFiles.push_back(line);
}

void LevelEditor::NoteRecent(const std::string& path)
{
    // Erasing first moves a known path to the front instead of listing it twice: b, a, c becomes
    // c, b, a when c is noted. The list in memory is kept up even when there is no file to write.
    std::erase(m_recentFiles, path);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentCount)
        m_recentFiles.resize(kRecentCount);
    const std::string file = RecentFilesPath();
    if (file.empty())
        return;
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& recent : m_recentFiles)
        out << recent << '\n';
}

void LevelEditor::RememberView()
{
    const Camera* camera = EditorCamera();
    // A level without a file has no key to store its view under.
    if (!camera || m_levelFile.empty())
        return;
    m_views[m_levelFile] = {camera->Position(), camera->m_Scale};
    const std::string file = ViewsPath();
    if (file.empty())
        return;
    std::error_code error;
    fs::create_directories(fs::path(file).parent_path(), error);
    std::ofstream out(file, std::ios::trunc);
    // The path comes last because it may contain spaces; LoadViews takes the rest of the line for
    // it.
    for (const auto& [level, view] : m_views)
        out << view.scale << ' ' << view.position.x << ' ' << view.position.y << ' ' << level << '\n';
}

std::string LevelEditor::ViewsPath()
{
    const std::string folder = g_headless ? std::string() : UserDataDir();
    return folder.empty() ? std::string() : folder + kViewsFile;
}

void LevelEditor::LoadViews()
{
    // With an empty path or a missing file the stream does not open, the loop ends at once and no
    // views are known.
    std::ifstream in(ViewsPath());
    View view;
    std::string level;
    // "scale x y path", one level a line; a line that does not read so is passed over.
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        // "0.5 100 -20 My Levels/a.xml" gives scale 0.5, position (100, -20) and the path "My
        // Levels/a.xml": std::ws skips the blank after the numbers and getline takes what is left.
        if (fields >> view.scale >> view.position.x >> view.position.y &&
            std::getline(fields >> std::ws, level) && !level.empty() && std::isfinite(view.scale) &&
            std::isfinite(view.position.x) && std::isfinite(view.position.y))
        {
            // A scale outside the editor's limits, such as 0, is brought back into them before the
            // camera can use it.
            view.scale = std::clamp(view.scale, kMinScale, kMaxScale);
            m_views[level] = view;
        }
    }
}

void LevelEditor::RecallView()
{
    Camera* camera = EditorCamera();
    const auto found = m_views.find(m_levelFile);
    if (!camera || found == m_views.end())
        return;
    camera->m_Scale = found->second.scale;
    // The stored view has its z as well, but the file does not, so the camera keeps the z it has.
    camera->SetPosition(found->second.position.x, found->second.position.y, camera->Position().z);
    if (GraphicsSys::HasInstance())
        GraphicsSys::Instance()->UpdateProjection();
}

void LevelEditor::AnswerUnsavedChanges(PopupButton button)
{
    // Taken out of its slot before it runs, because the action may itself call ConfirmDiscard and
    // fill the slot again. A moved-from function has no certain content, hence the explicit null.
    std::function<void()> action = std::move(m_pendingAction);
    m_pendingAction = nullptr;
    if (button == PopupButton::Save)
    {
        SaveLevel();
        // A save that failed ends here too, so the action cannot throw the unsaved work away.
        if (HasUnsavedChanges())
            return; // the level needs a name first; the action is dropped
    }
    if (button != PopupButton::Cancel && action)
        action();
}

// ---------------------------------------------------------------------------------------
// Clipboard, insert, delete

void LevelEditor::CopySelection()
{
    // Copies are kept rather than pointers, so pasting still works after the originals are deleted
    // or another level is opened.
    m_clipboard.clear();
    for (Entity* entity : picking::Roots(m_selection))
        m_clipboard.emplace_back(new Entity(*entity, false, true, false), FamilyDeleter());
}

void LevelEditor::PasteClipboard()
{
    if (m_clipboard.empty())
        return;
    m_selection.clear();
    FactorySys* factory = FactorySys::Instance();
    for (const std::shared_ptr<Entity>& copy : m_clipboard)
    {
        Entity* pasted = factory->AddEntity(std::make_unique<Entity>(*copy, true, false, true));
        // Shifted a little, so that the pasted entity does not lie exactly over the one it was
        // copied from.
        if (TransformComponent* transform = TransformOf(pasted))
            transform->Translate({kPasteOffset, kPasteOffset, 0.0f});
        m_selection.push_back(pasted);
    }
    m_previousSelected = m_selected;
    // back() is valid here: the clipboard was not empty, so at least one entity was pasted.
    m_selected = m_selection.back();
    MarkChanged();
}

void LevelEditor::DuplicateSelection()
{
    if (m_selection.empty())
        return;
    FactorySys* factory = FactorySys::Instance();
    std::vector<Entity*> copies;
    for (Entity* entity : picking::Roots(m_selection))
        copies.push_back(factory->AddEntity(std::make_unique<Entity>(*entity, true, false, true)));
    // The copies become the selection and, unlike pasted ones, lie exactly where the originals
    // are.
    m_selection = copies;
    m_previousSelected = m_selected;
    m_selected = m_selection.back();
    MarkChanged();
}

Entity* LevelEditor::InsertEntity()
{
    const Vec3 at = m_editorCamera ? TransformOf(m_editorCamera.get())->GetPosition() : Vec3{};
    Entity* entity = GameLogic::Instance()->SpawnSpriteEntity(at, 0.0f);
    Select(entity);
    MarkChanged();
    return entity;
}

int LevelEditor::LevelCameraCount() const
{
    // The editor's own camera is listed with the level's but is not one of them.
    int count = 0;
    for (const Camera* camera : GraphicsSys::Instance()->Cameras())
        if (camera && camera->m_owner != m_editorCamera.get())
            ++count;
    return count;
}

bool LevelEditor::DeleteEntity(Entity* entity, bool detach)
{
    FactorySys* factory = FactorySys::Instance();
    if (!entity || !factory->Contains(entity))
        return false;
    // Fewer than two cameras means that this entity holds the last one, so the user is told and
    // the entity stays.
    if (entity->GetComponent<Camera>() && LevelCameraCount() < 2)
    {
        m_popups.Request(Popup::LastCamera);
        return false;
    }
    // The loop walks a copy, because destroying a child may change the list. The children are not
    // detached one by one, as their parent goes too.
    const std::vector<Entity*> children = entity->m_children;
    for (Entity* child : children)
        DeleteEntity(child, false);
    if (detach && entity->m_parent)
        entity->m_parent->RemoveChild(entity);
    auto forget = [entity](std::vector<Entity*>& list) { std::erase(list, entity); };
    forget(m_selection);
    forget(m_underCursor);
    // The editor's pointers are dropped before the entity is destroyed, so none of them is left
    // dangling.
    for (Entity** pointer : {&m_selected, &m_pickCandidate, &m_previousSelected, &m_hovered, &m_rangeAnchor})
        if (*pointer == entity)
            *pointer = nullptr;
    factory->DestroyEntity(entity);
    MarkChanged();
    return true;
}

void LevelEditor::DeleteSelection()
{
    // Deleting a parent deletes its children, which may be selected too.
    const std::vector<Entity*> selection = m_selection;
    // DeleteEntity erases from m_selection, which is why the loop runs over a copy, and the
    // factory is asked first because a pointer in it may be dead by now.
    for (Entity* entity : selection)
        if (FactorySys::Instance()->Contains(entity))
            DeleteEntity(entity, true);
    ClearSelection();
}

// ---------------------------------------------------------------------------------------
// Resources

void LevelEditor::RequestRemoveResource(ResourceKind kind)
{
    // Kept for the popup, whose answer comes in a later frame; the popup request itself carries no
    // kind.
    m_removeKind = kind;
    if (m_popups.m_dontAskDelete)
    {
        RemoveResource(kind, m_highlighted[static_cast<int>(kind)]);
        return;
    }
    m_popups.m_deleteWhat = kind == ResourceKind::Audio    ? "audio"
                            : kind == ResourceKind::Sprite ? "spritesheet"
                                                           : "archetype";
    m_popups.Request(Popup::DeleteResource);
}

bool LevelEditor::RemoveResource(ResourceKind kind, const std::string& name)
{
    ResourceManager* resources = ResourceManager::Instance();
    std::string path;
    if (kind == ResourceKind::Archetype)
        path = PathIn(resources->Archetypes(), name);
    else if (kind == ResourceKind::Audio)
        path = PathIn(resources->AudioResources(), name);
    else if (kind == ResourceKind::Sprite)
        path = PathIn(resources->SpriteResources(), name);
    if (path.empty())
        return false;
    if (IsShippedPath(BasePath(), path))
    {
        LogError("LevelEditor: '" + path +
                 "' is part of the game's data, which is only read; it is not removed.");
        return false;
    }
    const fs::path trash = fs::path(UserDataDir() + kTrashFolder);
    std::error_code error;
    fs::create_directories(trash, error);
    const fs::path target = FreeTrashPath(trash, fs::path(path).filename());
    // A rename moves the file in one step but works only within one file system.
    fs::rename(path, target, error);
    if (error)
    {
        // Another file system: copy, and remove the original only once the copy exists.
        std::error_code copyError;
        if (!fs::copy_file(path, target, copyError) || !fs::remove(path, copyError))
        {
            LogError("LevelEditor: '" + path + "' could not be moved to the trash: " + error.message());
            return false;
        }
    }
    Log("LevelEditor::RemoveResource::" + name + " moved to " + target.string());
    if (kind == ResourceKind::Archetype)
        resources->ReloadArchetypes();
    else if (kind == ResourceKind::Audio)
        resources->ReloadAudio();
    else
        resources->ReloadSprites();
    // The highlighted name no longer stands for a resource, so a repeated request finds nothing to
    // remove.
    m_highlighted[static_cast<int>(kind)].clear();
    return true;
}

// ---------------------------------------------------------------------------------------
// Level state, undo and redo

LevelEditor::LevelState LevelEditor::CurrentLevel() const
{
    pugi::xml_document document;
    FactorySys::Instance()->WriteEntities(document.append_child("scene"));
    LevelState state;
    std::ostringstream text;
    document.save(text);
    // `text` is the full document, from which undo and redo rebuild the scene; `edited`, made
    // below, serves only for comparing.
    state.text = text.str();
    // The selected entity's sprite and emitter step through their frames while play is
    // stopped: the frame shown is no edit of the level.
    for (const pugi::xpath_node& node : document.select_nodes("//*[@curr_sprite]"))
        node.node().remove_attribute("curr_sprite");
    std::ostringstream edited;
    document.save(edited);
    state.edited = edited.str();
    return state;
}

void LevelEditor::RestoreScene(pugi::xml_node scene)
{
    // The editor's camera takes over first, so that graphics does not hold one of the level's
    // cameras while they are destroyed.
    GraphicsSys::Instance()->SetActiveCamera(EditorCamera());
    if (SoundSys::HasInstance())
        SoundSys::Instance()->StopAll();
    // Before Clear, which destroys the entities these pointers refer to.
    ForgetEntities();
    FactorySys* factory = FactorySys::Instance();
    factory->Clear(false);
    g_nameCounts.clear();
    GameLogic::Instance()->UnloadLevel();
    // Marks where the new entities begin, in case some are still listed; KeepRecordedNames renames
    // only those from here on.
    const size_t firstRead = factory->m_entities.size();
    for (pugi::xml_node element : scene.children())
        factory->ReadEntityElement(element);
    KeepRecordedNames(scene, firstRead);
}

void LevelEditor::RestoreText(const std::string& text)
{
    pugi::xml_document document;
    // Text that does not parse leaves the scene as it is.
    if (!document.load_string(text.c_str()))
        return;
    RestoreScene(document.child("scene"));
}

void LevelEditor::StartHistory()
{
    m_history.Clear();
    m_committed = CurrentLevel();
    m_saved = m_committed.edited;
    m_changeCheck = false;
    // Taken again after the next draw, which puts out-of-range sprite frames right: that
    // correction is part of the level as opened, not an edit.
    m_baselinePending = true;
    UpdateTitle();
}

void LevelEditor::MarkSaved()
{
    // Brings m_committed up to date first; otherwise an edit already written to the file would be
    // noticed later and count as unsaved.
    TrackChanges(true);
    m_saved = m_committed.edited;
    UpdateTitle();
}

bool LevelEditor::HasUnsavedChanges() const
{
    // Compared by content, so undoing back to the saved state leaves nothing unsaved.
    return m_committed.edited != m_saved;
}

void LevelEditor::TakePendingBaseline()
{
    if (!m_baselinePending)
        return;
    m_baselinePending = false;
    m_committed = CurrentLevel();
    // For a recovered level the saved text is left empty. A written document holds at least its
    // scene element, so the two differ and the level counts as changed until it is saved.
    m_saved = m_recovered ? std::string() : m_committed.edited;
    m_recovered = false;
    UpdateTitle();
}

void LevelEditor::TrackChanges(bool now)
{
    // Writing out the whole level is costly, so without `now` it happens only when a check was
    // asked for.
    if (!now && !m_changeCheck)
        return;
    m_changeCheck = false;
    LevelState current = CurrentLevel();
    // Equal `edited` texts mean that at most a sprite frame has moved on, which makes no undo
    // step.
    if (current.edited == m_committed.edited)
        return;
    // The history gets the state before the edit, which is the one undo has to return to. The
    // moved-from text is replaced right after.
    m_history.Record(std::move(m_committed.text));
    m_committed = std::move(current);
    UpdateTitle();
}

void LevelEditor::Undo()
{
    // An edit still pending becomes a step of its own first; otherwise undo would jump past it to
    // an older state.
    TrackChanges(true);
    // The present text is handed over so that redo can come back to it.
    if (std::optional<std::string> state = m_history.Undo(m_committed.text))
    {
        RestoreText(*state);
        // Written out anew from the rebuilt scene, so that the next TrackChanges compares like
        // with like and does not take the undo itself for an edit.
        m_committed = CurrentLevel();
        UpdateTitle();
    }
}

void LevelEditor::Redo()
{
    TrackChanges(true);
    // Mirrors Undo: the present text goes to the history, so that the step can be undone again.
    if (std::optional<std::string> state = m_history.Redo(m_committed.text))
    {
        RestoreText(*state);
        m_committed = CurrentLevel();
        UpdateTitle();
    }
}

void LevelEditor::UpdateTitle()
{
    if (!TheApp().HasWindow() || !TheApp().NativeWindow())
        return;
    // The game's own title while it plays; the level's file while it is edited.
    std::string title = AppHost::kWindowTitle;
    if (m_editing)
        title += " - " +
                 (m_levelFile.empty() ? std::string("new level") : fs::path(m_levelFile).filename().string());
    if (m_editing && HasUnsavedChanges())
        title += " - unsaved changes";
    // Called after many small steps, so the window is touched only when the text differs from the
    // one shown.
    if (title == m_shownTitle)
        return;
    m_shownTitle = title;
    platform::SetWindowTitle(TheApp().NativeWindow(), title);
}
