#pragma once

// The editor's look: a 14-pixel default font and a dark theme whose panels stay
// translucent enough to keep the game visible behind them.
void ApplyEditorStyle();
