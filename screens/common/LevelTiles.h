#pragma once

#include <memory>

#include "platform/engine.h"

// The level tiles that start the next play straight from a screen, skipping the level screen.

// Tile "ExitLevel_%d.png" of `level`, an engine button tagged with its level that reports its
// touches to `onTouch`, with its animated new tag, which is hidden once the level has been
// started (`LevelValue`[level] > 0). Call loadLevelValues() before building the tiles.
std::shared_ptr<engine::Button> addLevelTile(engine::Node& parent, int level, engine::Vec2 position,
                                             engine::Button::TouchHandler onTouch);

// Starts `level` from a tile: counts the start (flushed), asks for an interstitial and the top
// banner, removes the icon ad and the rectangle banner, then enters the play.
void startLevelFromTile(int level);
