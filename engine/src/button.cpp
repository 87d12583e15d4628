#include "engine/button.h"

#include "engine/assets.h"
#include "node_touch_listener.h"

namespace engine {

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
  // Load every picture before keeping any, so a bad name is reported at creation.
  const Size size = textureCache().load(normal).size;
  for (const std::string* file : {&pressed, &disabled}) {
    if (!file->empty()) {
      textureCache().load(*file);
    }
  }
  auto button = makePooled<Button>();
  button->normal_ = normal;
  button->pressed_ = pressed;
  button->disabled_ = disabled;
  button->setContentSize(size);
  return button;
}

Button::Button() {
  setAnchorPoint({0.5f, 0.5f});
  listener_ = std::make_unique<NodeTouchListener>(TouchListener{
      .onBegan = [this](const Touch& t) { return touchBegan(t); },
      .onMoved = [this](const Touch& t) { touchMoved(t); },
      .onEnded = [this](const Touch& t) { touchFinished(t, false); },
      .onCancelled = [this](const Touch& t) { touchFinished(t, true); },
      .swallowTouches = true,
  });
}

Button::~Button() = default;

const std::string& Button::displayedPicture() const {
  if ((!enabled_ || !bright_) && !disabled_.empty()) {
    return disabled_;
  }
  if (highlighted_ && !pressed_.empty()) {
    return pressed_;
  }
  return normal_;
}

void Button::onEnter() {
  Node::onEnter();
  listener_->attach(*this);
}

void Button::onExit() {
  listener_->detach();
  // A touch in progress will never finish here.
  trackedTouch_.reset();
  highlighted_ = false;
  Node::onExit();
}

bool Button::hits(const Touch& touch) const {
  // The world box needs no inverse, so a button squashed to zero scale mid-flip is simply missed.
  return worldBoundingBox().contains(touch.location);
}

bool Button::touchBegan(const Touch& touch) {
  if (trackedTouch_ || !enabled_ || !touchEnabled_ || !isVisibleInTree() || !hits(touch)) {
    return false;
  }
  trackedTouch_ = touch.id;
  highlighted_ = true;
  report(TouchEventType::kBegan);
  return true;
}

void Button::touchMoved(const Touch& touch) {
  if (trackedTouch_ != touch.id) {
    return;
  }
  highlighted_ = hits(touch);
  report(TouchEventType::kMoved);
}

void Button::touchFinished(const Touch& touch, bool cancelled) {
  if (trackedTouch_ != touch.id) {
    return;
  }
  trackedTouch_.reset();
  highlighted_ = false;
  report(cancelled || !hits(touch) ? TouchEventType::kCancelled : TouchEventType::kEnded);
}

void Button::report(TouchEventType type) {
  if (!handler_) {
    return;
  }
  // The handler may remove the button from its scene; keep it alive until the call returns.
  const auto keepAlive = weak_from_this().lock();
  const TouchHandler handler = handler_;
  handler(this, type);
}

}  // namespace engine
