// The editor frame and what it draws: the main menu bar, the windows in their order,
// the save windows, the pop-ups and the selection outline.
#include "core/AppHost.h"
#include "core/BasePath.h"
#include "core/Globals.h"
#include "editor/ImGuiBinding.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyRows.h"
#include "editor/properties/Sections.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "physics/AABB.h"
#include "physics/BC.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"

#include <imgui.h>

namespace
{
const Colour kSelectionColour{0, 201, 87, 255};
// Longest file name the save windows take, without the terminator; SaveWindow adds one byte for
// that.
constexpr size_t kFileNameChars = 200;

// The two collider kinds are tested separately, so an entity with both gets both shapes and one
// with neither draws nothing.
void DrawColliders(const Entity& entity)
{
    if (const auto* box = entity.GetComponent<AABB>())
        box->DrawDebug();
    if (const auto* circle = entity.GetComponent<BC>())
        circle->DrawDebug();
}
} // namespace

// Runs one editor frame. While the game plays, it only watches F6 and returns before any ImGui
// frame is begun. Otherwise the tools and shortcuts run first, then the menu bar, the windows, the
// status line and the pop-up answers, and last the change tracking. Every path that passes
// BeginFrame must also reach EndFrame, so no return may be added between them.
void LevelEditor::Frame(double dt)
{
    // The graphics instance and the window size are used below without further checks, so all
    // three must exist before anything else runs.
    if (!imgui_binding::Initialized() || !TheApp().HasWindow() || !GraphicsSys::HasInstance())
        return;
    // The clamp to exactly 0.0 matters because the F6 test compares with == 0.0. With 0.010 left
    // and a dt of 0.016 the value becomes -0.006, and the next frame sets it to 0.0. This runs
    // before the play check, so the cooldown also expires during a game.
    if (m_keyCooldown > 0.0)
        m_keyCooldown -= dt;
    else
        m_keyCooldown = 0.0;

    if (g_playing)
    {
        // F6 also stops a game that is running, the one started at start-up included.
        const bool f6 = (GetKeyState(FunctionKey(6)) & 0x8000) != 0;
        // Acts on the press, not on the hold: m_f6Down carries the state of the frame before, so a
        // key kept down stops the game once.
        if (f6 && !m_f6Down && m_keyCooldown == 0.0 && TheApp().WindowActive())
        {
            m_keyCooldown = kToggleCooldown;
            StopGame();
        }
        m_f6Down = f6;
        // No ImGui frame consumes input during play, so it is dropped here rather than left for
        // the first editor frame afterwards.
        imgui_binding::DiscardPendingInput();
        return;
    }
    // Kept current while editing too, so that an F6 already held when a game starts does not look
    // like a new press on the first playing frame.
    m_f6Down = (GetKeyState(FunctionKey(6)) & 0x8000) != 0;

    AppHost& app = TheApp();
    GraphicsSys* graphics = GraphicsSys::Instance();
    imgui_binding::BeginFrame(dt, static_cast<float>(app.WindowWidth()),
                              static_cast<float>(app.WindowHeight()), graphics->HasGL());
    UpdateMouseWorld();
    if (!m_editing)
    {
        // The title is refreshed only on the first editing frame after m_editing was false, not on
        // every frame.
        m_editing = true;
        UpdateTitle();
    }
    TakePendingBaseline();
    // A held button, a turned wheel or a released key counts as a possible change, whether or not
    // it altered the level. TrackChanges is called further down, once the input has settled.
    if (ImGui::IsAnyMouseDown() || ImGui::GetIO().MouseWheel != 0.0f)
        MarkChanged();
    // The loop index is passed to ImGui as the key index, so the range 0 to 255 covers every
    // virtual-key code.
    for (int vk = 0; vk < 256; ++vk)
        if (ImGui::IsKeyReleased(vk))
            MarkChanged();

    if (m_tool == Tool::Select)
    {
        // Picking, keeping the selection and the marquee belong to the Select tool alone; any
        // other tool paints instead. The camera, the shortcuts and dragging run with either.
        Pick();
        KeepSelection();
        Marquee();
    }
    else
        Paint();
    CameraControl();
    Keys();
    Drag();

    MenuBar();
    const ImGuiIO& io = ImGui::GetIO();
    // Stored after the tools have run, so code called above that reads these two members sees the
    // values of the previous frame.
    m_uiWantsMouse = io.WantCaptureMouse;
    m_uiWantsKeyboard = io.WantCaptureKeyboard;

    // g_playing was false at the top, but the Controls menu can start a game within this frame.
    // The level windows are then left out, while the rest still runs to close the ImGui frame.
    if (!g_playing)
    {
        DebugDrawing();
        Windows();
        DrawSelectionOutline();
    }
    StatusBar();
    // At most one of the branches below matches, since the answer names a single pop-up.
    const PopupResult answer = m_popups.Draw();
    if (answer.popup == Popup::Recovery)
        AnswerRecovery(answer.button);
    // The numeric value of the resource kind is the index into m_highlighted, so that container
    // needs a slot for each kind that can be removed.
    if (answer.popup == Popup::DeleteResource && answer.button == PopupButton::Ok)
        RemoveResource(m_removeKind, m_highlighted[static_cast<int>(m_removeKind)]);
    if (answer.popup == Popup::UnsavedChanges)
        AnswerUnsavedChanges(answer.button);

    // A change is recorded once the input that makes it has ended: a whole drag, a
    // whole edit of a field, a held arrow key.
    const bool settling = ImGui::IsAnyMouseDown() || ImGui::IsAnyItemActive() || Held(VK_LEFT) ||
                          Held(VK_RIGHT) || Held(VK_UP) || Held(VK_DOWN);
    // Holding the left arrow for 30 frames skips this call 30 times; the first frame with
    // everything released makes it once. The play check keeps a game started in this frame out of
    // the tracking.
    if (!g_playing && !settling)
        TrackChanges();

    imgui_binding::EndFrame(graphics->HasGL());

    // The menu only flips m_fullscreenWanted. The switch waits until EndFrame is done, so the
    // window does not change in the middle of a frame, and two flips within one frame cancel out.
    if (m_fullscreenWanted != m_fullscreenApplied)
    {
        m_fullscreenApplied = m_fullscreenWanted;
        app.ToggleFullscreen();
    }
    ImGuiIO& mutableIo = ImGui::GetIO();
    // ImGui measures a drag from the recorded click position, so moving that to the pointer makes
    // the next delta cover one frame only. For a pointer at x 100, 104 and 110 the deltas are 4
    // and 6, not 4 and 10.
    for (ImVec2& clicked : mutableIo.MouseClickedPos)
        clicked = mutableIo.MousePos;
}

