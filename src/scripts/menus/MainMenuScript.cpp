#include "scripts/menus/MainMenuScript.h"

#include "core/AppHost.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuEntities.h"

namespace
{
using Request = MainMenuScript::Request;

constexpr const char* kPanelTags[MainMenuScript::PanelCount] = {
    "HTP Menu", "Confirmation Menu", "Credit Menu", "Level Select Menu", "Options Menu"};

constexpr const char* kButtonTags[MainMenuScript::ButtonCount] = {
    "Start Game Button", "HTP Game Button", "Level Select Button", "Quit Game Button", "Credits Button",
    "Options Button",    "Yes Button",      "No Button",           "Back Button",      "lvl1 Button",
    "lvl2 Button",       "lvl3 Button",     "lvl4 Button",         "VolOn Button",     "VolOff Button",
    "Fullscreen Button", "Windowed Button"};

constexpr const char* kLogoTag = "Tolvara Logo";
constexpr float kPanelRise = 100.0f;

constexpr MainMenuScript::ButtonSlot kMainButtons[] = {
    MainMenuScript::StartGameButton, MainMenuScript::HtpButton,  MainMenuScript::LevelSelectButton,
    MainMenuScript::OptionsButton,   MainMenuScript::QuitButton, MainMenuScript::CreditsButton};

// The buttons of the sub-panels, hidden until their panel opens.
constexpr MainMenuScript::ButtonSlot kSubPanelButtons[] = {
    MainMenuScript::BackButton,     MainMenuScript::Lvl1Button,      MainMenuScript::Lvl2Button,
    MainMenuScript::Lvl3Button,     MainMenuScript::Lvl4Button,      MainMenuScript::YesButton,
    MainMenuScript::NoButton,       MainMenuScript::VolOffButton,    MainMenuScript::VolOnButton,
    MainMenuScript::WindowedButton, MainMenuScript::FullscreenButton};

// The main menu's request for each button type (Count: none).
constexpr Request kRequestOfType[kButtonTypeCount] = {
    Request::StartGame,   Request::Count,  Request::HowToPlay, Request::Quit,    Request::Yes,
    Request::No,          Request::Back,   Request::Credits,   Request::Options, Request::Fullscreen,
    Request::VolumeOff,   Request::Level1, Request::Level2,    Request::Level3,  Request::Level4,
    Request::LevelSelect, Request::Count,  Request::Windowed,  Request::VolumeOn};
} // namespace

MainMenuScript::MainMenuScript() : ScriptClass(kTypeName, ScriptKind::MainMenuScript) {}

bool MainMenuScript::Post(ButtonType type)
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kButtonTypeCount || kRequestOfType[index] == Request::Count)
        return false;
    m_requests[static_cast<size_t>(kRequestOfType[index])] = true;
    return true;
}

bool MainMenuScript::Take(Request request)
{
    const bool set = m_requests[static_cast<size_t>(request)];
    m_requests[static_cast<size_t>(request)] = false;
    return set;
}

void MainMenuScript::Init()
{
    m_menuState = Main;
    for (size_t i = 0; i < PanelCount; ++i)
    {
        m_panels[i] = menu::LastChildTagged(m_owner, kPanelTags[i]);
        if (!m_panels[i])
            ReportMissing(std::string("has no child tagged \"") + kPanelTags[i] + "\"");
    }
    for (size_t i = 0; i < ButtonCount; ++i)
    {
        m_buttons[i] = menu::LastChildTagged(m_owner, kButtonTags[i]);
        if (!m_buttons[i] && i != OptionsButton)
            ReportMissing(std::string("has no child tagged \"") + kButtonTags[i] + "\"");
    }
    m_logo = menu::LastChildTagged(m_owner, kLogoTag);
    for (ButtonSlot slot : kSubPanelButtons)
    {
        menu::Hide(m_buttons[slot]);
        menu::InitButton(m_buttons[slot]);
        menu::Disable(m_buttons[slot]);
    }
    const Vec3 origin = menu::PositionOf(m_owner);
    for (Entity* panel : m_panels)
    {
        // A panel left on show in the level would cover the main buttons.
        menu::Hide(panel);
        MoveEntityTo(panel, {origin.x, origin.y + kPanelRise, 0.0f});
    }
    menu::ShowCursor();
    Log("MainMenuScript::Init::Ready");
}

void MainMenuScript::Exit()
{
    m_panels.fill(nullptr);
    m_buttons.fill(nullptr);
    m_logo = nullptr;
    m_pad.Forget();
    const bool start = Pending(Request::StartGame);
    const bool levelSelect = Pending(Request::LevelSelect);
    m_requests.fill(false);
    m_requests[static_cast<size_t>(Request::StartGame)] = start;
    m_requests[static_cast<size_t>(Request::LevelSelect)] = levelSelect;
}

void MainMenuScript::Update(double)
{
    if (!m_menuActive)
    {
        ReactivateAfterFailedChange();
        return;
    }
    NavigateByPad();
    switch (m_menuState)
    {
    case Main:
        HandleMain();
        break;
    case LevelSelect:
        HandleLevelSelect();
        break;
    case HowToPlay:
        if (Take(Request::Back))
        {
            CloseSubPanel(HtpPanel, {BackButton});
            m_menuState = Main;
        }
        break;
    case Confirmation:
        if (Take(Request::Yes))
        {
            Log("MainMenuScript::Update::Quit");
            m_menuActive = false;
            TheApp().StopEngine();
            g_running = false;
        }
        else if (Take(Request::No))
        {
            CloseSubPanel(ConfirmationPanel, {YesButton, NoButton});
            m_menuState = Main;
        }
        break;
    case Credits:
        if (Take(Request::Back))
        {
            CloseSubPanel(CreditPanel, {BackButton});
            m_menuState = Main;
        }
        break;
    case Options:
        HandleOptions();
        break;
    }
}

