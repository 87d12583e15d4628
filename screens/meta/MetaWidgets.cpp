/*
 * Gives the meta screens their scale factors, the spinning coin and the button squash that ends in
 * a callback.
 */
#include "screens/meta/MetaWidgets.h"

#include "app/GameApplication.h"
#include "app/GameState.h"

float meanScreenScale() {
  // A 1280 x 1704 screen against a 640 x 1136 design gives (2 + 1.5) / 2 = 1.75.
  return (screenSize.width / GameApplication::designSize.width +
          screenSize.height / GameApplication::designSize.height) /
         2;
}

float popupScale() {
  // About (0.83 + 1.11) / 2 = 0.97, one factor for both axes, so popups keep their proportions.
  return (640.0f / 768.0f + 1136.0f / 1024.0f) / 2;
}

std::shared_ptr<engine::Sprite> addSpinningCoin(engine::Node& parent, engine::Vec2 position) {
  auto coin = addSprite(parent, "CoinAnimation_1.png", position);
  std::vector<std::string> frames;
  for (int i = 1; i <= 6; ++i) {
    frames.push_back("CoinAnimation_" + std::to_string(i) + ".png");
  }
  animateForever(*coin, std::move(frames), 0.1f);
  return coin;
}

void squash(engine::Node& button, std::array<SquashStep, 3> steps, std::function<void()> action) {
  std::vector<engine::FiniteTimeActionPtr> sequence;
  for (const auto& step : steps) {
    sequence.push_back(engine::ScaleTo::create(step.seconds, step.scaleX, step.scaleY));
  }
  // Runs last, after all three steps.
  sequence.push_back(engine::CallFunc::create(std::move(action)));
  button.runAction(engine::Sequence::create(std::move(sequence)));
}