bool LevelEditor::Held(int vk)
{
    // The 0x8000 bit means the key is down. The lowest bit is the toggle state, so a plain
    // non-zero test could report a key that is not held.
    return (GetKeyState(vk) & 0x8000) != 0;
}

// ---------------------------------------------------------------------------------------
// Main menu bar

void LevelEditor::MenuBar()
{
    // As with the menus below, the matching End call is allowed only when Begin returned true.
    if (!ImGui::BeginMainMenuBar())
        return;
    FileMenu();
    EditMenu();
    ViewMenu();
    EntityMenu();
    ResourcesMenu();
    ControlsMenu();
    // The path goes through "%s" so that a percent sign in a file name is not read as a format.
    ImGui::TextDisabled("%s", m_levelFile.empty() ? "(new level)" : m_levelFile.c_str());
    if (HasUnsavedChanges())
        ImGui::TextDisabled("(unsaved changes)");
    ImGui::EndMainMenuBar();
}

void LevelEditor::FileMenu()
{
    if (!ImGui::BeginMenu("File"))
        return;
    if (ImGui::MenuItem("New", "CTRL+N"))
        NewLevel();
    // Opens no file dialog: it toggles the resource window and asks it to focus its levels only
    // when the click shows it, not when it hides it.
    if (ImGui::MenuItem("Open", "CTRL+O"))
    {
        m_showResources = !m_showResources;
        m_resourcesFocusLevels = m_showResources;
    }
    RecentMenu();
    // ImGui takes the item's identity from the part after ###, so it stays the same item when the
    // star appears or goes.
    if (ImGui::MenuItem(HasUnsavedChanges() ? "Save *###Save" : "Save###Save", "CTRL+S"))
        SaveLevel();
    if (ImGui::MenuItem("Save As..", "CTRL+SHIFT+S"))
        m_showLevelSave = !m_showLevelSave;
    if (ImGui::MenuItem("Close File", "CTRL+W"))
        NewLevel();
    if (ImGui::MenuItem("Quit", "ALT+F4"))
        Quit();
    ImGui::EndMenu();
}

