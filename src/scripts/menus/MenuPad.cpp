/*
 * Moves a highlight over a menu's enabled buttons by key and presses them through their scripts.
 * The caller passes its buttons afresh each frame; Update checks the remembered highlight against
 * them, drops the disabled ones, sorts the rest by position, and then handles the mouse, the step,
 * the press and the way back in that order. The highlight is kept as an entity pointer, not an
 * index, so it survives a change in the list.
 */
#include "scripts/menus/MenuPad.h"

#include "core/AppHost.h"
#include "entities/Entity.h"
#include "platform/VirtualKeys.h"
#include "scripts/Script.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuEntities.h"

#include <algorithm>

namespace
{
Button* ButtonOf(Entity* entity)
{
    return entity ? entity->GetComponent<Button>() : nullptr;
}

void SortInReadingOrder(std::vector<Entity*>& buttons)
{
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Entity* a, const Entity* b)
                     {
                         const Vec3 pa = menu::PositionOf(a);
                         const Vec3 pb = menu::PositionOf(b);
                         // A greater y is higher up and comes first. Buttons share a row just when
                         // their y values are exactly equal; those at the same spot keep the
                         // caller's order.
                         return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
                     });
}
} // namespace

void MenuPad::Forget()
{
    m_highlighted = nullptr;
}

void MenuPad::Highlight(Entity* button)
{
    if (Button* old = ButtonOf(m_highlighted))
        old->SetPadHighlight(false);
    m_highlighted = button;
    if (Button* now = ButtonOf(m_highlighted))
        now->SetPadHighlight(true);
}

void MenuPad::Update(Script& reader, std::vector<Entity*> buttons, Entity* back, bool escapeGoesBack)
{
    // A d-pad press also holds the arrow it stands for: the or counts it once.
    const bool previous = reader.KeyPressed(VK_GAMEPAD_DPAD_UP) | reader.KeyPressed(VK_GAMEPAD_DPAD_LEFT) |
                          reader.KeyPressed(VK_UP) | reader.KeyPressed(VK_LEFT);
    const bool next = reader.KeyPressed(VK_GAMEPAD_DPAD_DOWN) | reader.KeyPressed(VK_GAMEPAD_DPAD_RIGHT) |
                      reader.KeyPressed(VK_DOWN) | reader.KeyPressed(VK_RIGHT);
    const bool press = reader.KeyPressed(VK_GAMEPAD_A) | reader.KeyPressed(VK_RETURN);
    const bool goBack = reader.KeyPressed(VK_GAMEPAD_B) | (escapeGoesBack && reader.KeyPressed(VK_ESCAPE));

    // Only a button the menu still knows is safe to touch.
    if (std::find(buttons.begin(), buttons.end(), m_highlighted) == buttons.end())
        m_highlighted = nullptr;
    // Disabled buttons leave after the check above, not before: a highlighted button that was just
    // disabled is still known, so Highlight(nullptr) below can switch its highlight off.
    buttons.erase(
        std::remove_if(buttons.begin(), buttons.end(), [](Entity* b) { return !menu::IsEnabled(b); }),
        buttons.end());
    SortInReadingOrder(buttons);

    const Vec2 mouse = TheApp().MousePosition();
    const bool mouseMoved = mouse.x != m_mouse[0] || mouse.y != m_mouse[1];
    m_mouse[0] = mouse.x;
    m_mouse[1] = mouse.y;

    if (mouseMoved)
        menu::LetKeysLead(false);
    auto at = std::find(buttons.begin(), buttons.end(), m_highlighted);
    if (mouseMoved || at == buttons.end())
        Highlight(nullptr);
    // With no enabled button the frame ends here, so the back button is not pressed either.
    if (buttons.empty())
        return;
    if (previous != next || press)
        menu::LetKeysLead(true);
    if (previous != next)
    {
        const auto count = static_cast<std::ptrdiff_t>(buttons.size());
        std::ptrdiff_t index = 0;
        // Going back adds count - 1 instead of subtracting 1, which keeps the sum from going
        // negative: with 4 buttons, back from 0 gives 3 and forward from 3 gives 0. Without a
        // highlight either direction starts at the first button. A highlight that is still set was
        // found in the list, so `at` is valid here.
        if (m_highlighted)
            index = (std::distance(buttons.begin(), at) + (next ? 1 : count - 1)) % count;
        Highlight(buttons[static_cast<size_t>(index)]);
    }
    // A press with nothing highlighted (the first key a player tries) shows where the
    // highlight starts rather than doing nothing.
    if (press && !m_highlighted)
        Highlight(buttons.front());
    else if (press)
        ButtonOf(m_highlighted)->PadPress();
    // IsEnabled also rules out a null back button, so ButtonOf finds a script here.
    if (goBack && menu::IsEnabled(back))
        ButtonOf(back)->PadPress();
}
