/*
 * Runs the pause menu by following the global pause flag, which this script and other code can
 * change. A change of the flag is noticed in Update, and FollowPause then holds or resumes the
 * sounds and shows or hides the menu. Buttons do not act directly: Post records a request by
 * button type, and HandleRequests takes it during a paused Update. Init has to find and lay out
 * the panels and buttons before m_fit records them, because each later placement over the camera
 * is scaled from that record.
 */
#include "scripts/menus/PauseMenuScript.h"

#include <cmath>

#include "audio/SoundSys.h"
#include "core/AppHost.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "platform/VirtualKeys.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuEntities.h"

namespace
{
using Request = PauseMenuScript::Request;

constexpr const char* kPanelTags[PauseMenuScript::PanelCount] = {"HTP Menu", "Confirmation Menu"};
// Init looks up m_buttons[i] by entry i, and the rest of the code indexes by ButtonSlot, so these
// entries and those of kPlacements must keep the order of that enum.
constexpr const char* kButtonTags[PauseMenuScript::ButtonCount] = {
    "Yes Button",      "No Button",        "Resume Game Button", "Back Button",
    "HTP Game Button", "Quit Game Button", "Main Menu Button"};

// Layer above the menu's own and offset from its centre of each button.
struct Placement
{
    uint32_t layerAbove;
    float dy;
};
// The third entry, for the resume button, puts it one layer above the menu and 150 units above its
// centre. The buttons of the sub-panels get higher layers than those of the menu itself.
constexpr Placement kPlacements[PauseMenuScript::ButtonCount] = {
    {3, -200.0f}, {3, -300.0f}, {1, 150.0f}, {2, -250.0f}, {1, 0.0f}, {1, -300.0f}, {1, -150.0f}};

constexpr PauseMenuScript::ButtonSlot kPauseButtons[] = {
    PauseMenuScript::ResumeButton, PauseMenuScript::QuitButton, PauseMenuScript::HtpButton,
    PauseMenuScript::MainMenuButton};
// The buttons a sub-panel disables (they stay on show under it).
constexpr PauseMenuScript::ButtonSlot kCoveredButtons[] = {
    PauseMenuScript::ResumeButton, PauseMenuScript::QuitButton, PauseMenuScript::HtpButton};

constexpr float kScaleX = 1025.0f;
constexpr float kScaleY = 896.0f;
constexpr float kCameraRise = 100.0f;

// The pause menu's request for each button type (Count: none).
constexpr Request kRequestOfType[kButtonTypeCount] = {
    Request::Count, Request::Resume,   Request::HowToPlay, Request::Quit,  Request::Yes,
    Request::No,    Request::Back,     Request::Count,     Request::Count, Request::Count,
    Request::Count, Request::Count,    Request::Count,     Request::Count, Request::Count,
    Request::Count, Request::MainMenu, Request::Count,     Request::Count, Request::Count};
} // namespace

PauseMenuScript::PauseMenuScript() : ScriptClass(kTypeName, ScriptKind::PauseMenuScript) {}

bool PauseMenuScript::Post(ButtonType type)
{
    // The type is used as a table index, so values outside the table are refused, as are types
    // with no request here. Posting a request twice before it is taken counts once, since it is a
    // flag.
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kButtonTypeCount || kRequestOfType[index] == Request::Count)
        return false;
    m_requests[static_cast<size_t>(kRequestOfType[index])] = true;
    return true;
}

// Reading a request also clears it, so a caller that then declines to act has still used it up.
bool PauseMenuScript::Take(Request request)
{
    const bool set = m_requests[static_cast<size_t>(request)];
    m_requests[static_cast<size_t>(request)] = false;
    return set;
}

void PauseMenuScript::Deserialize(pugi::xml_node component)
{
    Script::Deserialize(component);
    if (TransformComponent* transform = OwnerTransform())
    {
        // The width and height are set here whatever the level gave; z alone is kept.
        transform->m_scale = {kScaleX, kScaleY, transform->m_scale.z};
        transform->UpdateMatrix();
    }
}

