#pragma once

#include <optional>

#include "desktop/window.h"
#include "engine/automation.h"

namespace desktop {

// Plays until the window closes, the exit dialog's Yes, or the game ends: the engine's clock
// runs one frame per 1/60 s of real time, and stands while the game is in the background.
void playAsPlayer(GameWindow& window);

// Makes a script play in the window: each frame it steps is paced to real time at `speed`
// (nothing: as fast as it can), shown, and followed by the window's own input; an ad the
// script does not answer holds the game in the background until it is closed.
void followScript(GameWindow& window, engine::Automation& automation, std::optional<double> speed);

// Shows the last frame until the window is closed.
void holdOpen(GameWindow& window);

}  // namespace desktop
