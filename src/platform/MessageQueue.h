#pragma once

#include "platform/WindowMessage.h"

namespace platform
{
// Appends a message to the queue the window system pumps. Input updates the state
// the platform keeps for it as it arrives, as an operating system does: key messages
// move the keyboard state, activation moves the headless window's focus.
void PostWindowMessage(WindowMessage message);
// Queues the quit message with its exit code.
void PostQuitMessage(int exitCode);
// Removes the oldest message into `out`; false when the queue is empty.
bool PeekWindowMessage(WindowMessage& out);
void ClearMessageQueue();
// Called with every message posted while it is set, before the platform turns it into the
// messages it stands for (a pad button into keys): what a recording keeps. False drops the
// message. Null: none.
using PostObserver = bool (*)(const WindowMessage& message);
void SetPostObserver(PostObserver observer);
} // namespace platform
