/*
 * Runs the main menu as a small state machine fed by latched requests. Buttons set flags through
 * Post, and Update takes them back with Take in the handler of the current state, so a click that
 * does not suit the open panel stays pending. Opening a panel swaps the main buttons for that
 * panel's own, and closing it swaps them back. Options and My Levels also drive m_list, whose item
 * numbers have to match the order in which their item builders fill the list. Choosing a level or
 * quitting clears m_menuActive, after which Update only refits the view and watches for a failed
 * level change.
 */
#include "scripts/menus/MainMenuScript.h"

#include "audio/SoundSys.h"
#include "core/AppHost.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "platform/KeyBindings.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceManager.h"
#include "scripts/GameLogic.h"
#include "scripts/Progress.h"
#include "scripts/menus/Button.h"
#include "scripts/menus/MenuEntities.h"

#include <algorithm>
#include <cmath>

namespace
{
using Request = MainMenuScript::Request;

// Indexed by Panel, so the order must follow that enum. Init looks the panels up by these tags,
// and the log lines print them.
constexpr const char* kPanelTags[MainMenuScript::PanelCount] = {
    "HTP Menu", "Confirmation Menu", "Credit Menu", "Level Select Menu", "Options Menu", "My Levels Menu"};

// Indexed by ButtonSlot, whose order differs from ButtonType: "Back Button" is slot 8 here, while
// the type Back has the value 6.
constexpr const char* kButtonTags[MainMenuScript::ButtonCount] = {
    "Start Game Button", "HTP Game Button", "Level Select Button", "Quit Game Button", "Credits Button",
    "Options Button",    "Yes Button",      "No Button",           "Back Button",      "lvl1 Button",
    "lvl2 Button",       "lvl3 Button",     "lvl4 Button",         "VolOn Button",     "VolOff Button",
    "Fullscreen Button", "Windowed Button", "My Levels Button"};

constexpr const char* kLogoTag = "Tolvara Logo";
constexpr float kPanelRise = 100.0f;

// The buttons that give way as a group whenever a sub-panel opens and return when it closes. A new
// button of the front page has to be added here, or it stays on show over the panels.
constexpr MainMenuScript::ButtonSlot kMainButtons[] = {
    MainMenuScript::StartGameButton, MainMenuScript::HtpButton,     MainMenuScript::LevelSelectButton,
    MainMenuScript::MyLevelsButton,  MainMenuScript::OptionsButton, MainMenuScript::QuitButton,
    MainMenuScript::CreditsButton};

// Pieces a menu may go without: older main menus have neither.
bool Optional(size_t slot)
{
    return slot == MainMenuScript::OptionsButton || slot == MainMenuScript::MyLevelsButton;
}

// The options panel's rows, in design pixels (1280 x 720, y down): the keys in two columns
// beside the sound and fullscreen buttons, the volumes under them.
constexpr float kKeyColumns[2] = {225.0f, 805.0f};
// Rows are counted from 0, so the five keys of the first column sit at y 200, 248, 296, 344 and
// 392. The volume rows then come at 480 and 524.
constexpr float kKeyTop = 200.0f;
constexpr float kKeyStep = 48.0f;
constexpr size_t kKeysInFirstColumn = 5;
constexpr float kVolumeX = 500.0f;
constexpr float kVolumeTop = 480.0f;
constexpr float kVolumeRowStep = 44.0f;
// My Levels: one column of names.
constexpr float kLevelsX = 500.0f;
constexpr float kLevelsTop = 190.0f;
constexpr float kLevelsStep = 40.0f;
// With eight rows, 40 apart from y 190, the last name is drawn at y 470. Longer lists are scrolled
// by HandleMyLevels.
constexpr size_t kLevelsShown = 8;

// Rounds instead of truncating, because tenths are not exact in a float: a volume of 0.7 must read
// 70% even if the product lands just below 70.
std::string Percent(float volume)
{
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

// A key code of 0 stands for no key. It gives "NONE", as does a code that has no name.
std::string KeyLabel(int vk)
{
    const std::string name = vk == 0 ? std::string() : platform::VirtualKeyName(vk);
    return name.empty() ? "NONE" : name;
}

// The buttons of the sub-panels, hidden until their panel opens.
constexpr MainMenuScript::ButtonSlot kSubPanelButtons[] = {
    MainMenuScript::BackButton,     MainMenuScript::Lvl1Button,      MainMenuScript::Lvl2Button,
    MainMenuScript::Lvl3Button,     MainMenuScript::Lvl4Button,      MainMenuScript::YesButton,
    MainMenuScript::NoButton,       MainMenuScript::VolOffButton,    MainMenuScript::VolOnButton,
    MainMenuScript::WindowedButton, MainMenuScript::FullscreenButton};

// The main menu's request for each button type (Count: none).
constexpr Request kRequestOfType[kButtonTypeCount] = {
    Request::StartGame,   Request::Count,  Request::HowToPlay, Request::Quit,     Request::Yes,
    Request::No,          Request::Back,   Request::Credits,   Request::Options,  Request::Fullscreen,
    Request::VolumeOff,   Request::Level1, Request::Level2,    Request::Level3,   Request::Level4,
    Request::LevelSelect, Request::Count,  Request::Windowed,  Request::VolumeOn, Request::MyLevels};
} // namespace

// m_capturing equal to kGameKeyCount means that no key is being waited for, so it has to start
// there and not at 0, which is the first action.
MainMenuScript::MainMenuScript()
    : ScriptClass(kTypeName, ScriptKind::MainMenuScript), m_capturing(platform::kGameKeyCount)
{
}

// Looks the type up in kRequestOfType and sets one flag. LevelSelect (15) finds
// Request::LevelSelect, while ResumeGame (1) and MainMenu (16) find Count and are refused. Neither
// the state nor m_menuActive is looked at, so a request may wait until a handler asks for it, and
// posting the same one twice before then acts once.
bool MainMenuScript::Post(ButtonType type)
{
    const auto index = static_cast<int32_t>(type);
    // The range test comes first because the value is used as an index into the table.
    if (index < 0 || index >= kButtonTypeCount || kRequestOfType[index] == Request::Count)
        return false;
    m_requests[static_cast<size_t>(kRequestOfType[index])] = true;
    return true;
}

// Reading a request uses it up. In the else-if chains below, Take is not called for the branches
// after the first hit, which is what keeps their requests pending.
bool MainMenuScript::Take(Request request)
{
    const bool set = m_requests[static_cast<size_t>(request)];
    m_requests[static_cast<size_t>(request)] = false;
    return set;
}

// Finds the pieces, puts the menu in its closed state, then records the layout for fitting.
// OpenMyLevels has to come last, since it shows a panel and the Back button that the earlier steps
// hide. Pending requests are left alone here, so those kept by Exit still count.
void MainMenuScript::Init()
{
    m_menuState = Main;
    menu::LetKeysLead(false);
    for (size_t i = 0; i < PanelCount; ++i)
    {
        // A piece that is not found stays null in its slot and is still handed to the menu
        // helpers, so a helper used on these slots must accept null.
        m_panels[i] = menu::LastChildTagged(m_owner, kPanelTags[i]);
        if (!m_panels[i] && i != MyLevelsPanel)
            ReportMissing(std::string("has no child tagged \"") + kPanelTags[i] + "\"");
    }
    for (size_t i = 0; i < ButtonCount; ++i)
    {
        m_buttons[i] = menu::LastChildTagged(m_owner, kButtonTags[i]);
        if (!m_buttons[i] && !Optional(i))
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
        // The height is relative to the menu entity and z is set to 0: with the menu at (640, 360)
        // the panels go to (640, 460, 0).
        MoveEntityTo(panel, {origin.x, origin.y + kPanelRise, 0.0f});
    }
    // The children are added after the panels have been moved, so that the fit starts from the
    // places they are meant to have.
    m_fit.Clear();
    if (m_owner)
        for (Entity* child : m_owner->m_children)
            m_fit.Add(child, ViewCentre());
    FitToView();
    menu::ShowCursor();
    Log("MainMenuScript::Init::Ready");
    // Back from a level of the player's: their list again.
    if (GameLogic::Instance()->TakeReturnToOwnLevels())
        OpenMyLevels();
}

// Falls back to the origin when there is no active camera or it has no transform.
Vec3 MainMenuScript::ViewCentre()
{
    const Camera* camera = GraphicsSys::Instance()->ActiveCamera();
    const TransformComponent* view = camera ? camera->Transform() : nullptr;
    return view ? view->GetPosition() : Vec3{};
}

// Called by Init and at the start of each Update, even while the menu is inactive, so the layout
// follows a resized window or a moved camera.
void MainMenuScript::FitToView()
{
    // Laid out for the game's 1280 x 720 view; a smaller window shrinks it about the centre.
    m_fit.Apply(ViewCentre(), m_fit.FactorFor(menu::ActiveViewSize()));
}

// Drops the entity pointers, which must not be used once the level is gone. The two kept requests
// are read before the array is cleared and written back after it; a kept one acts the next time
// HandleMain runs and asks for it.
void MainMenuScript::Exit()
{
    m_fit.Clear();
    m_panels.fill(nullptr);
    m_buttons.fill(nullptr);
    m_logo = nullptr;
    m_pad.Forget();
    m_list.Forget();
    m_capturing = platform::kGameKeyCount;
    const bool start = Pending(Request::StartGame);
    const bool levelSelect = Pending(Request::LevelSelect);
    m_requests.fill(false);
    m_requests[static_cast<size_t>(Request::StartGame)] = start;
    m_requests[static_cast<size_t>(Request::LevelSelect)] = levelSelect;
}

void MainMenuScript::Update(double)
{
    FitToView();
    // Returning here leaves the requests untouched: one posted while a level change is under way
    // is still set if the menu comes back.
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
            // With g_running false as well, ReactivateAfterFailedChange returns early, so the menu
            // does not switch itself on again while the game shuts down.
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
    case MyLevels:
        HandleMyLevels();
        break;
    }
}

