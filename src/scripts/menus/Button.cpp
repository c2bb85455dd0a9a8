/*
 * Handles one menu button: hit testing, hover display and sound, and passing clicks to the menu
 * script on the parent entity. Update merges mouse and pad input into a single click, and
 * PostToMenu sends the button's type to the main or pause menu script. A cooldown kept by
 * GameLogic is checked before a click is acted on and started after one has been accepted.
 */
#include "scripts/menus/Button.h"

#include "audio/AudioComponent.h"
#include "core/AppHost.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/MainMenuScript.h"
#include "scripts/menus/MenuEntities.h"
#include "scripts/menus/PauseMenuScript.h"

#include "core/Globals.h"
#include "core/Log.h"

// The position in this array is the type's number, which is what m_type holds, so an entry put in
// the middle would give existing buttons another label.
const std::array<const char*, kButtonTypeCount> kButtonTypeNames = {
    "Start Game", "Resume Game",  "How To Play", "Quit Game", "Yes",    "No",       "Back",
    "Credits",    "Options",      "Fullscreen",  "VolOff",    "Level1", "Level2",   "Level3",
    "Level4",     "Level Select", "MainMenu",    "Windowed",  "VolOn",  "My Levels"};

Button::Button() : ScriptClass(kTypeName, ScriptKind::Button) {}

void Button::Init()
{
    m_audio = OwnerAudio();
    m_hoverSoundPlayed = false;
}

bool Button::Hovers(float x, float y) const
{
    const AABB* box = Owner<AABB>();
    const TransformComponent* transform = OwnerTransform();
    if (!box || !transform)
        return false;
    const RigidBody* body = OwnerBody();
    const Vec3 offset = body ? body->offset : Vec3{};
    const Vec3 p = transform->GetPosition();
    // The box is relative to the owner and shifted by the body's offset, or by nothing without a
    // body. With x 100, offset 5 and a box from -50 to 50 the button spans 55 to 155, edges
    // included.
    const float left = p.x + offset.x + box->minPos.x;
    const float right = p.x + offset.x + box->maxPos.x;
    const float bottom = p.y + offset.y + box->minPos.y;
    const float top = p.y + offset.y + box->maxPos.y;
    return left <= x && x <= right && bottom <= y && y <= top;
}

void Button::ShowHover(bool hovered)
{
    if (SpriteComponent* sprite = OwnerSprite())
        sprite->m_currSprite = hovered ? kHoverFrame : kNormalFrame;
    if (!hovered)
    {
        // Leaving the button rearms the sound, so it plays once per visit and not on every hovered
        // frame.
        m_hoverSoundPlayed = false;
        return;
    }
    if (m_audio && !m_hoverSoundPlayed)
    {
        PlaySound(kHoverSound, 0);
        m_hoverSoundPlayed = true;
        Log("Button::Update::Hover sound \"" + m_owner->m_name + "\"");
    }
}

void Button::Update(double)
{
    AppHost& app = TheApp();
    const Vec2 mouse = app.MouseWorldPosition();
    const bool mouseOver = Hovers(mouse.x, mouse.y);
    bool clicked = m_padPressed;
    // Cleared before the cooldown test, so a pad press made too early is dropped and does not fire
    // later.
    m_padPressed = false;
    // While the keys lead, a mouse resting on a button does not highlight it, so it cannot compete
    // with the pad's choice.
    ShowHover((mouseOver && !menu::KeysLead()) || m_padHighlighted);
    // The position is tested first, so a button takes the release only when the mouse is over it
    // and leaves it for others otherwise.
    if (mouseOver && app.TakeMouseRelease(0))
    {
        clicked = true;
        menu::LetKeysLead(false);
    }
    GameLogic* logic = GameLogic::Instance();
    if (!clicked || !logic->MenuClickReady())
        return;
    Log("Button::Update::Clicked \"" + m_owner->m_name + "\"");
    if (m_audio)
        PlaySound(kClickSound, 0);
    // A click that the menu turns down starts no cooldown, so the next one can be tried at once.
    if (PostToMenu())
        logic->StartMenuClickCooldown();
}

bool Button::PostToMenu() const
{
    Entity* menu = m_owner ? m_owner->m_parent : nullptr;
    if (!menu)
        return ReportMissing("has no parent menu to post to");
    const ButtonType type = static_cast<ButtonType>(m_type);
    // The same button works in either menu: the global flag, not the button, decides which script
    // the parent must have.
    if (g_inMainMenu)
    {
        if (MainMenuScript* script = menu->GetComponent<MainMenuScript>())
            return script->Post(type);
        return ReportMissing("has a parent without a mainmenuscript");
    }
    if (PauseMenuScript* script = menu->GetComponent<PauseMenuScript>())
        return script->Post(type);
    return ReportMissing("has a parent without a pausemenuscript");
}

namespace
{
// The type names as one NUL-separated list, in value order.
const char* TypeItems()
{
    static const std::string items = []
    {
        std::string joined;
        // Each name keeps its own NUL, and the one c_str adds after the last makes an empty entry
        // that ends the list, as in "Yes", NUL, "No", NUL, NUL.
        for (const char* name : kButtonTypeNames)
            joined.append(name).push_back('\0');
        return joined;
    }();
    // The string is static, so the pointer handed to the field list stays valid after this
    // returns.
    return items.c_str();
}
} // namespace

const FieldList<Button>& Button::Fields()
{
    static const FieldList<Button> list{
        Saved("type", &Button::m_type).ComboRow("Button Type", "##buttontype", TypeItems()),
        Saved("minPos", &Button::m_minPos).VectorRow("Min Position", "##buttonminpos", 2),
        Saved("maxPos", &Button::m_maxPos).VectorRow("Max Position", "##buttonmaxpos", 2),
    };
    return list;
}
