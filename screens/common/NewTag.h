#pragma once

#include <memory>

#include "platform/engine.h"

// The "new" tag of a level tile or card: it blinks through its three frames for as long as it
// lives, and it is hidden once the level has been started (LevelValue[level] > 0), so callers
// load the play counts first.
std::shared_ptr<engine::Sprite> createNewTag(int level);
