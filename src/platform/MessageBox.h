#pragma once

#include <functional>
#include <string>

namespace platform
{
enum class MessageBoxIcon
{
    Error,
    Information,
};

struct MessageBoxRequest
{
    MessageBoxIcon icon = MessageBoxIcon::Error;
    std::string caption; // may be empty
    std::string text;
};

// Shows a modal message box over the game window and waits for it to be closed.
// Headless, or when no box can be shown, the box is written as a diagnostic line instead.
void ShowMessageBox(const MessageBoxRequest& request);

// While set, every message box goes to `hook` instead (tests watch them this way).
void SetMessageBoxHook(std::function<void(const MessageBoxRequest&)> hook);
} // namespace platform
