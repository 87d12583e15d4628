#pragma once

#include <functional>

#include "platform/engine.h"

// A pressed button shrinks to `factor` of its scale and grows back, each in `stepSeconds`;
// the button's action runs when the bounce ends.
void pressBounce(engine::Node& button, std::function<void()> action, float factor = 0.9f,
                 float stepSeconds = 0.2f);
