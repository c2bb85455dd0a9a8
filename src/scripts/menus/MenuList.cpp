/*
 * Runs a menu of text rows and level buttons for one frame at a time. Update reads the keys, takes
 * over the new items, lets pointer movement and then a click choose a row, and moves the highlight
 * by key before it presses, adjusts or goes back. A row's outcome is returned to the caller, while
 * a highlighted button is pressed through its own script and leaves the result at None. Hit
 * testing and drawing share one scale from the design to the window, so rows are hit where they
 * are drawn.
 */
#include "scripts/menus/MenuList.h"

#include "core/AppHost.h"
#include "core/Colour.h"
#include "entities/Entity.h"
#include "graphics/GraphicsSys.h"
#include "platform/VirtualKeys.h"
#include "scripts/Script.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuEntities.h"

#include <algorithm>

namespace
{
constexpr float kTextScale = 0.42f;
constexpr float kValueColumn = 160.0f; // design pixels from a row's left edge
const Colour kText{240, 226, 190, 255};
const Colour kHighlight{255, 190, 90, 255};
const Colour kShadow{0, 0, 0, 200};

Button* ButtonOf(Entity* entity)
{
    return entity ? entity->GetComponent<Button>() : nullptr;
}

// The window's size over the design's; 1 without a renderer.
void WindowScale(float& sx, float& sy, float& height)
{
    sx = sy = 1.0f;
    height = MenuList::kDesignHeight;
    if (!GraphicsSys::HasInstance())
        return;
    const GraphicsSys* graphics = GraphicsSys::Instance();
    // A zero size would make the scale 0, and RowUnderPointer divides by it.
    if (graphics->Width() == 0 || graphics->Height() == 0)
        return;
    sx = static_cast<float>(graphics->Width()) / MenuList::kDesignWidth;
    sy = static_cast<float>(graphics->Height()) / MenuList::kDesignHeight;
    height = static_cast<float>(graphics->Height());
}

bool Selectable(const MenuList::Item& item)
{
    // A text row needs just its own flag; a button must also be enabled at this moment.
    return item.selectable && (!item.button || menu::IsEnabled(item.button));
}
} // namespace

void MenuList::Forget()
{
    m_items.clear();
    m_highlighted = kNone;
    m_highlightedButton = nullptr;
}

void MenuList::ShowButtonHighlight()
{
    Entity* button = m_highlighted < m_items.size() ? m_items[m_highlighted].button : nullptr;
    if (button == m_highlightedButton)
        return;
    // The old button is still one of the menu's only when it is among this frame's items.
    const bool oldKnown =
        std::any_of(m_items.begin(), m_items.end(),
                    [this](const Item& item) { return item.button == m_highlightedButton; });
    // The old pointer is compared before it is followed, since its entity may be gone. If it is
    // not in the list, it is dropped untouched.
    if (oldKnown)
        if (Button* old = ButtonOf(m_highlightedButton))
            old->SetPadHighlight(false);
    m_highlightedButton = button;
    if (Button* now = ButtonOf(button))
        now->SetPadHighlight(true);
}

void MenuList::MoveHighlight(int step)
{
    const auto count = static_cast<long>(m_items.size());
    if (count == 0)
        return;
    // With nothing highlighted the walk starts just outside the list, so Down lands on the first
    // item and Up on the last.
    long index = m_highlighted < m_items.size() ? static_cast<long>(m_highlighted) : (step > 0 ? -1 : count);
    for (long tried = 0; tried < count; ++tried)
    {
        // The remainder of a negative number is negative in C++, hence the second + count. From
        // item 0 of 4 with step -1: -1 % 4 + 4 = 3, the last item. Unselectable items are stepped
        // over, and after count tries the highlight stays as it was.
        index = ((index + step) % count + count) % count;
        if (Selectable(m_items[static_cast<size_t>(index)]))
        {
            m_highlighted = static_cast<size_t>(index);
            return;
        }
    }
}

size_t MenuList::RowUnderPointer(float x, float y) const
{
    float sx = 1.0f, sy = 1.0f, height = kDesignHeight;
    WindowScale(sx, sy, height);
    // The pointer is brought back to design pixels, the units in which items give their places.
    const float dx = x / sx;
    const float dy = y / sy;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const Item& item = m_items[i];
        if (item.button || !item.selectable)
            continue;
        // The item's y is the text baseline, so the row reaches 25.5 pixels above it and 8.5
        // below: a row at y = 100 covers 74.5 to 108.5. Where rows overlap, the earlier one is
        // taken.
        if (dx >= item.x && dx <= item.x + kRowWidth && dy >= item.y - kRowHeight * 0.75f &&
            dy <= item.y + kRowHeight * 0.25f)
            return i;
    }
    return kNone;
}