void PauseMenuScript::Init()
{
    menu::LetKeysLead(false);
    // A missing piece is reported and its slot stays null. Setup goes on, since the menu helpers
    // accept null.
    for (size_t i = 0; i < PanelCount; ++i)
        if (!(m_panels[i] = menu::LastChildTagged(m_owner, kPanelTags[i])))
            ReportMissing(std::string("has no child tagged \"") + kPanelTags[i] + "\"");
    for (size_t i = 0; i < ButtonCount; ++i)
        if (!(m_buttons[i] = menu::LastChildTagged(m_owner, kButtonTags[i])))
            ReportMissing(std::string("has no child tagged \"") + kButtonTags[i] + "\"");

    const Vec3 origin = menu::PositionOf(m_owner);
    const SpriteComponent* sprite = OwnerSprite();
    // Button layers are counted from the menu's own layer, so they keep their order above it
    // wherever the level puts it.
    const uint32_t layer = sprite ? sprite->m_layer : SpriteComponent::kDefaultLayer;
    menu::Hide(m_owner);
    for (Entity* panel : m_panels)
    {
        menu::Hide(panel);
        MoveEntityTo(panel, origin);
    }
    for (size_t i = 0; i < ButtonCount; ++i)
    {
        Entity* button = m_buttons[i];
        menu::Hide(button);
        menu::SetLayer(button, layer + kPlacements[i].layerAbove);
        menu::InitButton(button);
        // Disabling follows InitButton so that the button ends up disabled whatever its Init sets.
        menu::Disable(button);
        MoveEntityTo(button, {origin.x, origin.y + kPlacements[i].dy, 0.0f});
    }
    // Recording comes after all the moves, so the offsets are those of the full layout. Clearing
    // first keeps a second Init from recording the pieces twice.
    m_fit.Clear();
    m_fit.Add(m_owner, origin);
    for (Entity* panel : m_panels)
        m_fit.Add(panel, origin);
    for (Entity* button : m_buttons)
        m_fit.Add(button, origin);
    MoveOverCamera();
    Log("PauseMenuScript::Init::Ready");
}

void PauseMenuScript::Exit()
{
    // The entity pointers are dropped without being followed. The pad is told to Forget, not Drop,
    // because Drop would still reach into the highlighted button.
    m_fit.Clear();
    m_panels.fill(nullptr);
    m_buttons.fill(nullptr);
    m_pad.Forget();
}

void PauseMenuScript::MoveOverCamera()
{
    const Camera* camera = GraphicsSys::Instance()->ActiveCamera();
    const TransformComponent* view = camera ? camera->Transform() : nullptr;
    if (!view)
        return;
    // Laid out for a view of 1920 x 1080 units; a smaller window shows fewer, and the whole
    // menu shrinks about its centre to stay in view.
    const Vec2 size = menu::ActiveViewSize();
    const float factor = m_fit.FactorFor(size);
    // The lift is limited by the same factor and view size as the shrinking, so the raised menu
    // still fits. Offsets are scaled from the record, which lets this run every paused frame
    // without the menu creeping smaller.
    const Vec3 c = view->GetPosition();
    m_fit.Apply({c.x, c.y + m_fit.LiftFor(size, factor, kCameraRise), 0.0f}, factor);
}

void PauseMenuScript::Update(double dt)
{
    m_escapeDebounce = m_escapeDebounce > 0.0 ? m_escapeDebounce - dt : 0.0;
    // The wait must end at exactly 0, since the Escape test below compares with ==. With 0.01 left
    // and a dt of 0.016 the difference is -0.006, which becomes 0.
    if (m_escapeDebounce < 0.0)
        m_escapeDebounce = 0.0;
    // Comparing with the last frame's flag runs FollowPause once per change, whoever made it.
    if (g_paused != m_lastPaused)
        FollowPause(g_paused);
    m_lastPaused = g_paused;
    if (!g_paused)
        return;
    MoveOverCamera(); // the window may change size while the game is paused
    // KeyDown stays true while the key is held. The wait added on pausing keeps the Escape press
    // that opened the menu from closing it at once.
    if (KeyDown(VK_ESCAPE) && m_escapeDebounce == 0.0)
    {
        // Lowering the flag is enough here: the next Update sees the change, and FollowPause then
        // resumes the sounds and hides the menu.
        g_paused = false;
        m_escapeDebounce += kEscapeDebounce;
        menu::HideCursor();
        return;
    }
    // The pad goes first, so a button that posts its request at once when pressed is served in the
    // same frame.
    NavigateByPad();
    HandleRequests();
}

void PauseMenuScript::FollowPause(bool paused)
{
    SoundSys* sound = SoundSys::Instance();
    if (paused)
    {
        // The menu now holds the pause, whatever set it: regaining the focus leaves it to Resume.
        g_pauseFromFocusLoss = false;
        const int held = sound->PauseAll();
        sound->ScaleVolumes(true);
        m_escapeDebounce += kEscapeDebounce;
        // The camera has moved since the level started.
        MoveOverCamera();
        ShowPauseMenu();
        const Vec3 p = menu::PositionOf(m_owner);
        Log("PauseMenuScript::Update::Paused, " + std::to_string(held) + " sounds held, menu at (" +
            std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")");
        return;
    }
    // Undoes the pausing steps in reverse: the volumes are set back before the held sounds play
    // again.
    sound->ScaleVolumes(false);
    sound->ResumeAll();
    Log("PauseMenuScript::Update::Resumed");
    CloseConfirmation();
    CloseHowToPlay();
    // This must follow both Close calls. They enable the covered buttons again, and hiding the
    // menu disables them.
    HidePauseMenu();
    m_confirmationOpen = m_howToPlayOpen = false;
    // Requests still waiting are discarded, or they would act as soon as the game is paused again.
    m_requests.fill(false);
}

