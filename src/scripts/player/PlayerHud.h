#pragma once

class PlayerController;

// The heads-up display of play, queued as screen text for this frame: the breath left
// while the player is in water, the weather, and (with --verbose) the frame rate.
void DrawHud(const PlayerController& player);
