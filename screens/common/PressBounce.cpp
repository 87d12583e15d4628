/*
 * Runs shrink, growth and action as one sequence with absolute targets: base 1.2 and factor 0.9
 * give 1.08, then 1.2.
 */
#include "screens/common/PressBounce.h"

void pressBounce(engine::Node& button, BaseScale base, std::function<void()> action, float factor,
                 float stepSeconds) {
  button.runAction(engine::Sequence::create(
      engine::ScaleTo::create(stepSeconds, base.x * factor, base.y * factor),
      engine::ScaleTo::create(stepSeconds, base.x, base.y),
      engine::CallFunc::create(std::move(action))));
}
