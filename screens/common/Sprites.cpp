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

// Popups are built while they wait above the view, so only the horizontal place is taken from
// the node; every full-screen picture is centred on the height of the view.
void coverVisibleArea(engine::Node& node) {
  const engine::Node* parent = node.parent();
  const engine::Size picture = node.contentSize();
  if (parent == nullptr || picture.width <= 0 || picture.height <= 0) {
    return;
  }
  const auto& director = engine::Director::instance();
  const engine::Vec2 origin = director.visibleOrigin();
  const engine::Size visible = director.visibleSize();
  const float parentScale =
      parent->convertToWorldSpace({1, 0}).x - parent->convertToWorldSpace({0, 0}).x;
  const float centreX = parent->convertToWorldSpace(node.position()).x;
  const float halfWidth = std::max(centreX - origin.x, origin.x + visible.width - centreX);
  const float cover = std::max(2 * halfWidth / picture.width, visible.height / picture.height);
  if (parentScale > 0) {
    node.setScale(std::max(1.0f, cover / parentScale));
  }
}
