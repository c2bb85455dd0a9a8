#pragma once

#include <string>

namespace platform
{
// The system clipboard's text, UTF-8. Headless the clipboard is the process's own.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();
} // namespace platform
