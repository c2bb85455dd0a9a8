/*
 * Builds the messages that travel through the window message queue. Each factory starts from
 * Of(kind) and fills in just the fields that its kind uses, so a reader must look at `kind` before
 * the rest. Values are stored as given, without range checks.
 */
#include "platform/WindowMessage.h"

#include "platform/VirtualKeys.h"

namespace platform
{
WindowMessage WindowMessage::Key(MessageKind kind, int vk)
{
    WindowMessage message = Of(kind);
    message.key = SidelessKey(vk);
    // Keeps the side only if folding changed the code: VK_RSHIFT gives key VK_SHIFT and sideKey
    // VK_RSHIFT, while 'A' gives sideKey 0.
    message.sideKey = message.key != vk ? vk : 0;
    return message;
}

WindowMessage WindowMessage::MouseAt(int x, int y)
{
    WindowMessage message = Of(MessageKind::MouseMove);
    message.x = x;
    message.y = y;
    return message;
}

WindowMessage WindowMessage::Button(MessageKind kind, MouseButton button)
{
    WindowMessage message = Of(kind);
    message.button = button;
    return message;
}

WindowMessage WindowMessage::Wheel(int delta)
{
    WindowMessage message = Of(MessageKind::MouseWheel);
    message.wheelDelta = delta;
    return message;
}

WindowMessage WindowMessage::Activation(bool active)
{
    WindowMessage message = Of(MessageKind::Activate);
    message.active = active;
    return message;
}

// CompleteMessage reads `rect` back after the window procedure has seen it, so a correction made
// there takes effect.
WindowMessage WindowMessage::Sizing(PixelRect rect, SizingEdge edge)
{
    WindowMessage message = Of(MessageKind::Sizing);
    message.rect = rect;
    message.edge = edge;
    return message;
}

WindowMessage WindowMessage::Size(int width, int height)
{
    WindowMessage message = Of(MessageKind::Size);
    message.width = width;
    message.height = height;
    return message;
}

WindowMessage WindowMessage::Drop(std::vector<std::string> files)
{
    WindowMessage message = Of(MessageKind::DropFiles);
    // The list is taken by value and moved, so a caller passing a temporary pays for no copy of
    // the names.
    message.files = std::move(files);
    return message;
}

WindowMessage WindowMessage::Character(uint32_t codeUnit)
{
    WindowMessage message = Of(MessageKind::Char);
    message.character = codeUnit;
    return message;
}

WindowMessage WindowMessage::PadButtonChange(int32_t pad, int button, bool down)
{
    WindowMessage message = Of(MessageKind::PadButton);
    message.pad = pad;
    message.padControl = button;
    // `active` doubles as the pressed state here, as it holds the focus state in Activation.
    message.active = down;
    return message;
}

WindowMessage WindowMessage::PadAxisChange(int32_t pad, int axis, int value)
{
    WindowMessage message = Of(MessageKind::PadAxis);
    message.pad = pad;
    // `padControl` holds a PadAxis here but a PadButton in PadButtonChange; the kind tells which.
    message.padControl = axis;
    message.padValue = value;
    return message;
}
} // namespace platform