// The order of the tests is the order of precedence when several requests are pending. Start Game
// returns at once because Leave has already switched the menu off.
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
        // OpenOptions must run before the state changes: it writes its "Opened" log line only
        // while m_menuState is not yet Options.
        OpenOptions();
        m_menuState = Options;
    }
    else if (Take(Request::LevelSelect))
    {
        OpenSubPanel(LevelSelectPanel, {BackButton, Lvl1Button, Lvl2Button, Lvl3Button, Lvl4Button});
        // Only the levels reached so far are offered.
        constexpr ButtonSlot kLevelButtons[4] = {Lvl1Button, Lvl2Button, Lvl3Button, Lvl4Button};
        // OpenSubPanel has just shown all four level buttons, so those of levels not yet open have
        // to be hidden after it, not before.
        for (size_t i = 0; i < 4; ++i)
            if (!progress::IsOpen(kLevelFiles[i]))
                menu::HideAndDisable(m_buttons[kLevelButtons[i]]);
        m_menuState = LevelSelect;
    }
    else if (Take(Request::MyLevels))
        OpenMyLevels();
}

// Reached from the main buttons and from Init on the way back from an own level. The names are
// read anew at each opening and the window goes back to the top, so a row number never refers to
// an older list.
void MainMenuScript::OpenMyLevels()
{
    m_ownLevels = ResourceManager::HasInstance() ? ResourceManager::Instance()->UserLevels()
                                                 : std::vector<std::string>();
    m_firstShownLevel = 0;
    m_list.Forget();
    OpenSubPanel(MyLevelsPanel, {BackButton});
    m_menuState = MyLevels;
    Log("MainMenuScript::Update::My Levels, " + std::to_string(m_ownLevels.size()) + " of the player's");
}

