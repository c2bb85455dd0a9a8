#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Entity;
class Script;

// A menu walked with the keyboard or the pad: Up and Down (arrows, d-pad, stick) move a
// highlight over its items in their order, wrapping; Enter (pad south) presses the
// highlighted one; Left and Right change an adjustable one; Escape (pad east) goes back.
// An item is either a button of the level (drawn by its sprite, highlighted and pressed
// like a pad press) or a row of text drawn over the frame, which the mouse hovers and
// clicks too (a click on the left half of an adjustable row's value lowers it). Rows are
// laid out on a 1280 x 720 design scaled to the window.
class MenuList
{
public:
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;
    static constexpr float kRowWidth = 300.0f;
    static constexpr float kRowHeight = 34.0f;
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Item
    {
        Entity* button = nullptr; // a button of the level; null for a text row
        std::string label;
        std::string value; // shown after the label; a row with one and `adjustable` steps
        bool adjustable = false;
        bool selectable = true; // a plain line of text is not
        float x = 0.0f;         // design pixels: left edge and baseline of a text row
        float y = 0.0f;
    };

    enum class Action
    {
        None,
        Press,
        Lower,
        Raise,
        Back,
    };

    struct Result
    {
        Action action = Action::None;
        size_t item = kNone;
    };

    // One frame: the key edges are `reader`'s (the menu script); `items` are the items on
    // show this frame. Draws the text rows, the highlighted one in the highlight colour.
    Result Update(Script& reader, std::vector<Item> items);
    // Drops the highlight (the buttons' entities may be gone).
    void Forget();
    size_t Highlighted() const { return m_highlighted; }
    void Highlight(size_t item) { m_highlighted = item; }

private:
    void MoveHighlight(int step);
    void ShowButtonHighlight();
    size_t RowUnderPointer(float x, float y) const;
    void Draw() const;

    std::vector<Item> m_items;
    size_t m_highlighted = kNone;
    Entity* m_highlightedButton = nullptr;
    float m_mouse[2] = {-1.0f, -1.0f};
};
