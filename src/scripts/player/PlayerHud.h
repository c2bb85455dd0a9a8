#pragma once

#include <vector>

class PlayerController;

// The heads-up display of play, queued as screen text for this frame: the breath left
// while the player is in water, the weather, and (with --verbose) the frame rate.
void DrawHud(const PlayerController& player);

// A rectangle in window pixels, y up from the bottom edge.
struct HudRect
{
    float left, bottom, right, top;
};

// Where the text column starts: at `margin` from the left edge, or right of every picture of
// `icons` that shares rows with the column (the weather indicator sits in that corner).
float HudTextLeft(const HudRect& column, const std::vector<HudRect>& icons, float margin);