void MainMenuScript::CloseMyLevels()
{
    m_list.Forget();
    CloseSubPanel(MyLevelsPanel, {BackButton});
    m_menuState = Main;
}

// Builds the rows in window order, then Back. With m_firstShownLevel at 2, level 3 becomes item 1
// at y 230. HandleMyLevels relies on item n being level m_firstShownLevel + n.
std::vector<MenuList::Item> MainMenuScript::MyLevelsItems() const
{
    std::vector<MenuList::Item> items;
    if (m_ownLevels.empty())
    {
        items.push_back(
            {nullptr, "No levels of your own yet:", "", false, false, kLevelsX - 120.0f, kLevelsTop});
        items.push_back({nullptr, "make one with tolvara --editor", "", false, false, kLevelsX - 120.0f,
                         kLevelsTop + kLevelsStep});
    }
    const size_t last = std::min(m_ownLevels.size(), m_firstShownLevel + kLevelsShown);
    for (size_t i = m_firstShownLevel; i < last; ++i)
        items.push_back({nullptr, StemOf(m_ownLevels[i]), "", false, true, kLevelsX,
                         kLevelsTop + kLevelsStep * static_cast<float>(i - m_firstShownLevel)});
    // Comes after the names, so that its item number is the count of the names shown and cannot be
    // taken for a level.
    items.push_back({m_buttons[BackButton]});
    return items;
}

