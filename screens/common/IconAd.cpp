/*
 * Puts a frame and the icon ad at one spot. The frame takes its parent's units, while the ad gets
 * world coordinates; without a parent, `inView` is passed on unconverted.
 */
#include "screens/common/IconAd.h"

#include "bridge/Bannerly.h"

namespace {

constexpr float kIconSize = 100;
constexpr float kIconRise = 10;

}  // namespace

bool showIconAdInFrame(engine::Node& frame, engine::Vec2 inView) {
  if (!Bannerly::isIconADLoaded()) {
    Bannerly::hideIconAd();
    return false;
  }
  frame.setPosition(inView);
  const engine::Node* parent = frame.parent();
  const engine::Vec2 centre = parent != nullptr ? parent->convertToWorldSpace(inView) : inView;
  Bannerly::showIconAd(centre.x, centre.y + kIconRise, kIconSize, kIconSize);
  frame.setVisible(true);
  return true;
}
