// The editor's mouse and keyboard handling while play is stopped: picking, the
// marquee, the editor camera, the key table and dragging.
#include "core/AppHost.h"
#include "core/Globals.h"
#include "editor/LevelEditor.h"
#include "editor/Picking.h"
#include "editor/Snap.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

namespace
{
// A press on what is not drawn there turns into a marquee once the pointer has moved
// this far (window pixels).
constexpr float kMarqueeSlop = 3.0f;
const Colour kMarqueeColour{155, 48, 255, 255};
// Compared with the whole entity name in CommandKeys, so a tile whose name carries a suffix is
// left alone.
const char* const kFloorTiles = "FloorTiles";

// Takes null, so callers can pass m_selected unchecked; null comes back both for no entity and for
// an entity without a transform.
TransformComponent* TransformOf(const Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}

// The false turns key repeat off: a key held down counts once, on the frame it goes down.
bool Pressed(int vk)
{
    return ImGui::IsKeyPressed(vk, false);
}

bool Contains(const std::vector<Entity*>& list, const Entity* entity)
{
    return std::find(list.begin(), list.end(), entity) != list.end();
}

// ImGui marks a missing mouse with a huge negative position. The window's corner stands in for it,
// so that the world position stays finite.
ImVec2 UiMouse(const ImVec2& position)
{
    return ImGui::IsMousePosValid(&position) ? position : ImVec2(0.0f, 0.0f);
}
} // namespace

// Maps the window's centre to the camera position and turns y over, since window y grows
// downwards. In an 800x600 window with scale 2 and the camera at (100, 50), the pointer at (500,
// 200) gives (300, 250). The picking, dragging and painting below read the result, so it has to be
// refreshed before them. Both points go through the same camera, so their difference is the
// pointer's move alone.
void LevelEditor::UpdateMouseWorld()
{
    const Camera* camera = EditorCamera();
    const float s = camera ? camera->m_Scale : 1.0f;
    const Vec3 c = camera ? camera->Position() : Vec3{};
    const float w = TheApp().HasWindow() ? static_cast<float>(TheApp().WindowWidth()) : 0.0f;
    const float h = TheApp().HasWindow() ? static_cast<float>(TheApp().WindowHeight()) : 0.0f;
    auto toWorld = [&](ImVec2 m) { return Vec2{(m.x - w / 2) * s + c.x, (h / 2 - m.y) * s + c.y}; };
    const ImGuiIO& io = ImGui::GetIO();
    // The UI's previous position is its position less the move of this frame.
    const ImVec2 now = UiMouse(io.MousePos);
    m_mouseWorld = toWorld(now);
    m_mouseWorldPrev = toWorld(ImVec2(now.x - io.MouseDelta.x, now.y - io.MouseDelta.y));
}

// The pointers are borrowed from FactorySys and hold only while their entities live. The list
// itself is a copy, so adding or deleting entities does not disturb a loop over it.
std::vector<Entity*> LevelEditor::LevelEntities() const
{
    std::vector<Entity*> entities;
    for (const auto& entity : FactorySys::Instance()->m_entities)
        entities.push_back(entity.get());
    return entities;
}

// Selects once per press: m_pickedThisPress stays set until the button is up. Only m_selected
// changes here; KeepSelection then brings m_selection into line. A press on nothing gives a null
// candidate and so drops the selection.
void LevelEditor::Pick()
{
    if (ImGui::IsMouseClicked(0) && !m_uiWantsMouse && !m_pickedThisPress)
    {
        const picking::LayerFilter skip = [this](int layer) { return SkipsLayer(layer); };
        const std::vector<Entity*> under = picking::UnderPoint(LevelEntities(), m_mouseWorld, skip);
        Entity* candidate = picking::Choose(under, m_selected, skip);
        // An empty result does not overwrite the list that Tab steps through in Keys.
        if (!under.empty())
            m_underCursor = under;
        // What cannot be seen at the pointer is selected by a click, but a drag from it
        // draws a marquee: a background must not take every drag of the level.
        m_fallbackPick = candidate && candidate != m_selected && !picking::Drawn(*candidate, skip);
        m_pickCandidate = candidate;
        m_previousSelected = m_selected;
        m_selected = candidate;
        m_pickedThisPress = true;
        // Drag measures the whole move from this point, so both values start afresh with the
        // press.
        m_dragStart = m_mouseWorld;
        m_dragApplied = {};
    }
    // Stands outside the test above so that letting go over a panel ends the press too.
    if (!ImGui::IsMouseDown(0))
    {
        m_pickedThisPress = false;
        m_pickCandidate = nullptr;
    }
}

