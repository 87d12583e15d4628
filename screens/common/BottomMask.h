#pragma once

#include "platform/engine.h"

// The bottom mask "DDBlack_Part.png": hangs from the bottom edge of the view at z 10 of
// `screen`, covering what a tall window shows below the design.
void addBottomMask(engine::Node& screen);
