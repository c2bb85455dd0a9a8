#include "platform/MessageQueue.h"

#include "platform/Gamepad.h"
#include "platform/KeyBindings.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"

#include <deque>

namespace platform
{
namespace
{
std::deque<WindowMessage> s_queue;
PostObserver s_observer = nullptr;
// Pad input posts the keys it stands for from within PostWindowMessage; only the outer post
// is observed.
int s_postDepth = 0;

void NoteInput(const WindowMessage& message)
{
    // The key table holds what the key stands for (platform/KeyBindings.h); the message keeps
    // the physical key, for the editor and the text fields.
    const int physicalKey = message.sideKey != 0 ? message.sideKey : message.key;
    switch (message.kind)
    {
    case MessageKind::KeyDown:
    case MessageKind::SysKeyDown:
        NotePhysicalKeyDown(message.key);
        SetKeyDown(TranslateKey(physicalKey), true);
        break;
    case MessageKind::KeyUp:
    case MessageKind::SysKeyUp:
        SetKeyDown(TranslateKey(physicalKey), false);
        break;
    case MessageKind::Activate:
        SetHeadlessActivation(message.active);
        break;
    default:
        break;
    }
}

void PostTranslated(WindowMessage message)
{
    // Pad input reaches the window procedure as the keys it stands for.
    if (message.kind == MessageKind::PadButton)
    {
        PadKeys().Button(message.pad, static_cast<PadButton>(message.padControl), message.active);
        return;
    }
    if (message.kind == MessageKind::PadAxis)
    {
        PadKeys().Axis(message.pad, static_cast<PadAxis>(message.padControl), message.padValue);
        return;
    }
    NoteInput(message);
    s_queue.push_back(std::move(message));
}
} // namespace

void PostWindowMessage(WindowMessage message)
{
    if (s_observer && s_postDepth == 0 && !s_observer(message))
        return;
    ++s_postDepth;
    PostTranslated(std::move(message));
    --s_postDepth;
}

void SetPostObserver(PostObserver observer)
{
    s_observer = observer;
}

void PostQuitMessage(int exitCode)
{
    WindowMessage quit = WindowMessage::Of(MessageKind::Quit);
    quit.exitCode = exitCode;
    s_queue.push_back(std::move(quit));
}

bool PeekWindowMessage(WindowMessage& out)
{
    if (s_queue.empty())
        return false;
    out = std::move(s_queue.front());
    s_queue.pop_front();
    return true;
}

void ClearMessageQueue()
{
    // Drops waiting messages only; key states they have already changed stay.
    s_queue.clear();
}
} // namespace platform