// An entity already in m_selection leaves the list as it is, so pressing on one of several
// selected entities lets Drag move them all. With no m_selected the list is emptied, and
// m_nothingSelected tells Marquee that it may start from a bare spot.
void LevelEditor::KeepSelection()
{
    if (m_selected && !Contains(m_selection, m_selected))
        AddToSelection(m_selected, ImGui::GetIO().KeyCtrl);
    if (!m_selected)
    {
        m_nothingSelected = true;
        m_selection.clear();
        m_underCursor.clear();
    }
}

// A press arms the marquee, holding the button draws it, and letting go stores the end corner and
// sets m_marqueeCommit. The entities are gathered at the top of the following call.
void LevelEditor::Marquee()
{
    if (m_marqueeCommit)
    {
        // The drag may run in any direction, so the corners are sorted first.
        const float left = std::min(m_marqueeStart.x, m_marqueeEnd.x);
        const float right = std::max(m_marqueeStart.x, m_marqueeEnd.x);
        const float bottom = std::min(m_marqueeStart.y, m_marqueeEnd.y);
        const float top = std::max(m_marqueeStart.y, m_marqueeEnd.y);
        // The drag began on an undrawn entity that the press had selected; that entity should not
        // stay among the results.
        if (m_marqueeReplaces)
            ClearSelection();
        for (Entity* entity : LevelEntities())
        {
            const std::optional<picking::Box> box = picking::PickBox(*entity);
            if (!box || Contains(m_selection, entity) ||
                !picking::TakesClicks(*entity, [this](int layer) { return SkipsLayer(layer); }))
                continue;
            // The box has to lie strictly inside. A marquee from 0 to 100 takes a box from 10 to
            // 90 but not one from 0 to 50, and a marquee without extent takes nothing.
            if (box->min.x > left && box->max.x < right && box->min.y > bottom && box->max.y < top)
                m_selection.push_back(entity);
        }
        m_selected = m_selection.empty() ? nullptr : m_selection.back();
        m_nothingSelected = m_selected == nullptr;
        m_marqueeCommit = false;
        m_marqueeReplaces = false;
        // While this is set Drag does nothing, so it is cleared to let the new selection be moved.
        m_fallbackPick = false;
        return;
    }
    // Pick sets m_selected without touching m_nothingSelected, so both are needed to know that the
    // press hit nothing.
    const bool fromNothing = m_nothingSelected && !m_selected;
    if ((!fromNothing && !m_fallbackPick) || m_uiWantsMouse)
    {
        m_marqueeArmed = false;
        return;
    }
    if (ImGui::IsMouseClicked(0))
    {
        m_marqueeStart = m_mouseWorld;
        m_marqueeArmed = true;
    }
    if (!m_marqueeArmed)
        return;
    const Camera* camera = EditorCamera();
    // The slop is in pixels and the positions are in world units: at scale 2, 3 pixels are 6
    // units. Passing it along one axis is enough.
    const float slop = kMarqueeSlop * (camera ? camera->m_Scale : 1.0f);
    const bool moved = std::fabs(m_mouseWorld.x - m_marqueeStart.x) > slop ||
                       std::fabs(m_mouseWorld.y - m_marqueeStart.y) > slop;
    if (ImGui::IsMouseDown(0))
    {
        // From a bare spot the box shows at once; over an undrawn entity it waits until the slop
        // is passed, as the press may still be a click.
        if (!fromNothing && !moved)
            return;
        const Vec2 centre{(m_marqueeStart.x + m_mouseWorld.x) / 2, (m_marqueeStart.y + m_mouseWorld.y) / 2};
        const Vec2 size{std::fabs(m_mouseWorld.x - m_marqueeStart.x),
                        std::fabs(m_mouseWorld.y - m_marqueeStart.y)};
        GraphicsSys::Instance()->DrawDebugBox(centre, size, 0.0f, kMarqueeColour);
        return;
    }
    m_marqueeEnd = m_mouseWorld;
    m_marqueeArmed = false;
    // A click without a drag on what is not drawn keeps it selected.
    m_marqueeCommit = fromNothing || moved;
    m_marqueeReplaces = !fromNothing && moved;
    if (!m_marqueeCommit)
        m_fallbackPick = false;
}

