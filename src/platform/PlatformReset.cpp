/*
 * Runs the reset of each platform part in turn; the queue is emptied after the keys and pads are
 * reset, so messages waiting by then are dropped.
 */
#include "platform/PlatformReset.h"

#include "platform/Cursor.h"
#include "platform/Gamepad.h"
#include "platform/KeyBindings.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Termination.h"
#include "platform/Window.h"

namespace platform
{
void ResetPlatformState()
{
    ResetKeyBindings();
    ResetKeyboard();
    PadKeys().Reset();
    ClearMessageQueue();
    SetPostObserver(nullptr);
    SetMessageBoxHook(nullptr);
    ResetCursor();
    SetHeadlessActivation(false);
    CaptureMouse(false);
    ResetTermination();
}
} // namespace platform
