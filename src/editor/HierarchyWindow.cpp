/*
 * Draws the scene's entities as a tree each frame and turns clicks, drags and menu choices into
 * editor calls. Draw resets the per-frame flags, passes the top-level entities or the search
 * results to Node, which recurses into open children, and ends with ApplyPending. Selection
 * changes take effect during the walk, while reparenting and deletion are only noted there. Search
 * results are borrowed pointers, so Draw drops those of deleted entities before it uses them.
 */
#include "editor/HierarchyWindow.h"

#include "core/AppHost.h"
#include "editor/LevelEditor.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"

#include <algorithm>
#include <cctype>
#include <imgui.h>

namespace
{
// The lambda takes unsigned char because toupper is undefined for negative values, which bytes
// above 0x7F become where char is signed.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

std::vector<Entity*> HierarchyWindow::Search(const std::list<std::unique_ptr<Entity>>& entities,
                                             const std::string& text)
{
    // An empty text is found in each name, so an empty search returns all entities.
    const std::string wanted = Upper(text);
    std::vector<Entity*> found;
    for (const auto& entity : entities)
        if (Upper(entity->m_name).find(wanted) != std::string::npos)
            found.push_back(entity.get());
    return found;
}

void HierarchyWindow::SortByName(std::list<std::unique_ptr<Entity>>& entities)
{
    // Sorting a std::list relinks its nodes, so entity pointers held elsewhere stay valid, and
    // equal names keep their order.
    entities.sort([](const auto& a, const auto& b) { return NameLessIgnoringCase(a->m_name, b->m_name); });
}

void HierarchyWindow::RunSearch(const std::string& text)
{
    // Cut to 255 characters, so that the text and its closing zero fit the edit buffer in Draw.
    m_search = text.substr(0, kSearchChars - 1);
    m_results = Search(FactorySys::Instance()->m_entities, m_search);
    m_showResults = true;
}

void HierarchyWindow::ClearSearch(LevelEditor& editor)
{
    m_search.clear();
    m_results.clear();
    m_showResults = false;
    editor.ClearSelection();
}

bool HierarchyWindow::Drop(LevelEditor& editor, Entity* target)
{
    Entity* selected = editor.Selected();
    // A refused drop leaves m_reparented unset, so a detach chosen from the menu can still go
    // through in the same frame.
    if (m_reparented || !selected || target == selected)
        return false;
    if (!target)
    {
        if (!selected->m_parent)
            return false;
        selected->m_parent->RemoveChild(selected);
    }
    else if (selected->m_parent == target || !target->AddChild(selected))
        return false;
    m_reparented = true;
    return true;
}

void HierarchyWindow::Draw(LevelEditor& editor)
{
    FactorySys* factory = FactorySys::Instance();
    const AppHost& app = TheApp();
    // m_draggingNode is not reset here, since a drag lasts over many frames.
    m_reparented = false;
    m_nodeHovered = false;
    m_dropped = false;
    m_dropTarget = nullptr;
    // Entities deleted since the search stay out of its results.
    std::erase_if(m_results, [&](Entity* e) { return !factory->Contains(e); });

    // Docked on the left under the menu bar, above the status line; as wide as the
    // designer drags it (from its right edge).
    const float top = ImGui::GetFrameHeight();
    const float height = app.WindowHeight() - 2.0f * top;
    ImGui::SetNextWindowPos(ImVec2(0.0f, top));
    // The size counts only the first time the window appears. Equal minimum and maximum heights
    // below then leave only the width to drag.
    ImGui::SetNextWindowSize(ImVec2(std::max(kMinWidth, app.WindowWidth() * 0.2f), height),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWidth, height), ImVec2(app.WindowWidth() * 0.45f, height));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
    const bool open = ImGui::Begin("Entities in Scene", &editor.m_showHierarchy, flags);
    m_width = ImGui::GetWindowWidth();
    if (open)
    {
        ImGui::TextUnformatted("Search");
        ImGui::SameLine();
        // string::copy writes no closing zero; the zero-filled buffer supplies it.
        char text[kSearchChars] = {};
        m_search.copy(text, kSearchChars - 1);
        ImGui::SetNextItemWidth(-ImGui::CalcTextSize("Go!").x - ImGui::GetStyle().FramePadding.x * 2.0f -
                                ImGui::GetStyle().ItemSpacing.x);
        bool search = ImGui::InputText("##search", text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue);
        m_search = text;
        ImGui::SameLine();
        // The button comes first in the expression, so that it is drawn in the frame Enter was
        // pressed too; the other way round, || would skip it.
        search = ImGui::Button("Go!") || search;
        if (search)
            RunSearch(m_search);
        if (ImGui::Button("Refresh all"))
            SortByName(factory->m_entities);
        ImGui::SameLine();
        if (ImGui::Button("Clear search"))
            ClearSearch(editor);
        ImGui::Text("Total Entities : %zu", factory->m_entities.size());
        ImGui::Separator();

        ImGui::BeginChild("hierarchy_display_0", ImVec2(0.0f, 0.0f), false,
                          ImGuiWindowFlags_HorizontalScrollbar);
        editor.m_hovered = nullptr;
        m_shownOrder.clear();
        if (m_showResults)
        {
            // Every match shows, children too: a search that found a child must show it.
            for (Entity* entity : m_results)
                Node(editor, *entity);
        }
        else
            for (const auto& entity : factory->m_entities)
                if (!entity->m_parent)
                    Node(editor, *entity);
        // A drag let go over the tree but over no node takes the entity out of its parent.
        if (m_draggingNode && ImGui::IsMouseReleased(ImGuiMouseButton_Left) && !m_nodeHovered &&
            ImGui::IsWindowHovered())
            m_dropped = true;
        // The drag ends here, after the nodes and the test above have read the flag. Clearing it
        // earlier would lose the drop in the very frame of the release.
        if (!ImGui::IsMouseDown(ImGuiMouseButton_Left))
            m_draggingNode = m_draggingNode && !ImGui::IsMouseReleased(ImGuiMouseButton_Left);
        ImGui::EndChild();
    }
    // ImGui needs End after each Begin, even when Begin returned false.
    ImGui::End();
    // Copied after the walk, so that a Shift+click inside Node sees a full order and not one that
    // stops at the clicked node.
    m_lastShownOrder = m_shownOrder;
    ApplyPending(editor);
}