void LevelEditor::CameraControl()
{
    Camera* camera = EditorCamera();
    if (!camera || m_uiWantsMouse)
        return;
    GraphicsSys* graphics = GraphicsSys::Instance();
    const float wheel = ImGui::GetIO().MouseWheel;
    // The scale is world units per pixel, so a smaller one zooms in: one notch up from 1.0 gives
    // 0.9.
    if (wheel != 0.0f)
        ZoomAtPointer(std::clamp(camera->m_Scale - 0.1f * wheel, kMinScale, kMaxScale));
    // The right button erases while painting; the middle button pans with any tool.
    if (ImGui::IsMouseDown(2) || (ImGui::IsMouseDown(1) && m_tool == Tool::Select))
    {
        // The camera goes against the pointer's world move, which keeps the grabbed spot under the
        // pointer.
        const Vec3 at = camera->Position();
        camera->SetPosition(at.x - (m_mouseWorld.x - m_mouseWorldPrev.x),
                            at.y - (m_mouseWorld.y - m_mouseWorldPrev.y), at.z);
        graphics->UpdateProjection();
    }
}

// The caller clamps newScale. With the pointer 200 pixels right of the centre, the camera at x 0
// and the scale going from 1 to 0.5, the camera moves by 200 * 0.5 = 100. The point under the
// pointer was 200 and is still 200 * 0.5 + 100 = 200.
void LevelEditor::ZoomAtPointer(float newScale)
{
    Camera* camera = EditorCamera();
    if (!camera)
        return;
    // The world point under the pointer stays under it.
    const float change = camera->m_Scale - newScale;
    const Vec3 at = camera->Position();
    const ImVec2 pointer = UiMouse(ImGui::GetIO().MousePos);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    camera->m_Scale = newScale;
    camera->SetPosition(at.x + (pointer.x - display.x / 2) * change,
                        at.y + (display.y / 2 - pointer.y) * change, at.z);
    GraphicsSys::Instance()->UpdateProjection();
}

// Returns whether the flag was flipped. The cooldown is shared: one toggle also holds back the
// others, the arrow keys, Delete and Drag. The test is for exactly zero, so the countdown has to
// end at 0.0.
bool LevelEditor::Toggle(bool& flag, double cooldown)
{
    if (m_keyCooldown != 0.0)
        return false;
    flag = !flag;
    m_keyCooldown = cooldown;
    return true;
}

