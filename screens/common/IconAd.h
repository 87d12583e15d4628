#pragma once

#include "platform/engine.h"

// Shows the SDK's icon ad over `frame` ("Icon_Frame.png") when one is loaded: the frame moves to
// `inView` (in its parent's units) and shows, and the ad sits 100 x 100 design units large,
// centred 10 units above the frame's centre. Without a loaded icon ad any icon ad is removed
// and the frame stays where it is. Answers whether the ad is shown.
bool showIconAdInFrame(engine::Node& frame, engine::Vec2 inView);
