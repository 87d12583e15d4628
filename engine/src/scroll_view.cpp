#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "node_touch_listener.h"

namespace engine {

namespace {

// A tag of the view's own, so stopping a scroll leaves other actions on the container alone.
constexpr int kScrollActionTag = 0x5C2011;

// Past an end the content is pulled back as by a critically damped spring: no bounce.
constexpr float kSpringStiffness = 150;
const float kSpringDamping = 2 * std::sqrt(kSpringStiffness);
// Slower than this, a fling has ended; this close to its end, a spring has.
constexpr float kStopSpeed = 5;
constexpr float kSettledDistance = 0.5f;

double nowSeconds() {
  return Director::instance().now().asSeconds();
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
  return makePooled<ScrollView>(viewSize, std::move(container));
}

ScrollView::ScrollView(Size viewSize, NodePtr container)
    : viewSize_(viewSize), container_(container ? std::move(container) : Node::create()) {
  setClipsChildren(true);
  listener_ = std::make_unique<NodeTouchListener>(TouchListener{
      .onBegan = [this](const Touch& t) { return touchBegan(t); },
      .onMoved = [this](const Touch& t) { touchMoved(t); },
      .onEnded = [this](const Touch& t) { touchFinished(t); },
      .onCancelled = [this](const Touch& t) { touchFinished(t); },
      .swallowTouches = false,
      .onWheel = [this](Vec2 location, float notches) { return wheel(location, notches); },
  });
  container_->setAnchorPoint({0, 0});
  container_->setIgnoreAnchorForPosition(false);
  container_->setPosition(0, 0);
  addChild(container_);
  setContentSize(container_->contentSize());
}

ScrollView::~ScrollView() = default;

void ScrollView::setViewSize(Size size) {
  viewSize_ = size;
  // A larger window allows less scrolling, so the old offset may now be out of range.
  container_->setPosition(clamped(contentOffset()));
}

Rect ScrollView::viewRect() const {
  return nodeToWorldTransform().applyToRect({{0, 0}, viewSize_});
}

void ScrollView::setContentSize(Size size) {
  Node::setContentSize(size);
  container_->setContentSize(size);
  container_->setPosition(clamped(contentOffset()));
}

Vec2 ScrollView::contentOffset() const {
  return container_->position();
}

// A window 300 high over content 800 high gives -500; content only 200 high gives 0, so it cannot
// scroll below zero.
Vec2 ScrollView::minContentOffset() const {
  const Size content = contentSize();
  return {std::min(0.0f, viewSize_.width - content.width),
          std::min(0.0f, viewSize_.height - content.height)};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
  const Vec2 lo = minContentOffset();
  const Vec2 hi = maxContentOffset();
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
    return;
  }
  stopScrollAnimation();
  stopMoving();
  container_->setPosition(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  stopScrollAnimation();
  stopMoving();
  auto move = MoveTo::create(seconds, clamped(offset));
  move->setTag(kScrollActionTag);
  container_->runAction(std::move(move));
}

void ScrollView::stopScrollAnimation() {
  container_->stopActionByTag(kScrollActionTag);
}

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (!enabled) {
    // The drag does not resume if touches are enabled again while the finger is still down; a new
    // touch has to begin.
    draggingTouch_.reset();
  }
}

void ScrollView::onEnter() {
  Node::onEnter();
  listener_->attach(*this);
}

void ScrollView::onExit() {
  listener_->detach();
  draggingTouch_.reset();
  stopMoving();
  Node::onExit();
}

bool ScrollView::takesInputAt(Vec2 location) const {
  return touchEnabled_ && isVisibleInTree() && viewRect().contains(location);
}

void ScrollView::stopMoving() {
  if (moving_) {
    unscheduleUpdate();
  }
  moving_ = false;
  velocity_ = 0;
}

bool ScrollView::touchBegan(const Touch& touch) {
  if (draggingTouch_ || !takesInputAt(touch.location)) {
    return false;
  }
  const Affine toWorld = nodeToWorldTransform();
  if (toWorld.determinant() == 0) {
    return false;
  }
  // A finger on a moving list catches it.
  stopMoving();
  draggingTouch_ = touch.id;
  samples_.assign({{nowSeconds(), toWorld.inverse().apply(touch.location).y}});
  return true;
}

void ScrollView::touchMoved(const Touch& touch) {
  if (draggingTouch_ != touch.id || !touchEnabled_) {
    return;
  }
  const Affine toWorld = nodeToWorldTransform();
  if (toWorld.determinant() == 0) {
    return;
  }
  // In the view's own space, so a scaled panel scrolls by what the finger covers on it.
  const Affine toLocal = toWorld.inverse();
  const float fingerY = toLocal.apply(touch.location).y;
  const float dy = fingerY - toLocal.apply(touch.previousLocation).y;
  stopScrollAnimation();
  const Vec2 offset = contentOffset();
  const float lo = minContentOffset().y;
  const float hi = maxContentOffset().y;
  float y = offset.y + dy;
  if (y > hi || y < lo) {
    // What the move takes past the end stretches the list by less than the finger moved.
    const float edge = y > hi ? hi : lo;
    const bool wasInside = offset.y >= lo && offset.y <= hi;
    const float toEdge = wasInside ? edge - offset.y : 0;
    y = offset.y + toEdge + (dy - toEdge) * kOverscrollResistance;
    const float stretch = viewSize_.height / 2;
    y = std::clamp(y, lo - stretch, hi + stretch);
  }
  container_->setPosition(clamped(offset + Vec2{0, dy}).x, y);
  samples_.push_back({nowSeconds(), fingerY});
  while (samples_.size() > 2 &&
         samples_[1].seconds < samples_.back().seconds - kVelocityWindowSeconds) {
    samples_.pop_front();
  }
}

float ScrollView::releaseSpeed() const {
  // Measured up to the last move: the lift itself comes a while after it at the same point.
  const Sample& last = samples_.back();
  if (nowSeconds() - last.seconds > kRestSeconds) {
    return 0;
  }
  const auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) {
    return s.seconds >= last.seconds - kVelocityWindowSeconds - 1e-9;
  });
  const double span = last.seconds - first->seconds;
  if (span <= 0) {
    return 0;
  }
  const auto speed = static_cast<float>((last.y - first->y) / span);
  return std::clamp(speed, -kMaxFlingSpeed, kMaxFlingSpeed);
}

