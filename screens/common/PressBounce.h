#pragma once

#include <functional>

#include "platform/engine.h"
#include "screens/common/BaseScale.h"

// A pressed button shrinks to `factor` of its base scale and grows back to the base scale, each
// in `stepSeconds`; the button's action runs when the bounce ends.
void pressBounce(engine::Node& button, BaseScale base, std::function<void()> action,
                 float factor = 0.9f, float stepSeconds = 0.2f);
