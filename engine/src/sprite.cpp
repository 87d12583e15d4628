#include "engine/sprite.h"

#include "engine/assets.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
  return makePooled<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  auto sprite = makePooled<Sprite>();
  sprite->setPicture(file);
  return sprite;
}

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setPicture(const std::string& file) {
  // Load first: a failed load must not leave a picture name without its size.
  const Texture& texture = textureCache().load(file);
  picture_ = file;
  setContentSize(texture.size);
}

}  // namespace engine
