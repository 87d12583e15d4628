#pragma once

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
// A finger that begins inside the window drags the content while touches are on. The view
// never claims a touch for itself alone, so listeners behind it still hear the touch and can
// tell a tap from a drag by the distance moved.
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

  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled);

  void onEnter() override;
  void onExit() override;

 private:
  Vec2 clamped(Vec2 offset) const;
  void stopScrollAnimation();
  bool touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchFinished(const Touch& touch);

  Size viewSize_;
  NodePtr container_;
  bool touchEnabled_ = true;
  std::optional<int> draggingTouch_;
  std::unique_ptr<NodeTouchListener> listener_;
};

}  // namespace engine
