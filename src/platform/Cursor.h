#pragma once

namespace platform
{
// The cursor's display count: the cursor shows while the count is 0 or more. Each call
// adds 1 (`show`) or takes 1 away and returns the new count, so hiding twice needs
// showing twice before the cursor is back.
int ShowCursor(bool show);
// The display count as it stands.
int CursorDisplayCount();
// Count 0, cursor shown.
void ResetCursor();
} // namespace platform
