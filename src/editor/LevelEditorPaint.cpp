// Painting with archetypes: the brush, the rectangle fill, erasing with the right button,
// and the palette window to choose the archetype and the tool from.
#include "editor/LevelEditor.h"
#include "editor/Picking.h"
#include "editor/Snap.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "resources/AnimationResource.h"
#include "resources/Archetype.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"
#include "scripts/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

namespace
{
const Colour kBrushColour{255, 200, 0, 255};
constexpr float kPicture = 32.0f;

// Null for an unknown name, an empty entry or an archetype without a template, so callers may use
// m_template unchecked. ResourceManager keeps the ownership.
const Archetype* FindArchetype(const std::string& name)
{
    const auto& archetypes = ResourceManager::Instance()->Archetypes();
    const auto found = archetypes.find(name);
    return found != archetypes.end() && found->second && found->second->m_template ? found->second.get()
                                                                                   : nullptr;
}

// More than touching: boxes that share only an edge lie side by side.
bool Overlap(const picking::Box& a, const picking::Box& b)
{
    // Boxes have to share more than this on both axes. 0 to 32 and 32 to 64 do not overlap, as
    // 32.5 < 32 fails; 0 to 32 and 31 to 63 do. Small rounding errors at a shared edge are
    // swallowed too.
    constexpr float kTouch = 0.5f;
    return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
           b.min.y + kTouch < a.max.y;
}

// Cuts at the first bracket, so "Wall(3)" and "Wall" count as the same kind. Without a bracket
// find gives npos and the whole name is kept.
std::string BaseName(const std::string& name)
{
    return name.substr(0, name.find('('));
}

// The sprite an archetype shows: its own, or its first member's.
const SpriteComponent* PictureSprite(const Entity& entity)
{
    // A sprite without animations is passed over in favour of the children, searched depth first.
    // Whatever is returned therefore has a first animation, which Picture takes with front().
    if (const auto* sprite = entity.GetComponent<SpriteComponent>(); sprite && !sprite->m_animations.empty())
        return sprite;
    for (const Entity* child : entity.m_children)
        if (const SpriteComponent* sprite = PictureSprite(*child))
            return sprite;
    return nullptr;
}

// A small picture of the animation's first frame; an empty square without one.
void Picture(const Animation* animation)
{
    const auto sheet = animation && !animation->m_frames.empty()
                           ? ResourceManager::Instance()->GetSpriteResource(animation->m_sheetName)
                           : nullptr;
    if (!sheet)
    {
        // Takes up the same room as a picture, so the names in the palette stay in line.
        ImGui::Dummy(ImVec2(kPicture, kPicture));
        return;
    }
    const AnimationFrame& frame = animation->m_frames.front();
    // The sheet is a grid of uMax by vMax frames, with zero counted as one to keep the division
    // defined. Frame u 1 of 4 columns covers texture coordinates 0.25 to 0.5.
    const float columns = frame.uMax ? static_cast<float>(frame.uMax) : 1.0f;
    const float rows = frame.vMax ? static_cast<float>(frame.vMax) : 1.0f;
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(sheet->Texture())),
                 ImVec2(kPicture, kPicture), ImVec2(frame.u / columns, frame.v / rows),
                 ImVec2((frame.u + 1) / columns, (frame.v + 1) / rows));
}

void Picture(const Entity& entity)
{
    const SpriteComponent* sprite = PictureSprite(entity);
    Picture(sprite ? &sprite->m_animations.front() : nullptr);
}

// One frame of the animation in world units (its sheet's pixels); a grid cell without one.
Vec2 FrameSize(const Animation& animation, float fallback)
{
    const auto sheet = animation.m_frames.empty()
                           ? nullptr
                           : ResourceManager::Instance()->GetSpriteResource(animation.m_sheetName);
    if (!sheet || sheet->Width() <= 0 || sheet->Height() <= 0)
        return {fallback, fallback};
    // A 512x256 sheet with 4 columns and 2 rows gives frames of 128x128.
    const AnimationFrame& frame = animation.m_frames.front();
    return {static_cast<float>(sheet->Width()) / static_cast<float>(frame.uMax ? frame.uMax : 1),
            static_cast<float>(sheet->Height()) / static_cast<float>(frame.vMax ? frame.vMax : 1)};
}

