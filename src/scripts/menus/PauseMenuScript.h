#pragma once

#include "scripts/Script.h"
#include "scripts/menus/MenuFit.h"
#include "scripts/menus/MenuPad.h"

#include <array>
#include <cstdint>

enum class ButtonType : int32_t;

// The pause menu of a playable level: an entity with a transform and a sprite (the pause
// panel), parent of two panels and seven buttons found by tag:
//   panels  "HTP Menu", "Confirmation Menu"
//   buttons "Yes Button", "No Button", "Resume Game Button", "Back Button",
//           "HTP Game Button", "Quit Game Button", "Main Menu Button"
// Each with a sprite; each button with a "button" script and an "AABB collider". Init
// hides everything and places the pieces itself (their positions in the level do not
// matter): the panels on the menu, the buttons in a column on it (Resume 150 above the
// centre, How To Play at it, Main Menu 150 and Quit 300 below; Back 250, Yes 200 and No
// 300 below) on the layers 1 to 3 above the menu's sprite, and the whole menu 100 units
// above the active camera, where it opens again each time; a view smaller than the menu
// shrinks it about its centre, with less of a rise, so that every piece stays in view. The owner is scaled to
// 1025 x 896 units when read. A missing piece is reported once; the menu works with the rest.
//
// The menu follows g_paused (set by the player's Escape or by losing the focus): when it
// rises, every playing sound is paused (and sounds are ducked for the menu's own) and the
// menu opens over the camera; when it falls, the sub-panels close and the sounds resume.
// Escape closes the menu again once its debounce of 1 s has run out. Reading the file
// scales the owner to the pause panel's size. Gamepad: the d-pad highlights, south
// presses, east goes back (to the menu, or resumes).
class PauseMenuScript : public ScriptClass<PauseMenuScript>
{
public:
    static constexpr const char* kTypeName = "pausemenuscript";
    static constexpr double kEscapeDebounce = 1.0;

    enum class Request : uint8_t
    {
        Resume,
        HowToPlay,
        Quit,
        Yes,
        No,
        Back,
        MainMenu,
        Count,
    };

    enum Panel : uint8_t
    {
        HtpPanel,
        ConfirmationPanel,
        PanelCount,
    };

    enum ButtonSlot : uint8_t
    {
        YesButton,
        NoButton,
        ResumeButton,
        BackButton,
        HtpButton,
        QuitButton,
        MainMenuButton,
        ButtonCount,
    };

    PauseMenuScript();

    void Init() override;
    void Update(double dt) override;
    // Forgets the entities.
    void Exit() override;
    // Reads the enabled flag and sets the owner's scale to the pause panel's size.
    void Deserialize(pugi::xml_node component) override;

    // Sets the request a button of `type` stands for here; false when the type has none.
    bool Post(ButtonType type);
    bool Pending(Request request) const { return m_requests[static_cast<size_t>(request)]; }

    bool m_lastPaused = false;
    bool m_confirmationOpen = false;
    bool m_howToPlayOpen = false;
    double m_escapeDebounce = 0.0;
    std::array<Entity*, PanelCount> m_panels{};
    std::array<Entity*, ButtonCount> m_buttons{};

private:
    bool Take(Request request);
    void FollowPause(bool paused);
    void HandleRequests();
    void MoveOverCamera();

    void ShowPauseMenu();
    void HidePauseMenu();
    void OpenHowToPlay();
    void CloseHowToPlay();
    void OpenConfirmation();
    void CloseConfirmation();
    void Unpause();
    void NavigateByPad();

    std::array<bool, static_cast<size_t>(Request::Count)> m_requests{};
    MenuPad m_pad;
    menu::MenuFit m_fit;
};