void HierarchyWindow::Node(LevelEditor& editor, Entity& entity)
{
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    const std::vector<Entity*>& selection = editor.Selection();
    if (&entity == editor.Selected() ||
        std::find(selection.begin(), selection.end(), &entity) != selection.end())
        flags |= ImGuiTreeNodeFlags_Selected;
    m_shownOrder.push_back(&entity);
    if (entity.m_children.empty())
        flags |= ImGuiTreeNodeFlags_Leaf;
    // The uid serves as the tree id, so entities of the same name open and close separately.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<intptr_t>(entity.m_uid)), flags,
                                        "%s", entity.m_name.c_str());
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left))
    {
        // Ctrl is tested first and wins when both keys are held.
        const ImGuiIO& io = ImGui::GetIO();
        if (io.KeyCtrl)
            editor.ToggleSelected(&entity);
        else if (io.KeyShift)
            editor.SelectRange(&entity, m_lastShownOrder);
        else
            editor.Select(&entity);
    }
    // The detach request carries no entity and acts on the selected one, so the right click has to
    // select this node before its menu is used.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
        editor.Select(&entity);
    // The dragged node stays the active item and would block hovering elsewhere; the flag lets the
    // node under the pointer still register as a drop target.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
    {
        editor.m_hovered = &entity;
        m_nodeHovered = true;
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) && m_draggingNode)
        {
            m_dropTarget = &entity;
            m_dropped = true;
        }
    }
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left))
    {
        m_draggingNode = true;
        // The line from the dragged node to the pointer, kept inside the window.
        const ImVec2 min = ImGui::GetWindowPos();
        const ImVec2 max(min.x + ImGui::GetWindowWidth(), min.y + ImGui::GetWindowHeight());
        ImVec2 to = ImGui::GetMousePos();
        to.x = std::clamp(to.x, min.x, max.x);
        to.y = std::clamp(to.y, min.y, max.y);
        const ImVec2 itemMin = ImGui::GetItemRectMin();
        const ImVec2 itemMax = ImGui::GetItemRectMax();
        ImGui::GetForegroundDrawList()->AddLine(
            ImVec2((itemMin.x + itemMax.x) / 2, (itemMin.y + itemMax.y) / 2), to, IM_COL32(255, 255, 0, 255),
            2.0f);
    }
    // The menu's label is the same for all nodes; the pushed uid keeps their popups apart.
    ImGui::PushID(entity.m_uid);
    if (ImGui::BeginPopupContextItem("item context menu ##"))
    {
        if (ImGui::MenuItem("Delete"))
            m_deleteRequest = &entity;
        if (entity.m_parent && ImGui::MenuItem("Remove From Parent"))
            m_detachRequest = true;
        ImGui::EndPopup();
    }
    ImGui::PopID();
    if (open)
    {
        for (Entity* child : entity.m_children)
            Node(editor, *child);
        ImGui::TreePop();
    }
}

void HierarchyWindow::ApplyPending(LevelEditor& editor)
{
    // The tree is walked first and changed afterwards, so that no list it walks changes under it.
    if (m_dropped)
        Drop(editor, m_dropTarget);
    // A drop that succeeded above has set m_reparented, and the detach is then skipped.
    if (m_detachRequest && editor.Selected() && editor.Selected()->m_parent && !m_reparented)
    {
        editor.Selected()->m_parent->RemoveChild(editor.Selected());
        m_reparented = true;
    }
    m_detachRequest = false;
    // Deletion comes last, because the steps above still use the selected entity, which may be the
    // doomed one.
    if (Entity* doomed = m_deleteRequest)
    {
        m_deleteRequest = nullptr;
        if (FactorySys::Instance()->Contains(doomed))
        {
            editor.DeleteEntity(doomed, true);
            editor.ClearSelection();
            std::erase(m_results, doomed);
        }
    }
}