void MainMenuScript::HandleMain()
{
    if (Take(Request::StartGame))
    {
        Leave(kOpeningLevel);
        return;
    }
    if (Take(Request::HowToPlay))
    {
        OpenSubPanel(HtpPanel, {BackButton});
        m_menuState = HowToPlay;
    }
    else if (Take(Request::Quit))
    {
        OpenSubPanel(ConfirmationPanel, {YesButton, NoButton});
        m_menuState = Confirmation;
    }
    else if (Take(Request::Credits))
    {
        OpenSubPanel(CreditPanel, {BackButton});
        m_menuState = Credits;
    }
    else if (Take(Request::Options))
    {
        OpenOptions();
        m_menuState = Options;
    }
    else if (Take(Request::LevelSelect))
    {
        OpenSubPanel(LevelSelectPanel, {BackButton, Lvl1Button, Lvl2Button, Lvl3Button, Lvl4Button});
        m_menuState = LevelSelect;
    }
}

void MainMenuScript::HandleLevelSelect()
{
    constexpr Request kLevels[4] = {Request::Level1, Request::Level2, Request::Level3, Request::Level4};
    for (size_t i = 0; i < 4; ++i)
        if (Take(kLevels[i]))
        {
            Leave(kLevelFiles[i]);
            return;
        }
    if (Take(Request::Back))
    {
        CloseSubPanel(LevelSelectPanel, {BackButton, Lvl1Button, Lvl2Button, Lvl3Button, Lvl4Button});
        m_menuState = Main;
    }
}

void MainMenuScript::HandleOptions()
{
    if (Take(Request::Back))
    {
        CloseOptions();
        m_menuState = Main;
        return;
    }
    if (Take(Request::Fullscreen))
    {
        TheApp().ToggleFullscreen();
        RefreshOptions();
    }
    if (Take(Request::Windowed))
    {
        TheApp().ToggleFullscreen();
        RefreshOptions();
    }
    if (Take(Request::VolumeOn))
    {
        g_muted = true;
        RefreshOptions();
    }
    if (Take(Request::VolumeOff))
    {
        g_muted = false;
        RefreshOptions();
    }
}

void MainMenuScript::Leave(const char* levelFile)
{
    Log(std::string("MainMenuScript::Update::Leaving for ") + levelFile);
    m_menuActive = false;
    menu::HideCursor();
    GameLogic::Instance()->ChangeLevel(levelFile);
}

void MainMenuScript::ReactivateAfterFailedChange()
{
    // A level that could not be loaded leaves this menu's level running: without this the
    // player would be left in a menu that takes no clicks.
    if (!g_running || GameLogic::Instance()->ChangePending())
        return;
    Log("MainMenuScript::Update::The level did not load, the menu is back");
    m_menuActive = true;
    menu::ShowCursor();
}

void MainMenuScript::ShowMainButtons()
{
    for (ButtonSlot slot : kMainButtons)
        menu::ShowAndEnable(m_buttons[slot]);
    menu::Show(m_logo);
}

void MainMenuScript::HideMainButtons()
{
    for (ButtonSlot slot : kMainButtons)
        menu::HideAndDisable(m_buttons[slot]);
}

void MainMenuScript::OpenSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons)
{
    HideMainButtons();
    menu::Show(m_panels[panel]);
    for (ButtonSlot slot : buttons)
        menu::ShowAndEnable(m_buttons[slot]);
}

void MainMenuScript::CloseSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons)
{
    menu::Hide(m_panels[panel]);
    for (ButtonSlot slot : buttons)
        menu::HideAndDisable(m_buttons[slot]);
    ShowMainButtons();
}

void MainMenuScript::OpenOptions()
{
    menu::Show(m_panels[OptionsPanel]);
    menu::ShowAndEnable(m_buttons[BackButton]);
    const bool fullscreen = TheApp().Fullscreen();
    if (fullscreen)
    {
        menu::ShowAndEnable(m_buttons[WindowedButton]);
        menu::HideAndDisable(m_buttons[FullscreenButton]);
    }
    else
    {
        menu::ShowAndEnable(m_buttons[FullscreenButton]);
        menu::HideAndDisable(m_buttons[WindowedButton]);
    }
    if (g_muted)
    {
        menu::ShowAndEnable(m_buttons[VolOffButton]);
        menu::HideAndDisable(m_buttons[VolOnButton]);
    }
    else
    {
        menu::ShowAndEnable(m_buttons[VolOnButton]);
        menu::HideAndDisable(m_buttons[VolOffButton]);
    }
    HideMainButtons();
}

void MainMenuScript::CloseOptions()
{
    menu::Hide(m_panels[OptionsPanel]);
    for (ButtonSlot slot : {BackButton, WindowedButton, FullscreenButton, VolOnButton, VolOffButton})
        menu::HideAndDisable(m_buttons[slot]);
    ShowMainButtons();
}

void MainMenuScript::RefreshOptions()
{
    Log(std::string("MainMenuScript::Update::") + (TheApp().Fullscreen() ? "Fullscreen" : "Windowed") +
        (g_muted ? ", muted" : ", sound on"));
    OpenOptions();
    TheApp().SaveSettings();
}

void MainMenuScript::NavigateByPad()
{
    std::vector<Entity*> shown(m_buttons.begin(), m_buttons.end());
    Entity* back = nullptr;
    if (m_menuState == Confirmation)
        back = m_buttons[NoButton];
    else if (m_menuState != Main)
        back = m_buttons[BackButton];
    m_pad.Update(*this, std::move(shown), back);
}
