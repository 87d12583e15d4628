/*
 * Shows part of a sprite in proportion to a percentage. The setters clamp their input before
 * storing it, and visibleRect derives the shown rectangle from those stored values and the
 * sprite's size on each call, so the setters can run in any order. The bar's own content size is
 * copied from the sprite at construction and again after setPicture.
 */
#include "engine/progress_bar.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 clampUnit(Vec2 v) {
  return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

// The shown interval along one axis, as fractions of the picture: {start, length}.
struct Span {
  float start;
  float length;
};

Span shownSpan(float midpoint, float rate, float fraction) {
  // Rate 0 keeps the axis at full length whatever the fraction; rate 1 makes its length equal the
  // fraction.
  const float length = 1 - rate + rate * fraction;
  // The midpoint divides the hidden part between both ends: midpoint 0.5, rate 1 and fraction 0.25
  // give length 0.25 and start 0.375.
  return {midpoint * (1 - length), length};
}

}  // namespace

std::shared_ptr<ProgressBar> ProgressBar::create(const Sprite& sprite) {
  auto copy = Sprite::create();
  if (!sprite.picture().empty()) {
    copy->setPicture(sprite.picture());
  }
  copy->setBlendFunc(sprite.blendFunc());
  copy->setFlippedX(sprite.isFlippedX());
  copy->setFlippedY(sprite.isFlippedY());
  copy->setColor(sprite.color());
  copy->setOpacity(sprite.opacity());
  return makePooled<ProgressBar>(std::move(copy));
}

std::shared_ptr<ProgressBar> ProgressBar::create(const std::string& file) {
  return makePooled<ProgressBar>(Sprite::create(file));
}

ProgressBar::ProgressBar(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(sprite_->contentSize());
}

void ProgressBar::setPicture(const std::string& file) {
  sprite_->setPicture(file);
  setContentSize(sprite_->contentSize());
}

void ProgressBar::setPercentage(float percent) {
  percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
  midpoint_ = clampUnit(midpoint);
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
  rate_ = clampUnit(rate);
}

Rect ProgressBar::visibleRect() const {
  const float fraction = percentage_ / 100;
  const Span x = shownSpan(midpoint_.x, rate_.x, fraction);
  const Span y = shownSpan(midpoint_.y, rate_.y, fraction);
  const Size size = sprite_->contentSize();
  return {{x.start * size.width, y.start * size.height},
          {x.length * size.width, y.length * size.height}};
}

}  // namespace engine