void ScrollView::touchFinished(const Touch& touch) {
  if (draggingTouch_ != touch.id) {
    return;
  }
  draggingTouch_.reset();
  velocity_ = touchEnabled_ && !samples_.empty() ? releaseSpeed() : 0;
  samples_.clear();
  const float y = contentOffset().y;
  const bool outside = y > maxContentOffset().y || y < minContentOffset().y;
  if (std::abs(velocity_) >= kStopSpeed || outside) {
    moving_ = true;
    scheduleUpdate();
  }
}

void ScrollView::update(float dt) {
  if (!moving_ || draggingTouch_) {
    return;
  }
  // In short steps, so a long frame moves the list as a run of short ones would.
  constexpr float kLongestStep = 1.0f / 120;
  const Vec2 offset = contentOffset();
  float y = offset.y;
  for (float left = dt; left > 0 && moving_; left -= kLongestStep) {
    y = motionStep(y, std::min(left, kLongestStep));
  }
  container_->setPosition(offset.x, y);
}

float ScrollView::motionStep(float y, float dt) {
  const float lo = minContentOffset().y;
  const float hi = maxContentOffset().y;
  if (y > hi || y < lo) {
    const float edge = y > hi ? hi : lo;
    velocity_ += (-kSpringStiffness * (y - edge) - kSpringDamping * velocity_) * dt;
    const float next = y + velocity_ * dt;
    const bool crossed = (next - edge) * (y - edge) <= 0;
    if (crossed || (std::abs(next - edge) < kSettledDistance && std::abs(velocity_) < kStopSpeed)) {
      stopMoving();
      return edge;
    }
    return next;
  }
  // The decay integrated exactly over the step: a fling runs velocity / kFlingDecay in all.
  const float decay = std::exp(-kFlingDecay * dt);
  const float next = y + velocity_ * (1 - decay) / kFlingDecay;
  velocity_ *= decay;
  if (std::abs(velocity_) < kStopSpeed && next >= lo && next <= hi) {
    stopMoving();
  }
  return next;
}

bool ScrollView::wheel(Vec2 location, float notches) {
  if (!takesInputAt(location)) {
    return false;
  }
  stopScrollAnimation();
  stopMoving();
  // A turn away from the user brings up what lies above: the content moves down.
  container_->setPosition(clamped(contentOffset() - Vec2{0, notches * kWheelStep}));
  return true;
}

}  // namespace engine
