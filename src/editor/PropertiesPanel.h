#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Entity;
class LevelEditor;

// The "Object Properties" window: the selected entity's own rows, one section per
// component it holds, and the rows that add a component to the selection or remove one
// from the selected entity, with the pop-ups that refuse an addition.
class PropertiesPanel
{
public:
    static constexpr float kInitialWidth = 320.0f;
    static constexpr float kMinWidth = 260.0f;
    static constexpr size_t kNameChars = 255;

    void Draw(LevelEditor& editor);
    // How wide the window was last drawn (0 before).
    float Width() const { return m_shownWidth; }

    // Adds `typeName` to every entity of `selection` in order; the code of the pop-up to
    // show (Entity's add codes; the last failure wins), 0 when every addition took.
    static int32_t AddToAll(const std::vector<Entity*>& selection, const std::string& typeName);
    // The title of the pop-up for an add code; null for 0 or an unknown code.
    static const char* PopupTitle(int32_t code);

    void RequestPopup(int32_t code) { m_requested = code; }
    // The code whose pop-up is open, 0 for none.
    int32_t OpenPopup() const { return m_open; }

private:
    void EntityRows(LevelEditor& editor, Entity& entity);
    void AddRemoveRows(LevelEditor& editor, Entity& entity);
    void DrawPopup();

    int32_t m_requested = 0;
    int32_t m_open = 0;
    float m_width = 0.0f; // as the designer left it; 0 until resized
    float m_shownWidth = 0.0f;
};