void LevelEditor::EditMenu()
{
    if (!ImGui::BeginMenu("Edit"))
        return;
    // The last argument greys the item out when the history has nothing to undo, so Undo is not
    // reached from here with an empty history.
    if (ImGui::MenuItem("Undo", "CTRL+Z", false, m_history.CanUndo()))
        Undo();
    if (ImGui::MenuItem("Redo", "CTRL+Y", false, m_history.CanRedo()))
        Redo();
    ImGui::Separator();
    if (ImGui::MenuItem("Copy", "CTRL+C"))
        CopySelection();
    if (ImGui::MenuItem("Paste", "CTRL+V"))
        PasteClipboard();
    if (ImGui::MenuItem("Duplicate", "CTRL+D"))
        DuplicateSelection();
    // Given a pointer, the item flips the flag itself; Frame compares it with the applied state
    // and does the switch.
    ImGui::MenuItem("FullScreen", "F11", &m_fullscreenWanted);
    ImGui::EndMenu();
}

void LevelEditor::ViewMenu()
{
    if (!ImGui::BeginMenu("View"))
        return;
    // These items flip the show flags in place. The menu bar is drawn before Windows, so a window
    // appears in the same frame as the click.
    ImGui::MenuItem("Show Hierarchy Window", "CTRL+H", &m_showHierarchy);
    ImGui::MenuItem("Show Object Properties", "CTRL+P", &m_showProperties);
    ImGui::MenuItem("Extra Info", "CTRL+E", &m_showOverlay);
    ImGui::MenuItem("Resource Manager", "CTRL+R", &m_showResources);
    ImGui::MenuItem("Layers", "CTRL+L", &m_showLayers);
    ImGui::MenuItem("Palette", "CTRL+B", &m_showPalette);
    ImGui::Separator();
    GraphicsSys* graphics = GraphicsSys::Instance();
    // The grid state sits behind a getter and a setter, so the item flips a local copy, which is
    // written back only on a click.
    if (bool grid = graphics->GridEnabled(); ImGui::MenuItem("Grid", "CTRL+G", &grid))
        graphics->SetGridEnabled(grid);
    int snap = m_snapStep;
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6.0f);
    // The buttons step by 8, or by 64 with Ctrl held: from 16 they give 24 or 80. The typed number
    // goes to SetSnapStep as entered.
    if (ImGui::InputInt("Snap and grid step##snapstep", &snap, 8, 64))
        SetSnapStep(snap);
    if (ImGui::MenuItem("Frame Selection", "F"))
        FrameSelection();
    if (ImGui::MenuItem("Frame Level", "SHIFT+F"))
        FrameLevel();
    ImGui::EndMenu();
}

void LevelEditor::RecentMenu()
{
    // With no recent files the menu is disabled and BeginMenu returns false.
    if (!ImGui::BeginMenu("Open Recent", !m_recentFiles.empty()))
        return;
    // The path is copied and opened after the loop, so opening a level cannot disturb the list
    // while it is being walked.
    std::string chosen;
    for (const std::string& path : m_recentFiles)
        if (ImGui::MenuItem(path.c_str()))
            chosen = path;
    ImGui::EndMenu();
    if (!chosen.empty())
        OpenLevel(chosen);
}

void LevelEditor::EntityMenu()
{
    if (!ImGui::BeginMenu("Entity"))
        return;
    if (ImGui::MenuItem("Insert new entity"))
        InsertEntity();
    if (ImGui::MenuItem("Save as Archetype"))
        m_showArchetypeSave = !m_showArchetypeSave;
    // The item stays enabled with nothing selected; the null check then turns the click into a
    // no-op.
    if (ImGui::MenuItem("Delete entity", "Delete") && m_selected)
    {
        // Only the primary selected entity is deleted, but the whole selection is cleared. That
        // must follow at once, because DrawSelectionOutline reads those pointers later in the same
        // frame.
        DeleteEntity(m_selected, true);
        ClearSelection();
    }
    ImGui::MenuItem("Tag Manager", "CTRL+T", &m_showTagManager);
    ImGui::EndMenu();
}