void PauseMenuScript::HandleRequests()
{
    // Take stands before the state test, so a request that does not fit is cleared and cannot act
    // later: a Yes with no confirmation open is lost. Each branch that acts returns, so at most
    // one request is carried out per call, and those further down wait for the next.
    if (Take(Request::Yes) && m_confirmationOpen)
    {
        Log("PauseMenuScript::Update::Quit");
        m_confirmationOpen = false;
        g_paused = false;
        TheApp().StopEngine();
        g_running = false;
        return;
    }
    if (Take(Request::No) && m_confirmationOpen)
    {
        CloseConfirmation();
        return;
    }
    if (Take(Request::Quit) && !m_confirmationOpen)
    {
        OpenConfirmation();
        return;
    }
    if (Take(Request::Resume))
    {
        // The menu is hidden at once, while the sounds resume when the next Update notices the
        // flag. HidePauseMenu runs again then, with the same outcome.
        HidePauseMenu();
        Unpause();
        return;
    }
    if (Take(Request::Back) && m_howToPlayOpen)
    {
        Log("PauseMenuScript::Update::How to play closed");
        CloseHowToPlay();
        return;
    }
    if (Take(Request::HowToPlay) && !m_howToPlayOpen)
    {
        Log("PauseMenuScript::Update::How to play open");
        OpenHowToPlay();
        return;
    }
    if (Take(Request::MainMenu))
    {
        Log("PauseMenuScript::Update::Main menu");
        GameLogic::Instance()->ChangeLevel(GameLogic::kMainMenuLevel);
    }
}

void PauseMenuScript::Unpause()
{
    g_paused = false;
    menu::HideCursor();
}

void PauseMenuScript::ShowPauseMenu()
{
    menu::Show(m_owner);
    for (ButtonSlot slot : kPauseButtons)
        menu::ShowAndEnable(m_buttons[slot]);
    // The mouse needs a visible cursor while the menu is up; HidePauseMenu takes it away again.
    menu::ShowCursor();
}

void PauseMenuScript::HidePauseMenu()
{
    menu::Hide(m_owner);
    for (ButtonSlot slot : kPauseButtons)
        menu::HideAndDisable(m_buttons[slot]);
    menu::HideCursor();
}

void PauseMenuScript::OpenHowToPlay()
{
    m_howToPlayOpen = true;
    for (ButtonSlot slot : kCoveredButtons)
        menu::Disable(m_buttons[slot]);
    // The covered buttons are disabled but not hidden, so the panel and its Back button appear
    // over a menu that no longer responds through them.
    menu::Show(m_panels[HtpPanel]);
    menu::ShowAndEnable(m_buttons[BackButton]);
}

void PauseMenuScript::CloseHowToPlay()
{
    // FollowPause calls this even when the panel was not open, so each step must do no harm when
    // repeated.
    m_howToPlayOpen = false;
    for (ButtonSlot slot : kCoveredButtons)
        menu::Enable(m_buttons[slot]);
    menu::Hide(m_panels[HtpPanel]);
    menu::HideAndDisable(m_buttons[BackButton]);
}

void PauseMenuScript::OpenConfirmation()
{
    // While this flag is set, HandleRequests accepts Yes and No and turns a second Quit away, and
    // NavigateByPad makes No the way back.
    m_confirmationOpen = true;
    for (ButtonSlot slot : kCoveredButtons)
        menu::Disable(m_buttons[slot]);
    menu::Show(m_panels[ConfirmationPanel]);
    menu::ShowAndEnable(m_buttons[YesButton]);
    menu::ShowAndEnable(m_buttons[NoButton]);
}

void PauseMenuScript::CloseConfirmation()
{
    m_confirmationOpen = false;
    // The covered buttons come back into use because the menu is normally still on show; when the
    // pause itself is ending, FollowPause hides and disables them afterwards.
    for (ButtonSlot slot : kCoveredButtons)
        menu::Enable(m_buttons[slot]);
    menu::Hide(m_panels[ConfirmationPanel]);
    menu::HideAndDisable(m_buttons[YesButton]);
    menu::HideAndDisable(m_buttons[NoButton]);
}

void PauseMenuScript::NavigateByPad()
{
    // Every button is passed, on show or not: MenuPad leaves out the disabled ones, so opening or
    // closing a panel changes what the keys can reach.
    std::vector<Entity*> shown(m_buttons.begin(), m_buttons.end());
    Entity* back = m_buttons[ResumeButton];
    // The way back closes the topmost choice first: No for the confirmation, Back for the how to
    // play panel, and Resume when neither is open.
    if (m_confirmationOpen)
        back = m_buttons[NoButton];
    else if (m_howToPlayOpen)
        back = m_buttons[BackButton];
    // The false keeps Escape out of the pad's hands, because Update already handles that key with
    // its own wait.
    m_pad.Update(*this, std::move(shown), back, false);
}
