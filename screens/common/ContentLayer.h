#pragma once

#include <memory>

#include "platform/engine.h"

// The layer that holds a screen's 640 x 1136 design, centred in the visible area. Positions
// and sizes of a screen's elements are in its units.
std::shared_ptr<engine::Layer> createContentLayer();