// Going back can come from the Back button's request or from the list itself; both end in
// CloseMyLevels.
void MainMenuScript::HandleMyLevels()
{
    if (Take(Request::Back))
    {
        CloseMyLevels();
        return;
    }
    // The inner min keeps the unsigned subtraction from wrapping below 0. Ten levels with the
    // window at 2 give 8. An empty list gives 0, so neither the two hint rows nor Back at item 2
    // can pass as a level below.
    const size_t shown =
        std::min(m_ownLevels.size() - std::min(m_ownLevels.size(), m_firstShownLevel), kLevelsShown);
    const MenuList::Result result = m_list.Update(*this, MyLevelsItems());
    if (result.action == MenuList::Action::Back)
    {
        CloseMyLevels();
        return;
    }
    if (result.action == MenuList::Action::Press && result.item < shown)
    {
        const std::string& name = m_ownLevels[m_firstShownLevel + result.item];
        const std::string path =
            ResourceManager::Instance()->UserDirectory(ResourceKind::LevelFile) + "/" + name;
        Log("MainMenuScript::Update::Leaving for the player's level " + name);
        // The same steps as in Leave, but the level is given by its full path in the player's
        // directory and started through PlayOwnLevel.
        m_menuActive = false;
        menu::HideCursor();
        GameLogic::Instance()->PlayOwnLevel(path);
        return;
    }
    // A highlight on the first or last row shown scrolls a longer list by one, keeping the
    // highlight on the same level.
    const size_t at = m_list.Highlighted();
    // Nothing to scroll when all the names fit, or when the highlight is not on a name, for
    // example on Back.
    if (m_ownLevels.size() <= kLevelsShown || at >= shown)
        return;
    // With ten levels and rows 0 to 7 on show, a highlight on row 7 moves the window to levels 1
    // to 8 and the highlight to row 6, which is still level 7. Scrolling ends once the window
    // reaches 2 to 9.
    if (at == shown - 1 && m_firstShownLevel + shown < m_ownLevels.size())
    {
        ++m_firstShownLevel;
        m_list.Highlight(at - 1);
    }
    else if (at == 0 && m_firstShownLevel > 0)
    {
        // Level m_firstShownLevel was on row 0 and is on row 1 after this, so the highlight
        // follows it there.
        --m_firstShownLevel;
        m_list.Highlight(1);
    }
}

