/*
 * Places the icon ad from the frame's own position, with no conversion from its parent's units.
 */
#include "screens/common/IconAdFrame.h"

#include "bridge/Bannerly.h"

namespace {

constexpr float kIconSize = 100;
constexpr float kIconRise = 10;

}  // namespace

void showIconAdOver(const engine::Node& frame) {
  const engine::Vec2 at = frame.position();
  Bannerly::showIconAd(at.x, at.y + kIconRise, kIconSize, kIconSize);
}
