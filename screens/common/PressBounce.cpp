#include "screens/common/PressBounce.h"

void pressBounce(engine::Node& button, std::function<void()> action, float factor,
                 float stepSeconds) {
  const float sx = button.scaleX();
  const float sy = button.scaleY();
  button.runAction(engine::Sequence::create(
      engine::ScaleTo::create(stepSeconds, sx * factor, sy * factor),
      engine::ScaleTo::create(stepSeconds, sx, sy), engine::CallFunc::create(std::move(action))));
}
