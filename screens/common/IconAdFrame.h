#pragma once

#include "platform/engine.h"

// The icon ad sits 100 x 100 design units large, centred 10 units above the centre of its
// frame sprite; `frame` is placed in design units of the screen.
void showIconAdOver(const engine::Node& frame);
