#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
// The messages the window procedure handles. The event pump turns SDL events into
// them; headless runs get them from the input script or from tests.
enum class MessageKind
{
    Destroy,    // the window was closed
    Activate,   // `active`: the window gained or lost activation
    KeyDown,    // `key`; sent again for every auto-repeat
    KeyUp,      // `key`
    SysKeyDown, // Alt, F10 and keys pressed with Alt: left to default processing
    SysKeyUp,
    Char,       // `character`: one UTF-16 code unit of typed text
    MouseMove,  // `x`, `y` in client pixels, origin top-left, y downwards
    ButtonDown, // `button`
    ButtonUp,   // `button`
    MouseWheel, // `wheelDelta`: 120 per notch, positive away from the user
    Sizing,     // `rect` (client pixels) proposed by a resize of `edge`; may be corrected in place
    Size,       // `width`, `height`: the new client size
    DropFiles,  // `files`
    Quit,       // `exitCode`; never reaches the window procedure
    PadButton,  // `pad`, `padControl` (a PadButton), `active` (down); posted as key messages
    PadAxis,    // `pad`, `padControl` (a PadAxis), `padValue` -32768..32767; posted as key messages
};

enum class MouseButton
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

// The edge or corner a resize drags.
enum class SizingEdge
{
    Left = 1,
    Right,
    Top,
    TopLeft,
    TopRight,
    Bottom,
    BottomLeft,
    BottomRight,
};

struct PixelRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct WindowMessage
{
    MessageKind kind = MessageKind::Quit;
    int key = 0;     // side-less virtual-key code (VK_SHIFT, not VK_LSHIFT)
    int sideKey = 0; // the side a modifier was pressed on (VK_LSHIFT), or 0
    uint32_t character = 0;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0;
    bool active = false;
    PixelRect rect;
    SizingEdge edge = SizingEdge::BottomRight;
    int width = 0;
    int height = 0;
    std::vector<std::string> files;
    int exitCode = 0;
    int32_t pad = 0; // the pad's instance id
    int padControl = 0;
    int padValue = 0;

    static WindowMessage Of(MessageKind kind)
    {
        WindowMessage message;
        message.kind = kind;
        return message;
    }
    static WindowMessage Key(MessageKind kind, int vk);
    static WindowMessage MouseAt(int x, int y);
    static WindowMessage Button(MessageKind kind, MouseButton button);
    static WindowMessage Wheel(int delta);
    static WindowMessage Activation(bool active);
    static WindowMessage Sizing(PixelRect rect, SizingEdge edge);
    static WindowMessage Size(int width, int height);
    static WindowMessage Drop(std::vector<std::string> files);
    static WindowMessage Character(uint32_t codeUnit);
    static WindowMessage PadButtonChange(int32_t pad, int button, bool down);
    static WindowMessage PadAxisChange(int32_t pad, int axis, int value);
};
} // namespace platform
