#pragma once

#include <vector>

class Entity;
class Script;

// Gamepad use of a menu: the d-pad moves a highlight over the buttons the menu offers,
// in reading order (top to bottom, then left to right; up and left go back, down and
// right forward, wrapping), south presses the highlighted button and east presses the
// menu's way back. Moving the mouse drops the highlight.
class MenuPad
{
public:
    // One frame: `reader` is the menu script (its key edges are used), `buttons` the
    // buttons on show, `back` the button east presses (null: none).
    void Update(Script& reader, std::vector<Entity*> buttons, Entity* back);
    // Drops the highlight without touching the buttons (their entities may be gone).
    void Forget();
    Entity* Highlighted() const { return m_highlighted; }

private:
    void Highlight(Entity* button);

    Entity* m_highlighted = nullptr;
    float m_mouse[2] = {0.0f, 0.0f};
};
