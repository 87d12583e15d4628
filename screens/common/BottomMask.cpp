/*
 * Puts the mask's top centre, its anchor (0.5, 1), on the middle of the visible bottom edge, so
 * the picture lies wholly below it.
 */
#include "screens/common/BottomMask.h"

void addBottomMask(engine::Node& screen) {
  auto mask = engine::Sprite::create("DDBlack_Part.png");
  mask->setAnchorPoint({0.5f, 1});
  const auto& director = engine::Director::instance();
  mask->setPosition(director.visibleOrigin().x + director.visibleSize().width / 2,
                    director.visibleOrigin().y);
  screen.addChild(mask, 10);
}
