#pragma once

struct ImFontAtlas;

// The editor's look: a 14-pixel default font and a dark theme whose panels stay
// translucent enough to keep the game visible behind them.
void ApplyEditorStyle();
// The font of that look, added to `fonts` (the one atlas of the process, ImGuiBinding.cpp).
void AddEditorFont(ImFontAtlas& fonts);