// Level requests are looked at before Back, lowest level first, so a level wins if both are
// pending.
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

// Back is handled first and returns, leaving any other option request pending. The changes below
// are made before RefreshOptions, which reads the new state to pick the buttons.
void MainMenuScript::HandleOptions()
{
    if (Take(Request::Back))
    {
        CloseOptions();
        m_menuState = Main;
        return;
    }
    // This request and Windowed both just toggle. The direction is right because OpenOptions shows
    // only the button that leads away from the current mode.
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
    // The volume buttons show the present state, not the action: VolOn is on show while there is
    // sound, so pressing it mutes, and VolOff brings the sound back.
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
    if (m_menuState == Options)
        HandleOptionsList();
}

// Items 0 to 3 are buttons, then come the keys, "Default keys", music, effects and Back.
// HandleOptionsList computes its item numbers from this order, so a row added or moved here must
// be matched there. Both buttons of a pair stay in the list though one is hidden, which keeps the
// numbers fixed.
std::vector<MenuList::Item> MainMenuScript::OptionsItems() const
{
    std::vector<MenuList::Item> items = {{m_buttons[VolOnButton]},
                                         {m_buttons[VolOffButton]},
                                         {m_buttons[FullscreenButton]},
                                         {m_buttons[WindowedButton]}};
    const SoundSys* sound = SoundSys::HasInstance() ? SoundSys::Instance() : nullptr;
    // Without a sound system both rows read 100%, and ChangeVolume does nothing.
    const float music = sound ? sound->MusicVolume() : 1.0f;
    const float effects = sound ? sound->EffectsVolume() : 1.0f;
    const auto& actions = platform::GameKeys();
    for (size_t i = 0; i < platform::kGameKeyCount; ++i)
    {
        // Action 6 goes to column 1, row 1, which is x 805, y 248.
        const size_t column = i < kKeysInFirstColumn ? 0 : 1;
        const size_t row = column == 0 ? i : i - kKeysInFirstColumn;
        const std::string value = i == m_capturing
                                      ? "PRESS A KEY"
                                      : KeyLabel(platform::BoundKey(static_cast<platform::GameKey>(i)));
        items.push_back({nullptr, actions[i].label, value, false, true, kKeyColumns[column],
                         kKeyTop + kKeyStep * static_cast<float>(row)});
    }
    // One row below the last key of the second column: the number of keys there is also the index
    // of the next free row.
    items.push_back({nullptr, "Default keys", "", false, true, kKeyColumns[1],
                     kKeyTop + kKeyStep * static_cast<float>(platform::kGameKeyCount - kKeysInFirstColumn)});
    items.push_back({nullptr, "Music volume", Percent(music), true, true, kVolumeX, kVolumeTop});
    items.push_back(
        {nullptr, "Effects volume", Percent(effects), true, true, kVolumeX, kVolumeTop + kVolumeRowStep});
    items.push_back({m_buttons[BackButton]});
    return items;
}

void MainMenuScript::ChangeVolume(bool music, float step)
{
    if (!SoundSys::HasInstance())
        return;
    SoundSys* sound = SoundSys::Instance();
    float musicVolume = sound->MusicVolume();
    float effectsVolume = sound->EffectsVolume();
    float& volume = music ? musicVolume : effectsVolume;
    // In whole steps, so that ten presses always reach the end exactly.
    volume = std::clamp(std::round((volume + step) / kVolumeStep) * kVolumeStep, 0.0f, 1.0f);
    sound->SetVolumes(musicVolume, effectsVolume);
    Log(std::string("MainMenuScript::Update::") + (music ? "Music" : "Effects") + " volume " +
        Percent(volume));
    TheApp().SaveSettings();
}

