/*
 * Builds picture nodes and endless frame animations for the screens. The parent keeps the new
 * sprite alive, so a caller may drop the returned pointer.
 */
#include "screens/common/Sprites.h"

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
