/*
 * Keeps no state besides the nodes: running actions on the guard block a screen, and a control's
 * exact opacity says whether it reacts.
 */
#include "screens/common/InputGuard.h"

bool isInputBlocked(const engine::Node& guard) {
  return guard.numberOfRunningActions() > 0;
}

void blockInput(engine::Node& guard, float seconds) {
  guard.runAction(engine::Delay::create(seconds));
}

bool isActiveControl(const engine::Node& control) {
  return control.opacity() == kActiveOpacity;
}

void makeInert(engine::Node& control) {
  control.setOpacity(kInertOpacity);
}

void makeActive(engine::Node& control) {
  control.setOpacity(kActiveOpacity);
}