// Whether a root entity named like `base` lies over more than the edge of `wanted`.
bool Occupied(const std::string& base, const picking::Box& wanted)
{
    // Only the same kind blocks a place, so different kinds may be painted over each other.
    // Children are left out, as are entities without a pick box.
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (!entity->m_parent && BaseName(entity->m_name) == base)
            if (const std::optional<picking::Box> there = picking::PickBox(*entity);
                there && Overlap(*there, wanted))
                return true;
    return false;
}
} // namespace

// Dropping the armed fill and the stroke's cells keeps a gesture begun with the old tool from
// ending under the new one. Going back to Select leaves the palette open.
void LevelEditor::SetTool(Tool tool)
{
    m_tool = tool;
    m_fillArmed = false;
    m_strokeCells.clear();
    if (tool != Tool::Select)
        m_showPalette = true;
}

void LevelEditor::StepPaintArchetype(int step)
{
    // Takes the same archetypes as the palette lists, so stepping cannot land on one without a
    // template.
    std::vector<std::string> names;
    for (const auto& [name, archetype] : ResourceManager::Instance()->Archetypes())
        if (archetype && archetype->m_template)
            names.push_back(name);
    if (names.empty())
        return;
    const auto at = std::find(names.begin(), names.end(), m_paintArchetype);
    const long count = static_cast<long>(names.size());
    // From nothing chosen, one step forward is the first and one back the last.
    const long from = at == names.end() ? (step > 0 ? -1 : count) : at - names.begin();
    // In C++ the remainder of a negative number is negative, hence the added count. With five
    // names, one back from index 0 gives -1, then 4, the last. From nothing chosen, one forward
    // gives -1 + 1 = 0 and one back 5 - 1 = 4.
    SetPaintArchetype(names[static_cast<size_t>(((from + step) % count + count) % count)]);
    SetStatus("Painting with " + m_paintArchetype, false);
}

Vec2 LevelEditor::GridPoint(Vec2 point) const
{
    return {Snap(point.x, m_snapStep), Snap(point.y, m_snapStep)};
}

// Places one frame of m_paintSprite centred on the cell. Returns null, with nothing placed, if the
// animation is unknown or a piece of that name already lies there.
Entity* LevelEditor::StampSprite(Vec2 cell)
{
    const auto& animations = ResourceManager::Instance()->AnimationResources();
    if (!animations.count(m_paintSprite))
        return nullptr;
    Animation animation = ResourceManager::Instance()->CopyAnimationResource(m_paintSprite);
    // Measured here because the animation is moved into the sprite further down.
    const Vec2 size = FrameSize(animation, static_cast<float>(m_snapStep));
    if (Occupied(m_paintSprite,
                 {{cell.x - size.x / 2, cell.y - size.y / 2}, {cell.x + size.x / 2, cell.y + size.y / 2}}))
        return nullptr;
    Entity* placed = GameLogic::Instance()->SpawnSpriteEntity({cell.x, cell.y, 0.0f}, 0.0f);
    // Occupied goes by the name, so later stamps find this piece through it.
    placed->SetName(m_paintSprite);
    if (auto* transform = placed->GetComponent<TransformComponent>())
    {
        // The scale is the frame's size in world units. It is written straight to the field, so
        // the matrix has to be updated after it.
        transform->m_scale = {size.x, size.y, 1.0f};
        transform->UpdateMatrix();
    }
    if (auto* sprite = placed->GetComponent<SpriteComponent>())
    {
        sprite->m_animations.push_back(std::move(animation));
        // Follows the push so that the name list covers the new animation.
        sprite->RebuildAnimationNameList();
    }
    Select(placed);
    MarkChanged();
    return placed;
}

