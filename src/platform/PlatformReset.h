#pragma once

namespace platform
{
// Puts the platform's process-wide state back (keys up, queue empty, no message-box hook,
// cursor count 0, headless window inactive, mouse not captured) so a test starts fresh.
void ResetPlatformState();
} // namespace platform
