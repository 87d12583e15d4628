#include "screens/common/Sprites.h"

#include <algorithm>
#include <utility>

std::shared_ptr<engine::Sprite> addSprite(engine::Node& parent, const std::string& picture,
                                          engine::Vec2 position, int localZOrder) {
  auto sprite = engine::Sprite::create(picture);
  sprite->setPosition(position);
  parent.addChild(sprite, localZOrder);
  return sprite;
}

void animateForever(engine::Sprite& sprite, std::vector<std::string> frames, float frameSeconds) {
  sprite.runAction(
      engine::RepeatForever::create(engine::Animate::create({std::move(frames), frameSeconds, 1})));
}

void coverVisibleArea(engine::Node& node, float parentScale) {
  const engine::Size visible = engine::Director::instance().visibleSize();
  const engine::Size picture = node.contentSize();
  if (picture.width <= 0 || picture.height <= 0 || parentScale <= 0) {
    return;
  }
  const float cover = std::max(visible.width / picture.width, visible.height / picture.height);
  node.setScale(std::max(1.0f, cover / parentScale));
}
