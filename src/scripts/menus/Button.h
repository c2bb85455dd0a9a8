#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

#include <array>
#include <cstdint>

class AudioComponent;

// What a button does; the value is saved as its "type".
enum class ButtonType : int32_t
{
    StartGame = 0,
    ResumeGame = 1,
    HowToPlay = 2,
    QuitGame = 3,
    Yes = 4,
    No = 5,
    Back = 6,
    Credits = 7,
    Options = 8,
    Fullscreen = 9,
    VolOff = 10,
    Level1 = 11,
    Level2 = 12,
    Level3 = 13,
    Level4 = 14,
    LevelSelect = 15,
    MainMenu = 16,
    Windowed = 17,
    VolOn = 18,
    MyLevels = 19,
};
inline constexpr int32_t kButtonTypeCount = 20;
// The editor's names of the types, in value order.
extern const std::array<const char*, kButtonTypeCount> kButtonTypeNames;

// A menu button: a sprite (frame 0 normal, frame 1 hovered) with an "AABB collider"
// for the hover test, as a child of an entity holding "mainmenuscript" (in the level
// "Main Menu.xml") or "pausemenuscript" (anywhere else). Optional "audio": entry 0 is
// played when the hover starts, entry 1 on a click.
//
// A click (the window's left-button release latch, consumed by the hovered button)
// posts the request of its type to the parent's menu; a type that menu has no request
// for does nothing. A posted request starts the menu click cooldown, and buttons act
// only while it is 0, so two quick clicks act once. A gamepad highlight counts as a
// hover, a pad press as a click.
//
// File element "Button" with attribute "type" and children "minPos" and "maxPos"
// (x, y, z; kept for the editor, the hover test uses the collider).
class Button : public ScriptClass<Button>
{
public:
    static constexpr const char* kTypeName = "button";

    Button();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "Button";
    static const FieldList<Button>& Fields();

    // Whether the world point lies on the owner's collider (edges included).
    bool Hovers(float x, float y) const;

    // Menu navigation by gamepad: a highlighted button shows and sounds as hovered; a
    // pressed one acts in its next Update as if clicked.
    void SetPadHighlight(bool highlighted) { m_padHighlighted = highlighted; }
    bool PadHighlighted() const { return m_padHighlighted; }
    void PadPress() { m_padPressed = true; }

    int32_t m_type = static_cast<int32_t>(ButtonType::ResumeGame);
    Vec3 m_minPos{};
    Vec3 m_maxPos{};
    AudioComponent* m_audio = nullptr; // the owner's, set by Init; may be absent
    bool m_hoverSoundPlayed = false;

private:
    static constexpr int32_t kHoverSound = 0;
    static constexpr int32_t kClickSound = 1;
    static constexpr uint32_t kNormalFrame = 0;
    static constexpr uint32_t kHoverFrame = 1;

    void ShowHover(bool hovered);
    // Posts this button's request to the parent's menu; false when there is none to take it.
    bool PostToMenu() const;

    bool m_padHighlighted = false;
    bool m_padPressed = false;
};
