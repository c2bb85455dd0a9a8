#pragma once

#include <vector>

class Entity;
class Script;

// Keyboard and gamepad use of a menu: the arrow keys or the d-pad move a highlight over
// the buttons the menu offers, in reading order (top to bottom, then left to right; up and
// left go back, down and right forward, wrapping), Enter or south presses the highlighted
// button, and east (and Escape, where the menu lets it) presses the menu's way back.
// While the keys lead, the pointer's hover is not shown (menu::KeysLead); moving the mouse
// drops the highlight.
class MenuPad
{
public:
    // One frame: `reader` is the menu script (its key edges are used), `buttons` the
    // buttons on show, `back` the button east presses (null: none); Escape presses it too
    // when `escapeGoesBack` (the pause menu keeps Escape for closing itself).
    void Update(Script& reader, std::vector<Entity*> buttons, Entity* back, bool escapeGoesBack);
    // Drops the highlight without touching the buttons (their entities may be gone).
    void Forget();
    // Drops the highlight, the button showing it no more (its entity must still exist).
    void Drop() { Highlight(nullptr); }
    Entity* Highlighted() const { return m_highlighted; }

private:
    void Highlight(Entity* button);

    Entity* m_highlighted = nullptr;
    float m_mouse[2] = {0.0f, 0.0f};
};