void LevelEditor::Keys()
{
    if (!TheApp().WindowActive() || m_uiWantsKeyboard)
        return;
    Camera* camera = EditorCamera();
    GraphicsSys* graphics = GraphicsSys::Instance();
    if (Pressed(VK_TAB) && !m_underCursor.empty())
    {
        const auto at = std::find(m_underCursor.begin(), m_underCursor.end(), m_selected);
        // Starts at the first entity when the selected one is not in the list, and wraps at the
        // end: of three, index 2 goes to (2 + 1) % 3 = 0.
        const size_t next =
            at == m_underCursor.end() ? 0 : (at - m_underCursor.begin() + 1) % m_underCursor.size();
        m_previousSelected = m_selected;
        m_selected = m_underCursor[next];
    }
    if (camera && Pressed(VK_F1))
    {
        camera->m_Scale = kMaxScale;
        graphics->UpdateProjection();
    }
    if (camera && Pressed(FunctionKey(2)))
    {
        camera->Reset();
        graphics->UpdateProjection();
    }
    if (camera && Pressed(FunctionKey(3)) && TransformOf(m_selected))
    {
        const Vec3 p = TransformOf(m_selected)->GetPosition();
        camera->MoveTo(p.x, p.y, camera->Position().z);
    }
    if (Pressed(FunctionKey(4)))
        Toggle(m_showAllColliders, kToggleCooldown);
    if (Pressed(FunctionKey(5)) && m_keyCooldown == 0.0)
    {
        m_keyCooldown = kToggleCooldown;
        BeginGame();
        // Leaves at once so that no editing key of the same frame acts after play has begun.
        return;
    }
    if (Pressed(FunctionKey(6)) && m_keyCooldown == 0.0)
    {
        m_keyCooldown = kToggleCooldown;
        StopGame();
    }
    if (Pressed(FunctionKey(7)))
        Toggle(m_showCameraBounds, kToggleCooldown);
    if (Pressed(FunctionKey(11)))
        Toggle(m_fullscreenWanted, kFullscreenCooldown);
    // Ctrl is ruled out because Ctrl+B means something else in CommandKeys.
    if (!ImGui::GetIO().KeyCtrl)
    {
        if (Pressed('Q'))
            SetTool(Tool::Select);
        if (Pressed('B'))
            SetTool(Tool::Brush);
        if (Pressed('U'))
            SetTool(Tool::Fill);
        if (Pressed(VK_OEM_4))
            StepPaintArchetype(-1);
        if (Pressed(VK_OEM_6))
            StepPaintArchetype(1);
    }
    if (Pressed('F') && !ImGui::GetIO().KeyCtrl)
    {
        if (ImGui::GetIO().KeyShift)
            FrameLevel();
        else
            FrameSelection();
    }
    if (ImGui::GetIO().KeyCtrl)
        CommandKeys();
    else
        MoveKeys();
}

void LevelEditor::CommandKeys()
{
    const bool shift = ImGui::GetIO().KeyShift;
    // Shift combinations return before the plain ones, so Ctrl+Shift+S does not also save and
    // Ctrl+Shift+Z does not also undo.
    if (shift)
    {
        if (Pressed('1') || Pressed('2'))
        {
            // 1 rounds up to whole units, so (3.2, -3.2) becomes (4, -3); 2 goes to the snap grid.
            // Both put the tile at z 0, and 1 wins if both go down together.
            const bool ceilOnly = Pressed('1');
            for (const auto& entity : FactorySys::Instance()->m_entities)
                if (TransformComponent* t =
                        entity->m_name == kFloorTiles ? TransformOf(entity.get()) : nullptr)
                {
                    const Vec3 p = t->GetPosition();
                    if (ceilOnly)
                        t->SetPosition(std::ceil(p.x), std::ceil(p.y), 0.0f);
                    else
                        t->SetPosition(Snap(p.x, m_snapStep), Snap(p.y, m_snapStep), 0.0f);
                }
            MarkChanged();
        }
        if (Pressed('S'))
            m_showLevelSave = !m_showLevelSave;
        if (Pressed('Z'))
            Redo();
        return;
    }
    if (Pressed('O'))
    {
        m_showResources = !m_showResources;
        // Asks for the levels only when the window opens, not when it closes.
        m_resourcesFocusLevels = m_showResources;
    }
    if (Pressed('R'))
        Toggle(m_showResources, kToggleCooldown);
    if (Pressed('E'))
        Toggle(m_showOverlay, kToggleCooldown);
    if (Pressed('H'))
        Toggle(m_showHierarchy, kToggleCooldown);
    if (Pressed('P'))
        Toggle(m_showProperties, kToggleCooldown);
    if (Pressed('T'))
        Toggle(m_showTagManager, kToggleCooldown);
    if (Pressed('L'))
        Toggle(m_showLayers, kToggleCooldown);
    if (Pressed('B'))
        Toggle(m_showPalette, kToggleCooldown);
    if (Pressed('G'))
        GraphicsSys::Instance()->SetGridEnabled(!GraphicsSys::Instance()->GridEnabled());
    if (Pressed('N') || Pressed('W'))
        NewLevel();
    if (Pressed('S') && !m_showLevelSave)
        SaveLevel();
    if (Pressed('C'))
        CopySelection();
    if (Pressed('V'))
        PasteClipboard();
    if (Pressed('D'))
        DuplicateSelection();
    if (Pressed('A'))
        SelectAll();
    if (Pressed('Z'))
        Undo();
    if (Pressed('Y'))
        Redo();
}