MenuList::Result MenuList::Update(Script& reader, std::vector<Item> items)
{
    // The single | asks about both keys without stopping at the first that is pressed, and the two
    // together count as one step.
    const bool up = reader.KeyPressed(VK_GAMEPAD_DPAD_UP) | reader.KeyPressed(VK_UP);
    const bool down = reader.KeyPressed(VK_GAMEPAD_DPAD_DOWN) | reader.KeyPressed(VK_DOWN);
    const bool left = reader.KeyPressed(VK_GAMEPAD_DPAD_LEFT) | reader.KeyPressed(VK_LEFT);
    const bool right = reader.KeyPressed(VK_GAMEPAD_DPAD_RIGHT) | reader.KeyPressed(VK_RIGHT);
    const bool press = reader.KeyPressed(VK_GAMEPAD_A) | reader.KeyPressed(VK_RETURN);
    const bool back = reader.KeyPressed(VK_GAMEPAD_B) | reader.KeyPressed(VK_ESCAPE);

    // The same item stays highlighted while the list keeps its shape.
    if (items.size() != m_items.size())
        m_highlighted = kNone;
    m_items = std::move(items);
    // An item can become disabled while the list keeps its length, so the kept index is checked
    // against the new items.
    if (m_highlighted < m_items.size() && !Selectable(m_items[m_highlighted]))
        m_highlighted = kNone;

    Result result;
    AppHost& app = TheApp();
    const Vec2 pointer = app.HasWindow() ? app.MousePosition() : Vec2{-1.0f, -1.0f};
    // Hover sets the highlight just on frames when the pointer moves; otherwise a resting pointer
    // would pull it back from the keys. Without a window the position equals the initial m_mouse,
    // so no move is seen.
    const bool moved = pointer.x != m_mouse[0] || pointer.y != m_mouse[1];
    m_mouse[0] = pointer.x;
    m_mouse[1] = pointer.y;
    const size_t hovered = RowUnderPointer(pointer.x, pointer.y);
    if (moved)
    {
        m_highlighted = hovered;
        menu::LetKeysLead(false);
    }
    if (up != down || left != right || press)
        menu::LetKeysLead(true);
    // Only a click on a row is taken: one elsewhere is a button's.
    if (hovered != kNone && app.TakeMouseRelease(0))
    {
        m_highlighted = hovered;
        const Item& item = m_items[hovered];
        float sx = 1.0f, sy = 1.0f, height = kDesignHeight;
        WindowScale(sx, sy, height);
        // The split lies 160 + 40 = 200 design pixels from the row's left edge. In an adjustable
        // row at x = 100, a click left of 300 lowers the value, even on the label, and one from
        // 300 on raises it.
        const bool lower = pointer.x / sx < item.x + kValueColumn + 40.0f;
        result = {item.adjustable ? (lower ? Action::Lower : Action::Raise) : Action::Press, hovered};
    }

    // Opposite keys pressed together cancel out. This comes after the pointer's choice, so a key
    // steps on from the row just hovered.
    if (up != down)
        MoveHighlight(down ? 1 : -1);
    ShowButtonHighlight();
    // A click has already filled the result and wins over the keys in the same frame.
    if (result.action == Action::None && m_highlighted < m_items.size())
    {
        const Item& item = m_items[m_highlighted];
        if (press && item.button)
            ButtonOf(item.button)->PadPress();
        else if (press)
            result = {Action::Press, m_highlighted};
        else if (item.adjustable && left != right)
            result = {left ? Action::Lower : Action::Raise, m_highlighted};
    }
    if (back && result.action == Action::None)
        result = {Action::Back, kNone};
    // Drawing comes last so that the rows show the highlight this frame ended with.
    Draw();
    return result;
}

void MenuList::Draw() const
{
    if (!GraphicsSys::HasInstance())
        return;
    GraphicsSys* graphics = GraphicsSys::Instance();
    float sx = 1.0f, sy = 1.0f, height = kDesignHeight;
    WindowScale(sx, sy, height);
    const float scale = kTextScale * sy;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const Item& item = m_items[i];
        if (item.button)
            continue;
        const Colour colour = i == m_highlighted ? kHighlight : kText;
        const float x = item.x * sx;
        // Items measure y down from the top while the text is placed up from the bottom: in a
        // window 1080 high, y = 100 becomes 1080 - 150 = 930.
        const float baseline = height - item.y * sy;
        auto line = [&](const std::string& text, float at)
        {
            // The shadow goes first so that the text covers it.
            graphics->DrawScreenText({text, at + 2.0f, baseline - 2.0f, scale, kShadow});
            graphics->DrawScreenText({text, at, baseline, scale, colour});
        };
        line(item.label, x);
        if (!item.value.empty())
            line(item.adjustable ? "< " + item.value + " >" : item.value, x + kValueColumn * sx);
    }
}