void LevelEditor::ResourcesMenu()
{
    // The menu can be opened only while the resource window is shown.
    if (!ImGui::BeginMenu("Resources", m_showResources))
        return;
    ResourceManager* resources = ResourceManager::Instance();
    if (ImGui::MenuItem("Add Archetype"))
    {
        // The browser delivers its path in a later call, so the kind is remembered here for
        // AddResourceDialog to choose the right loader.
        m_addResourceKind = ResourceKind::Archetype;
        m_addResourceBrowser.Open("Add Archetype", resources->Directory(ResourceKind::Archetype), ".xml");
    }
    if (ImGui::MenuItem("Add Audio"))
    {
        m_addResourceKind = ResourceKind::Audio;
        m_addResourceBrowser.Open("Add Audio", resources->Directory(ResourceKind::Audio),
                                  ".ogg;.wav;.flac;.mp3");
    }
    if (ImGui::MenuItem("Add Spritesheet"))
    {
        m_addResourceKind = ResourceKind::Sprite;
        m_addResourceBrowser.Open("Add Spritesheet", resources->Directory(ResourceKind::Sprite), ".png");
    }
    // Nothing is removed here: the removal itself happens in Frame, when the DeleteResource pop-up
    // is answered with Ok.
    if (ImGui::MenuItem("Remove Archetype"))
        RequestRemoveResource(ResourceKind::Archetype);
    if (ImGui::MenuItem("Remove Audio"))
        RequestRemoveResource(ResourceKind::Audio);
    if (ImGui::MenuItem("Remove Spritesheet"))
        RequestRemoveResource(ResourceKind::Sprite);
    ImGui::EndMenu();
}

void LevelEditor::ControlsMenu()
{
    if (!ImGui::BeginMenu("Controls"))
        return;
    if (ImGui::MenuItem("Begin Game", "F5"))
        BeginGame();
    if (ImGui::MenuItem("Stop Game", "F6"))
        StopGame();
    ImGui::EndMenu();
}

// ---------------------------------------------------------------------------------------
// Windows

void LevelEditor::DebugDrawing()
{
    if (m_showAllColliders)
        for (const auto& entity : FactorySys::Instance()->m_entities)
            DrawColliders(*entity);
    if (m_showCameraBounds)
        if (const Camera* camera = GameLogic::Instance()->FindCameraComponent())
            camera->DrawBounds();
}

void LevelEditor::Windows()
{
    // Called whatever the show flags say, unlike the windows below.
    m_resourceWindow.Draw(*this); // with the spritesheet window and the animation editor
    if (m_showOverlay)
        m_overlayWindow.Draw(*this);
    if (m_showTagManager)
        m_tagManagerWindow.Draw(m_showTagManager, *this);
    if (m_showHierarchy)
        m_hierarchyWindow.Draw(*this);
    if (m_showProperties)
        m_propertiesPanel.Draw(*this);
    if (m_showLayers)
        LayersWindow();
    if (m_showPalette)
        PaletteWindow();
    // Text after ## is not displayed but is part of the ImGui identity, so both windows can show a
    // button that reads "Save!".
    if (m_showLevelSave)
        SaveWindow("Level Save Window", "##path", "Save!##level", m_levelSaveField, true);
    if (m_showArchetypeSave)
        SaveWindow("Archetype Save Window", "##archepath", "Save!##arche", m_archetypeSaveField, false);
    AddResourceDialog();
}