// Shared by the brush and the fill. Returns the new entity, or null if there is nothing to paint
// with, the cell was already tried in this stroke, or the place is taken. A chosen sprite goes
// before an archetype.
Entity* LevelEditor::StampAt(Vec2 point)
{
    const Vec2 cell = GridPoint(point);
    // Checked before the cell is recorded, so a stroke with nothing to paint uses up no cells.
    if (m_paintSprite.empty() && !FindArchetype(m_paintArchetype))
        return nullptr;
    // insert reports false for a cell already in the set. A brush held still thus tries its cell
    // once, whether or not that attempt placed anything.
    if (!m_strokeCells.insert({cell.x, cell.y}).second)
        return nullptr;
    if (!m_paintSprite.empty())
        return StampSprite(cell);
    const Archetype* archetype = FindArchetype(m_paintArchetype);
    // Where a copy of the same archetype already lies, painting adds nothing: pieces larger
    // than the grid go down side by side, not in a heap.
    const std::string base = BaseName(archetype->m_template->m_name);
    // Without a pick box there is no test for a taken place, and only the stroke's cells prevent a
    // second copy.
    if (const std::optional<picking::Box> shape = picking::PickBox(*archetype->m_template))
    {
        const auto* origin = archetype->m_template->GetComponent<TransformComponent>();
        const Vec3 from = origin ? origin->GetPosition() : Vec3{};
        // The template's box lies where the template stands, so it is carried over to the cell. A
        // template at x 10 with a box from 0 to 20 and a cell at 64 shifts by 54, giving 54 to 74.
        const Vec2 shift{cell.x - from.x, cell.y - from.y};
        const picking::Box wanted{{shape->min.x + shift.x, shape->min.y + shift.y},
                                  {shape->max.x + shift.x, shape->max.y + shift.y}};
        if (Occupied(base, wanted))
            return nullptr;
    }
    Entity* placed = archetype->Instantiate();
    if (!placed)
        return nullptr;
    if (auto* transform = placed->GetComponent<TransformComponent>())
    {
        const Vec3 at = transform->GetPosition();
        // Moves by the difference in x and y only, so the copy keeps its own z.
        transform->Translate({cell.x - at.x, cell.y - at.y, 0.0f});
    }
    Select(placed);
    MarkChanged();
    return placed;
}

// Stamps every grid point between the corners, both included, and returns how many copies were
// placed. StampAt skips cells of the current stroke, so the caller empties m_strokeCells first.
// The snap step has to be above zero, as the division and both loops depend on it.
size_t LevelEditor::FillRect(Vec2 from, Vec2 to)
{
    const Vec2 a = GridPoint(from);
    const Vec2 b = GridPoint(to);
    const float step = static_cast<float>(m_snapStep);
    // From 0 to 48 with step 16 this is 48 / 16 + 1 = 4 columns. Doubles keep the product from
    // overflowing on a huge rectangle.
    const double columns = std::floor(std::fabs(b.x - a.x) / step) + 1.0;
    const double rows = std::floor(std::fabs(b.y - a.y) / step) + 1.0;
    // Tested before the first stamp, so a fill that is too large leaves the level untouched.
    if (columns * rows > static_cast<double>(kMaxFill))
    {
        SetStatus("Not filled: " + std::to_string(static_cast<long long>(columns * rows)) +
                      " copies are more than " + std::to_string(kMaxFill) + "; choose a larger snap step.",
                  true);
        return 0;
    }
    size_t placed = 0;
    // Cells may be refused: with centred pieces 32 wide and a step of 16, the piece at 0 blocks
    // the cell at 16, and the one at 32 only touches it and is placed.
    for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += step)
        for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x); x += step)
            placed += StampAt({x, y}) ? 1 : 0;
    return placed;
}

// Works on what is drawn at the point, so an invisible entity is not erased by accident. Cameras
// are spared. Returns whether something was deleted.
bool LevelEditor::EraseAt(Vec2 point)
{
    const picking::LayerFilter skip = [this](int layer) { return SkipsLayer(layer); };
    std::vector<Entity*> drawn;
    for (Entity* entity : picking::UnderPoint(LevelEntities(), point, skip))
        if (picking::Drawn(*entity, skip))
            drawn.push_back(entity);
    // Null is passed for the current selection, so the choice does not depend on what is selected.
    Entity* doomed = picking::Choose(drawn, nullptr, skip);
    if (!doomed || doomed->m_isCamera)
        return false;
    DeleteEntity(doomed, true);
    return true;
}

