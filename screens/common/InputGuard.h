#pragma once

#include <cstdint>

#include "platform/engine.h"

// A screen ignores input while its guard node runs any action, whatever the action does.
bool isInputBlocked(const engine::Node& guard);
// Blocks input for `seconds` with a plain delay on the guard node.
void blockInput(engine::Node& guard, float seconds);

// A control reacts only at full opacity. One step below looks the same but is inert, which
// lets a handler that must not fire twice switch its control off without a visible change.
inline constexpr std::uint8_t kActiveOpacity = 255;
inline constexpr std::uint8_t kInertOpacity = 254;
bool isActiveControl(const engine::Node& control);
void makeInert(engine::Node& control);
void makeActive(engine::Node& control);