// Serves both the level and the archetype window; isLevel selects the show flag and the save
// function, while the caller passes matching labels and text field.
void LevelEditor::SaveWindow(const char* title, const char* fieldId, const char* buttonId, std::string& field,
                             bool isLevel)
{
    ImGui::SetNextWindowSize(ImVec2(250.0f, 300.0f), ImGuiCond_FirstUseEver);
    // A reference, so the window's close button clears the right member directly.
    bool& shown = isLevel ? m_showLevelSave : m_showArchetypeSave;
    if (ImGui::Begin(title, &shown, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextUnformatted("Enter filename:");
        char buffer[kFileNameChars + 1] = {};
        // std::string::copy writes no terminator; the zeroed extra byte supplies it. A field of
        // 250 characters is cut to 200 here, and the cut text is stored back below.
        field.copy(buffer, kFileNameChars);
        // With this flag the call returns true only on Enter. The buffer lives for one frame, so
        // its text is written back to the field each time, confirmed or not.
        bool confirm = ImGui::InputText(fieldId, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
        field = buffer;
        ImGui::SameLine();
        // The button stands left of || so that it is drawn every frame; the other way round it
        // would be skipped on the frame Enter is pressed.
        confirm = ImGui::Button(buttonId) || confirm;
        ImGui::TextUnformatted("This save function will just replace any existing files with the same name");
        if (confirm)
        {
            if (isLevel)
                SaveLevelAs(field);
            else
                SaveArchetypeAs(field);
        }
    }
    // Unlike the menu calls, End must follow Begin even when Begin returned false.
    ImGui::End();
}

void LevelEditor::AddResourceDialog()
{
    std::string chosen;
    // Draw returns false on frames that yield no chosen file, so a file is added once per choice.
    if (!m_addResourceBrowser.Draw(chosen))
        return;
    ResourceManager* resources = ResourceManager::Instance();
    // The menu sets only three kinds, so the final branch stands for Sprite.
    if (m_addResourceKind == ResourceKind::Archetype)
        resources->AddArchetypeFile(chosen);
    else if (m_addResourceKind == ResourceKind::Audio)
        resources->AddAudioFile(chosen);
    else
        resources->AddSpriteFile(chosen);
}

void LevelEditor::DrawSelectionOutline()
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    for (const Entity* entity : m_selection)
        if (const auto* t = entity->GetComponent<TransformComponent>())
        {
            const Vec3 p = t->GetPosition();
            // The angle is fixed at 0, so the outline stays axis-aligned, centred on the position
            // and as large as the scale. Entities without a transform get none.
            graphics->DrawDebugBox({p.x, p.y}, {t->m_scale.x, t->m_scale.y}, 0.0f, kSelectionColour);
        }
    // With all colliders shown, DebugDrawing has already drawn this box.
    if (m_selected && !m_showAllColliders)
        if (const auto* box = m_selected->GetComponent<AABB>())
            box->DrawDebug();
}

// ---------------------------------------------------------------------------------------
// Status line and layers

void LevelEditor::StatusBar()
{
    const ImGuiIO& io = ImGui::GetIO();
    const float height = ImGui::GetFrameHeight();
    // Pinned to the bottom edge each frame: with a display 720 high and a bar of 19, the top is at
    // 701.
    ImGui::SetNextWindowPos(ImVec2(0.0f, io.DisplaySize.y - height));
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus;
    // The padding must be pushed before Begin to affect this window, and is popped after End so
    // that it does not leak into others.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 3.0f));
    if (ImGui::Begin("##statusline", nullptr, flags))
    {
        if (m_status.error)
            ImGui::TextColored(ImVec4(1.0f, 0.35f, 0.3f, 1.0f), "%s", m_status.text.c_str());
        else
            ImGui::TextUnformatted(m_status.text.c_str());
        // Places the coordinates near the right edge: on a display 1280 wide they start at 950.
        ImGui::SameLine(std::max(ImGui::GetCursorPosX() + 20.0f, io.DisplaySize.x - 330.0f));
        ImGui::TextDisabled("(%.0f, %.0f)  snap %d  %zu selected", m_mouseWorld.x, m_mouseWorld.y, m_snapStep,
                            m_selection.size());
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

void LevelEditor::LayersWindow()
{
    // The sprite layers in use, lowest first, each with its count of sprites.
    std::map<int, int> used;
    // Copied into a sorted map first, so the checkboxes below can change layer state without
    // touching the container being walked. Layers without sprites get no row.
    for (const auto& [layer, sprites] : GraphicsSys::Instance()->Layers())
        if (!sprites.empty())
            used[static_cast<int>(layer)] = static_cast<int>(sprites.size());
    ImGui::SetNextWindowSize(ImVec2(260.0f, 320.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Layers", &m_showLayers))
    {
        ImGui::TextDisabled("layer      sprites  shown  locked");
        for (const auto& [layer, count] : used)
        {
            // Each row uses the same two checkbox labels, so the layer number is pushed to keep
            // their identities apart.
            ImGui::PushID(layer);
            ImGui::Text("%5d %12d", layer, count);
            ImGui::SameLine(150.0f);
            // The box shows the opposite of the stored state, hence the negation both on reading
            // and on writing.
            if (bool shown = !LayerHidden(layer); ImGui::Checkbox("##shown", &shown))
                SetLayerHidden(layer, !shown);
            ImGui::SameLine(205.0f);
            if (bool locked = LayerLocked(layer); ImGui::Checkbox("##locked", &locked))
                SetLayerLocked(layer, locked);
            ImGui::PopID();
        }
    }
    ImGui::End();
}
