#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

class Entity;
class LevelEditor;

// The "Entities in Scene" window: the level's entities as a tree, with search, sorting
// by name, selection, reparenting by dragging one node onto another, and a context menu
// to delete an entity or take it out of its parent.
class HierarchyWindow
{
public:
    static constexpr size_t kSearchChars = 256;
    static constexpr float kMinWidth = 240.0f;

    void Draw(LevelEditor& editor);
    // How wide the window was last drawn (0 before), so that the view can keep clear of it.
    float Width() const { return m_width; }

    // Every entity whose name contains `text`, case ignored, in list order.
    static std::vector<Entity*> Search(const std::list<std::unique_ptr<Entity>>& entities,
                                       const std::string& text);
    // The factory's list in name order, case ignored.
    static void SortByName(std::list<std::unique_ptr<Entity>>& entities);

    // The window's buttons.
    void RunSearch(const std::string& text);
    void ClearSearch(LevelEditor& editor);
    bool ShowingResults() const { return m_showResults; }
    const std::vector<Entity*>& Results() const { return m_results; }
    // A drop of the selected entity onto `target`: it becomes the target's child unless the
    // target is itself or already its parent; a null target (empty space) detaches it.
    // At most one change a frame.
    bool Drop(LevelEditor& editor, Entity* target);

private:
    void Node(LevelEditor& editor, Entity& entity);
    void ApplyPending(LevelEditor& editor);

    std::string m_search;
    std::vector<Entity*> m_results;
    bool m_showResults = false;
    bool m_reparented = false;
    bool m_nodeHovered = false;
    bool m_draggingNode = false;
    Entity* m_dropTarget = nullptr;
    bool m_dropped = false;
    Entity* m_deleteRequest = nullptr;
    bool m_detachRequest = false;
    // The nodes in the order drawn (this frame's, and the last whole frame's for Shift+click).
    std::vector<Entity*> m_shownOrder;
    std::vector<Entity*> m_lastShownOrder;
    float m_width = 0.0f;
};
