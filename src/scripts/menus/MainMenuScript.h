#pragma once

#include "scripts/Script.h"
#include "scripts/menus/MenuFit.h"
#include "scripts/menus/MenuList.h"
#include "scripts/menus/MenuPad.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class ButtonType : int32_t;

// The main menu of the level "Main Menu.xml": the entity holding it is the parent of its
// panels, its buttons and the logo, each found by its tag (the last child with a tag
// wins):
//   panels  "HTP Menu", "Confirmation Menu", "Credit Menu", "Level Select Menu", "Options Menu",
//           "My Levels Menu"
//   buttons "Start Game Button", "HTP Game Button", "Level Select Button", "Quit Game Button",
//           "Credits Button", "Options Button", "Yes Button", "No Button", "Back Button",
//           "lvl1 Button" ... "lvl4 Button", "VolOn Button", "VolOff Button",
//           "Fullscreen Button", "Windowed Button", "My Levels Button"
//   logo    "Tolvara Logo"
// Each panel and button is an entity with a sprite (shown = enabled); each button also
// holds a "button" script of the matching type. Init hides every panel and every button
// of a sub-panel and moves the panels to 100 units above the menu. A missing piece is
// reported once and the menu works with the rest ("Options Button", "My Levels Button" and
// its panel are optional).
//
// Buttons post requests; Update handles the first one that applies to the current state
// and keeps the others for later. Once a level is chosen the menu takes no more requests,
// unless that level fails to load and the menu's level stays: then it takes them again. Options toggles
// fullscreen and mute, sets the music and effects volumes and the keys of the game's actions (or puts
// the keys back to their defaults), and stores them in the settings that last between runs. My Levels
// lists the levels the player saved in the editor and plays the chosen one; its exit comes back to the
// list. The arrow keys or the gamepad's d-pad move a highlight over the buttons (and rows) on show,
// Enter or south presses it, Escape or east goes back.
class MainMenuScript : public ScriptClass<MainMenuScript>
{
public:
    static constexpr const char* kTypeName = "mainmenuscript";
    static constexpr const char* kOpeningLevel = "Gold_Cutscene_Beginning.xml";
    static constexpr float kVolumeStep = 0.1f;
    static constexpr const char* kLevelFiles[4] = {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml",
                                                   "Gold_Level4.xml"};

    enum State : uint8_t
    {
        Main = 0,
        LevelSelect = 1,
        HowToPlay = 2,
        Confirmation = 3,
        Credits = 4,
        Options = 5,
        MyLevels = 6,
    };

    enum class Request : uint8_t
    {
        StartGame,
        HowToPlay,
        Quit,
        Credits,
        Options,
        LevelSelect,
        Level1,
        Level2,
        Level3,
        Level4,
        Back,
        Yes,
        No,
        Fullscreen,
        Windowed,
        VolumeOn,
        VolumeOff,
        MyLevels,
        Count,
    };

    enum Panel : uint8_t
    {
        HtpPanel,
        ConfirmationPanel,
        CreditPanel,
        LevelSelectPanel,
        OptionsPanel,
        MyLevelsPanel,
        PanelCount,
    };

    enum ButtonSlot : uint8_t
    {
        StartGameButton,
        HtpButton,
        LevelSelectButton,
        QuitButton,
        CreditsButton,
        OptionsButton,
        YesButton,
        NoButton,
        BackButton,
        Lvl1Button,
        Lvl2Button,
        Lvl3Button,
        Lvl4Button,
        VolOnButton,
        VolOffButton,
        FullscreenButton,
        WindowedButton,
        MyLevelsButton,
        ButtonCount,
    };

    MainMenuScript();

    void Init() override;
    void Update(double dt) override;
    // Forgets the entities and every pending request but Start Game and Level Select.
    void Exit() override;

    // Sets the request a button of `type` stands for here; false when the type has none.
    bool Post(ButtonType type);
    bool Pending(Request request) const { return m_requests[static_cast<size_t>(request)]; }
    // The file names My Levels offers (the player's levels, read when the panel opens).
    const std::vector<std::string>& OwnLevels() const { return m_ownLevels; }
    const MenuList& List() const { return m_list; }
    // The action whose key the options panel waits for; Count when none.
    size_t CapturingKey() const { return m_capturing; }

    State m_menuState = Main;
    bool m_menuActive = true;
    std::array<Entity*, PanelCount> m_panels{};
    std::array<Entity*, ButtonCount> m_buttons{};
    Entity* m_logo = nullptr;

private:
    static Vec3 ViewCentre();
    void FitToView();
    // Clears the request and says whether it was set.
    bool Take(Request request);
    void HandleMain();
    void HandleLevelSelect();
    void HandleOptions();
    void HandleOptionsList();
    void HandleMyLevels();
    void OpenMyLevels();
    void CloseMyLevels();
    std::vector<MenuList::Item> OptionsItems() const;
    std::vector<MenuList::Item> MyLevelsItems() const;
    void ChangeVolume(bool music, float step);
    void CaptureKey();
    void Leave(const char* levelFile);
    void ReactivateAfterFailedChange();

    void ShowMainButtons();
    void HideMainButtons();
    void OpenSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons);
    void CloseSubPanel(Panel panel, std::initializer_list<ButtonSlot> buttons);
    void OpenOptions();
    void CloseOptions();
    // After an options change: the buttons follow the new state, which is saved.
    void RefreshOptions();
    void NavigateByPad();

    std::array<bool, static_cast<size_t>(Request::Count)> m_requests{};
    MenuPad m_pad;
    menu::MenuFit m_fit;
    MenuList m_list;
    std::vector<std::string> m_ownLevels;
    size_t m_firstShownLevel = 0; // My Levels shows a window of the list around the highlight
    size_t m_capturing;
};