void LevelEditor::MoveKeys()
{
    if (Pressed(VK_DELETE) && !m_selection.empty() && m_keyCooldown == 0.0)
    {
        DeleteSelection();
        m_keyCooldown = kToggleCooldown;
    }
    // Looked up after the deletion above, so it goes by the selection as it stands now. Opposite
    // arrows cancel out, and a held arrow moves m_selected, not the whole selection, by one unit
    // per call.
    if (TransformComponent* t = TransformOf(m_selected); t && m_keyCooldown == 0.0)
    {
        const float dx = (Held(VK_RIGHT) ? 1.0f : 0.0f) - (Held(VK_LEFT) ? 1.0f : 0.0f);
        const float dy = (Held(VK_UP) ? 1.0f : 0.0f) - (Held(VK_DOWN) ? 1.0f : 0.0f);
        if (dx != 0.0f || dy != 0.0f)
            t->Translate2D({dx, dy});
    }
    if (Held(VK_ESCAPE))
    {
        // SetTool also disarms a fill, so Escape drops a rectangle in progress without placing it.
        if (m_tool != Tool::Select)
            SetTool(Tool::Select);
        ClearSelection();
        m_nothingSelected = true;
    }
}

// Does nothing while m_fallbackPick is set, because that drag belongs to Marquee.
void LevelEditor::Drag()
{
    if (!ImGui::IsMouseDown(0) || m_selection.empty() || m_uiWantsMouse || m_keyCooldown != 0.0 ||
        m_fallbackPick || m_tool != Tool::Select || !TheApp().WindowActive())
        return;
    const ImGuiIO& io = ImGui::GetIO();
    const std::vector<Entity*> roots = picking::Roots(m_selection);
    if (io.KeyShift && TransformOf(m_selected))
    {
        const int step = io.KeyAlt ? kFineSnap : m_snapStep;
        const Vec3 from = TransformOf(m_selected)->GetPosition();
        // Brings m_selected to the snapped pointer position and to z 0. The other roots get the
        // same offset, so their spacing stays: from z 5, each moves down by 5.
        const Vec3 offset{Snap(m_mouseWorld.x, step) - from.x, Snap(m_mouseWorld.y, step) - from.y, -from.z};
        if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f)
            return;
        for (Entity* entity : roots)
            if (TransformComponent* t = TransformOf(entity))
                t->Translate(offset);
        // A plain drag after letting Shift go goes on from here.
        m_dragStart = m_mouseWorld;
        m_dragApplied = {};
        return;
    }
    // Whole units from where the drag began: positions that were whole stay whole at any zoom.
    const Vec2 total{std::round(m_mouseWorld.x - m_dragStart.x), std::round(m_mouseWorld.y - m_dragStart.y)};
    // Moves by what is still owed. Pointer offsets of 2.4 and then 2.6 round to 2 and 3, giving
    // steps of 2 and 1. Rounding each frame's move by itself would lose slow drags, as 0.4 rounds
    // to 0 every time.
    const Vec2 delta{total.x - m_dragApplied.x, total.y - m_dragApplied.y};
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    m_dragApplied = total;
    for (Entity* entity : roots)
        if (TransformComponent* t = TransformOf(entity))
            t->Translate2D(delta);
}