// Runs once per Update while a key is awaited. No key, or Enter, leaves m_capturing set; anything
// else ends the wait, whether or not the binding changes.
void MainMenuScript::CaptureKey()
{
    // Enter (held on from the press that began the wait) cannot be bound: wait on.
    const int key = platform::TakePressedPhysicalKey();
    if (key == 0 || key == VK_RETURN)
        return;
    // The action is copied before the wait is cleared, since the lines below still need it.
    const size_t action = m_capturing;
    m_capturing = platform::kGameKeyCount;
    const auto& info = platform::GameKeys()[action];
    // Escape gives the key up without a change (and stays the way back everywhere).
    if (key == VK_ESCAPE)
    {
        Log(std::string("MainMenuScript::Update::") + info.label + " key kept");
        return;
    }
    // A refused key ends the wait too, with the old key kept and nothing saved.
    if (!platform::BindKey(static_cast<platform::GameKey>(action), key))
    {
        Log(std::string("MainMenuScript::Update::") + info.label + " key kept");
        return;
    }
    Log(std::string("MainMenuScript::Update::") + info.label + " key " + KeyLabel(key));
    TheApp().SaveSettings();
}

// Has two modes: while a key is awaited the input goes to CaptureKey, otherwise the list's result
// is turned into an action.
void MainMenuScript::HandleOptionsList()
{
    if (m_capturing < platform::kGameKeyCount)
    {
        CaptureKey();
        // The key that ended the wait is not also a menu key.
        for (int vk : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE})
            KeyPressed(vk);
        // The items are built after CaptureKey, so the row shows the new key in the same frame.
        // The result is ignored, so nothing can be pressed in the frame that ends the wait.
        m_list.Update(*this, OptionsItems());
        return;
    }
    const MenuList::Result result = m_list.Update(*this, OptionsItems());
    // Must equal the number of buttons at the front of OptionsItems. Item 6 is then action 2, and
    // "Default keys" follows the last action.
    constexpr size_t kFirstKey = 4;
    const size_t defaults = kFirstKey + platform::kGameKeyCount;
    const size_t musicRow = defaults + 1;
    const size_t effectsRow = defaults + 2;
    switch (result.action)
    {
    case MenuList::Action::Back:
        // HandleOptions has already looked for Back in this Update, so the panel closes in the
        // next one, by the same path as a click on the button.
        Post(ButtonType::Back);
        break;
    case MenuList::Action::Lower:
    case MenuList::Action::Raise:
        if (result.item == musicRow || result.item == effectsRow)
            ChangeVolume(result.item == musicRow,
                         result.action == MenuList::Action::Lower ? -kVolumeStep : kVolumeStep);
        break;
    case MenuList::Action::Press:
        if (result.item >= kFirstKey && result.item < defaults)
        {
            m_capturing = result.item - kFirstKey;
            // The returned key is dropped on purpose: a press noted before the wait began must not
            // be taken as the new key.
            platform::TakePressedPhysicalKey();
            Log(std::string("MainMenuScript::Update::Waiting for the ") +
                platform::GameKeys()[m_capturing].label + " key");
        }
        else if (result.item == defaults)
        {
            platform::ResetKeyBindings();
            Log("MainMenuScript::Update::Default keys");
            TheApp().SaveSettings();
        }
        else if (result.item == musicRow || result.item == effectsRow)
        {
            // A press steps up and wraps round from full to silent.
            const SoundSys* sound = SoundSys::HasInstance() ? SoundSys::Instance() : nullptr;
            const float now = !sound                    ? 0.0f
                              : result.item == musicRow ? sound->MusicVolume()
                                                        : sound->EffectsVolume();
            // Lowering by a full 1.0 lands on 0 from the top; below that the press adds one tenth,
            // so 0.9 goes to 1.0 and the next press to 0.
            ChangeVolume(result.item == musicRow, now >= 1.0f ? -1.0f : kVolumeStep);
        }
        break;
    case MenuList::Action::None:
        break;
    }
}