void LevelEditor::Paint()
{
    // A fill begun in the view ends where the button is let go, over a panel too (at the
    // last point the view saw).
    if (m_fillArmed && !ImGui::IsMouseDown(0))
    {
        m_fillArmed = false;
        // Cells left from the stroke would be skipped by the fill.
        m_strokeCells.clear();
        FillRect(m_fillStart, m_fillEnd);
    }
    if (m_uiWantsMouse)
        return;
    GraphicsSys* graphics = GraphicsSys::Instance();
    const Vec2 cell = GridPoint(m_mouseWorld);
    // This size serves the outline only; StampAt works out its own box. A grid cell is shown when
    // nothing with a known size is chosen.
    Vec2 size{static_cast<float>(m_snapStep), static_cast<float>(m_snapStep)};
    if (const Archetype* archetype = FindArchetype(m_paintArchetype))
    {
        if (const std::optional<picking::Box> box = picking::PickBox(*archetype->m_template))
            size = box->Size();
    }
    else if (ResourceManager::Instance()->AnimationResources().count(m_paintSprite))
        size = FrameSize(ResourceManager::Instance()->CopyAnimationResource(m_paintSprite), size.x);
    // A new press starts a new stroke, so cells tried in the last one may be tried again.
    if (ImGui::IsMouseClicked(0))
    {
        m_strokeCells.clear();
        m_fillStart = cell;
        m_fillArmed = m_tool == Tool::Fill;
    }
    m_fillEnd = cell;
    if (m_fillArmed)
    {
        const Vec2 low{std::min(m_fillStart.x, cell.x), std::min(m_fillStart.y, cell.y)};
        const Vec2 high{std::max(m_fillStart.x, cell.x), std::max(m_fillStart.y, cell.y)};
        // The corners are the centres of pieces, so the outline grows by one piece. From 0 to 48
        // with pieces of 16 it is centred on 24 and 64 wide, from -8 to 56.
        graphics->DrawDebugBox({(low.x + high.x) / 2, (low.y + high.y) / 2},
                               {high.x - low.x + size.x, high.y - low.y + size.y}, 0.0f, kBrushColour);
    }
    else
        graphics->DrawDebugBox(cell, size, 0.0f, kBrushColour);
    // Runs on each call while the button is held; StampAt keeps the repeats out.
    if (m_tool == Tool::Brush && ImGui::IsMouseDown(0))
        StampAt(m_mouseWorld);
    // Works with the fill as well as the brush and takes one entity per call, so holding the
    // button over a stack removes it piece by piece.
    if (ImGui::IsMouseDown(1))
        EraseAt(m_mouseWorld);
}

void LevelEditor::PaletteWindow()
{
    // FirstUseEver applies the place and size only when ImGui has none stored, so the user's own
    // layout is kept.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetIO().DisplaySize.x * 0.2f + 20.0f, 40.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300.0f, 480.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Palette", &m_showPalette))
    {
        // The radio values are cast straight to Tool and have to follow the order of its values.
        int tool = static_cast<int>(m_tool);
        bool changed = ImGui::RadioButton("Select (Q)", &tool, 0);
        ImGui::SameLine();
        changed |= ImGui::RadioButton("Brush (B)", &tool, 1);
        ImGui::SameLine();
        changed |= ImGui::RadioButton("Fill (U)", &tool, 2);
        if (changed)
            SetTool(static_cast<Tool>(tool));
        ImGui::TextDisabled(
            "left paints, right erases, middle pans;\n[ and ] choose the archetype before, after");
        ImGui::Separator();
        for (const auto& [name, archetype] : ResourceManager::Instance()->Archetypes())
        {
            if (!archetype || !archetype->m_template)
                continue;
            // The rows share one label, so the pushed name is what tells them apart for ImGui.
            ImGui::PushID(name.c_str());
            // The selectable takes the whole row; the cursor then returns here to draw the picture
            // and the name on top of it.
            const ImVec2 start = ImGui::GetCursorPos();
            if (ImGui::Selectable("##archetype", name == m_paintArchetype, 0, ImVec2(0.0f, kPicture)))
            {
                SetPaintArchetype(name);
                // Choosing a piece while selecting switches to the brush; a fill tool already
                // chosen stays.
                if (m_tool == Tool::Select)
                    SetTool(Tool::Brush);
            }
            ImGui::SetCursorPos(start);
            Picture(*archetype->m_template);
            ImGui::SameLine();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(name.c_str());
            ImGui::PopID();
        }
        ImGui::Separator();
        ImGui::TextDisabled("Sprites (one frame large)");
        for (const auto& [name, resource] : ResourceManager::Instance()->AnimationResources())
        {
            if (!resource)
                continue;
            // The prefix keeps an animation apart from an archetype of the same name.
            ImGui::PushID(("sprite:" + name).c_str());
            const ImVec2 start = ImGui::GetCursorPos();
            if (ImGui::Selectable("##sprite", name == m_paintSprite, 0, ImVec2(0.0f, kPicture)))
            {
                SetPaintSprite(name);
                if (m_tool == Tool::Select)
                    SetTool(Tool::Brush);
            }
            ImGui::SetCursorPos(start);
            // The named local keeps the copy alive while Picture reads it through the pointer.
            const Animation animation = resource->Copy();
            Picture(&animation);
            ImGui::SameLine();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(name.c_str());
            ImGui::PopID();
        }
    }
    // ImGui wants End after every Begin, also when Begin returned false for a collapsed window.
    ImGui::End();
}
