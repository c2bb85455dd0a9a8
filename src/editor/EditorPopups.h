#pragma once

#include <array>
#include <string>

// The editor's modal pop-ups, each with its fixed title and text.
enum class Popup
{
    SaveAsPrompt,   // "File needs to be saved as a new file!"
    EmptyFileName,  // "Empty File name"
    LastCamera,     // "Unable to delete last camera entity"
    DeleteResource, // "Delete?"
    UnsavedChanges, // "Unsaved changes": Save / Discard / Cancel
    Recovery,       // "Recovered level": Open / Discard / Later
    Count
};

// Which button closed a pop-up this frame.
enum class PopupButton
{
    None,
    Ok,
    Cancel,
    Save,
    Discard,
    Open
};

struct PopupResult
{
    Popup popup = Popup::Count;
    PopupButton button = PopupButton::None;
};

// Requests and draws the pop-ups: a request opens its pop-up in the next draw, and it
// stays open until one of its buttons is pressed. A request for an open pop-up merges
// into it.
class EditorPopups
{
public:
    static const char* Title(Popup popup);

    void Request(Popup popup);
    bool IsOpen(Popup popup) const { return m_open[Index(popup)]; }
    bool AnyOpen() const;
    // Draws every open pop-up; the button pressed this frame, if any.
    PopupResult Draw();

    // "Don't ask me next time" of the "Delete?" pop-up; kept for the rest of the run.
    bool m_dontAskDelete = false;
    // What "Delete?" is about: "archetype", "audio" or "spritesheet".
    std::string m_deleteWhat = "archetype";

private:
    static size_t Index(Popup popup) { return static_cast<size_t>(popup); }
    PopupButton DrawButtons(Popup popup);

    std::array<bool, static_cast<size_t>(Popup::Count)> m_open{};
    std::array<bool, static_cast<size_t>(Popup::Count)> m_requested{};
};