// Switches the menu off before asking for the change, so no further request is handled while it is
// pending.
void MainMenuScript::Leave(const char* levelFile)
{
    Log(std::string("MainMenuScript::Update::Leaving for ") + levelFile);
    m_menuActive = false;
    menu::HideCursor();
    GameLogic::Instance()->ChangeLevel(levelFile);
}

// Called from Update while the menu is inactive. If the game is still running and no change is
// pending, yet this script is still updated, the change has failed. m_menuState was not touched,
// so the player returns to the panel the level was chosen from.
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

// Also shows the logo, which HideMainButtons leaves as it is.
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

// The main buttons are hidden first, then the panel and its buttons are shown. Pass CloseSubPanel
// the same buttons, or one of them stays on show over the main menu. The caller sets m_menuState
// itself.
void MainMenuScript::OpenSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons)
{
    Log(std::string("MainMenuScript::Update::Opened \"") + kPanelTags[panel] + "\"");
    HideMainButtons();
    menu::Show(m_panels[panel]);
    for (ButtonSlot slot : buttons)
        menu::ShowAndEnable(m_buttons[slot]);
}

void MainMenuScript::CloseSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons)
{
    Log(std::string("MainMenuScript::Update::Closed \"") + kPanelTags[panel] + "\"");
    menu::Hide(m_panels[panel]);
    for (ButtonSlot slot : buttons)
        menu::HideAndDisable(m_buttons[slot]);
    ShowMainButtons();
}

// Serves both to open the panel and to refresh it after a change, and logs only the opening. It
// does not use OpenSubPanel because the buttons to show depend on the fullscreen and mute state,
// and the other one of each pair has to be hidden.
void MainMenuScript::OpenOptions()
{
    if (m_menuState != Options)
    {
        // The keys the player changed, so that a log shows what the panel shows.
        std::string keys;
        for (size_t i = 0; i < platform::kGameKeyCount; ++i)
            if (const int key = platform::BoundKey(static_cast<platform::GameKey>(i));
                key != platform::GameKeys()[i].key)
                keys += std::string(", ") + platform::GameKeys()[i].name + " " + KeyLabel(key);
        Log("MainMenuScript::Update::Opened \"Options Menu\"" + keys);
    }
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

// Also gives up a wait for a key, which would otherwise still be running when the panel is opened
// again. Both buttons of each pair are hidden, as either may be the one on show.
void MainMenuScript::CloseOptions()
{
    Log("MainMenuScript::Update::Closed \"Options Menu\"");
    m_list.Forget();
    m_capturing = platform::kGameKeyCount;
    menu::Hide(m_panels[OptionsPanel]);
    for (ButtonSlot slot : {BackButton, WindowedButton, FullscreenButton, VolOnButton, VolOffButton})
        menu::HideAndDisable(m_buttons[slot]);
    ShowMainButtons();
}

// Call it after the change is made: the log line, the choice of buttons and the saved settings all
// come from the current state.
void MainMenuScript::RefreshOptions()
{
    Log(std::string("MainMenuScript::Update::") + (TheApp().Fullscreen() ? "Fullscreen" : "Windowed") +
        (g_muted ? ", muted" : ", sound on"));
    OpenOptions();
    TheApp().SaveSettings();
}

void MainMenuScript::NavigateByPad()
{
    // Options and My Levels walk their own lists of buttons and rows; as with the other
    // panels, nothing is highlighted on the way back.
    if (m_menuState == Options || m_menuState == MyLevels)
    {
        m_pad.Drop();
        return;
    }
    // All slots are passed, hidden and null ones included, so the choice of what can be
    // highlighted is left to MenuPad.
    std::vector<Entity*> shown(m_buttons.begin(), m_buttons.end());
    // Stays null in the main state, where there is nothing to go back to. In the confirmation
    // panel, going back means No.
    Entity* back = nullptr;
    if (m_menuState == Confirmation)
        back = m_buttons[NoButton];
    else if (m_menuState != Main)
        back = m_buttons[BackButton];
    m_pad.Update(*this, std::move(shown), back, true);
}
