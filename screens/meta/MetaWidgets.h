#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "screens/common/Sprites.h"

// Pieces the level screen, its popups and the profile build alike.

// The numbers font of the profile's labels.
inline constexpr const char* kScoreFont = "BRITANIC.TTF";

// The mean of the two design-to-screen ratios, by which the meta screens scale their layers.
float meanScreenScale();

// The factor that fits a 768 x 1024 popup picture to the 640 x 1136 design.
float popupScale();

// "CoinAnimation_%d.png" for 1..6 at 0.1 s a frame, for ever.
std::shared_ptr<engine::Sprite> addSpinningCoin(engine::Node& parent, engine::Vec2 position);

// A three-step squash, each step a scale pair and its seconds, then `action`.
struct SquashStep {
  float scaleX;
  float scaleY;
  float seconds;
};
void squash(engine::Node& button, std::array<SquashStep, 3> steps, std::function<void()> action);
