/*
 * Shows a window of viewSize_ onto a container child whose position is the scroll offset. The
 * node's own content size is that of the whole content, not of the window. Offsets set by callers,
 * drags and size changes are clamped so the content keeps covering the window where it is large
 * enough. A drag follows one finger and moves the content vertically only; touches arrive only
 * between onEnter and onExit.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/event_dispatcher.h"
#include "node_touch_listener.h"

namespace engine {

namespace {

// A tag of the view's own, so stopping a scroll leaves other actions on the container alone.
constexpr int kScrollActionTag = 0x5C2011;

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
  return std::make_shared<ScrollView>(viewSize, std::move(container));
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
  });
  // With the anchor at its corner, the container's position is the corner of the content, which
  // the offset limits rely on.
  container_->setAnchorPoint({0, 0});
  container_->setIgnoreAnchorForPosition(false);
  container_->setPosition(0, 0);
  addChild(container_);
  // Runs the override below, which uses container_, so the container must be set by now.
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
  container_->setPosition(clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  // Two moves running together would both drive the container's position.
  stopScrollAnimation();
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
  // Once detached, the view may not hear the touch end, and a leftover id would make touchBegan
  // refuse every later touch.
  draggingTouch_.reset();
  Node::onExit();
}

bool ScrollView::touchBegan(const Touch& touch) {
  if (draggingTouch_ || !touchEnabled_ || !isVisibleInTree() ||
      !viewRect().contains(touch.location)) {
    return false;
  }
  draggingTouch_ = touch.id;
  return true;
}

void ScrollView::touchMoved(const Touch& touch) {
  // With no drag under way the optional is empty and differs from any id, so this returns as well.
  if (draggingTouch_ != touch.id || !touchEnabled_) {
    return;
  }
  const Affine toWorld = nodeToWorldTransform();
  if (toWorld.determinant() == 0) {
    return;
  }
  // In the view's own space, so a scaled panel scrolls by what the finger covers on it.
  const Affine toLocal = toWorld.inverse();
  // Both points go through the same inverse, so the view's position cancels out. In a view scaled
  // by 0.5, a finger moving 10 up in the world scrolls by 20.
  const float dy = toLocal.apply(touch.location).y - toLocal.apply(touch.previousLocation).y;
  // The finger takes over from a scroll still in progress.
  stopScrollAnimation();
  container_->setPosition(clamped(contentOffset() + Vec2{0, dy}));
}

void ScrollView::touchFinished(const Touch& touch) {
  // Another finger lifting must not end the drag.
  if (draggingTouch_ == touch.id) {
    draggingTouch_.reset();
  }
}

}  // namespace engine
