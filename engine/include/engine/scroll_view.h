#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

class NodeTouchListener;
struct Touch;

// A vertical list: a window of `viewSize` onto a container node that scrolls up and down
// behind it. The content offset is the container's position, kept between
// (view - content) and 0 on each axis, so offset 0 shows the bottom of the content.
//
// A finger that begins inside the window drags the content while touches are on, as a phone's
// list: let go while moving, the content keeps the finger's speed and slows down; dragged or
// flung past an end, it stretches and springs back. A mouse wheel over the window scrolls it.
// The view never claims a touch for itself alone, so listeners behind it still hear the touch
// and can tell a tap from a drag by the distance moved.
class ScrollView : public Node {
 public:
  // Without a container, an empty node serves. The container is placed by its bottom-left
  // corner, as the offset is its position.
  static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);
  ScrollView(Size viewSize, NodePtr container);
  ~ScrollView() override;

  std::string_view kind() const override { return "scrollview"; }

  Size viewSize() const { return viewSize_; }
  void setViewSize(Size size);
  // The window in world space; a renderer clips the content to it. (The node's own box is the
  // content's, as its content size is.)
  Rect viewRect() const;
  Node& container() const { return *container_; }
  // The scrolled content's size; the container takes the same size.
  void setContentSize(Size size) override;

  Vec2 contentOffset() const;
  Vec2 minContentOffset() const;
  Vec2 maxContentOffset() const { return {0, 0}; }
  // Clamped into bounds. Animated moves take kAnimatedScrollSeconds.
  void setContentOffset(Vec2 offset, bool animated = false);
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  static constexpr float kAnimatedScrollSeconds = 0.15f;

  // A fling's speed falls by e^(-kFlingDecay * t), so it runs on for speed / kFlingDecay units.
  static constexpr float kFlingDecay = 3;
  // The finger's speed is measured over its last moves within this window.
  static constexpr float kVelocityWindowSeconds = 0.1f;
  // A finger that rests longer than this before it lifts flings nothing.
  static constexpr float kRestSeconds = 0.05f;
  static constexpr float kMaxFlingSpeed = 6000;
  // Past an end, the content follows the finger this much of the way.
  static constexpr float kOverscrollResistance = 0.5f;
  // Units one notch of a wheel scrolls.
  static constexpr float kWheelStep = 60;

  // Whether the content is moving on by itself after a fling or springing back.
  bool isMovingOnItsOwn() const { return moving_; }

  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  Vec2 clamped(Vec2 offset) const;
  void stopScrollAnimation();
  bool touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchFinished(const Touch& touch);
  bool wheel(Vec2 location, float notches);
  bool takesInputAt(Vec2 location) const;
  void stopMoving();
  // The offset `dt` seconds of flinging or springing after `y`.
  float motionStep(float y, float dt);
  // The finger's speed along y over its last moves, in the view's units a second.
  float releaseSpeed() const;

  Size viewSize_;
  NodePtr container_;
  bool touchEnabled_ = true;
  std::optional<int> draggingTouch_;
  struct Sample {
    double seconds;
    float y;  // the finger in the view's own space
  };
  std::deque<Sample> samples_;
  bool moving_ = false;
  float velocity_ = 0;
  std::unique_ptr<NodeTouchListener> listener_;
};

}  // namespace engine
