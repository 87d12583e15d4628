#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"

namespace engine {

class NodeTouchListener;
struct Touch;

enum class TouchEventType : int { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };

// A picture that handles its own touches: a touch that begins on it while it is shown,
// enabled and touchable is claimed (hidden from everything behind it) and reported to the
// handler as began, moved, and ended if the finger lifts on the button, else cancelled.
class Button : public Node {
 public:
  using TouchHandler = std::function<void(Button* sender, TouchEventType type)>;

  // Empty names mean no pressed or disabled picture. Throws AssetError naming any unknown
  // picture. The size is the normal picture's.
  static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                        const std::string& disabled = "");
  Button();
  ~Button() override;

  std::string_view kind() const override { return "button"; }
  const std::string& picture() const override { return normal_; }
  const std::string& pressedPicture() const { return pressed_; }
  const std::string& disabledPicture() const { return disabled_; }
  // What a renderer shows now: the disabled picture while dimmed, the pressed one while a
  // finger holds the button, else the normal one (each when it exists).
  const std::string& displayedPicture() const;

  void setTouchHandler(TouchHandler handler) { handler_ = std::move(handler); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  // Bright is the look of an enabled button; it does not change what the button reacts to.
  bool isBright() const { return bright_; }
  void setBright(bool bright) { bright_ = bright; }
  // A finger that began on the button is down and still on it.
  bool isHighlighted() const { return highlighted_; }

  void onEnter() override;
  void onExit() override;

 private:
  bool hits(const Touch& touch) const;
  bool touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchFinished(const Touch& touch, bool cancelled);
  void report(TouchEventType type);

  std::string normal_;
  std::string pressed_;
  std::string disabled_;
  TouchHandler handler_;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  std::optional<int> trackedTouch_;
  std::unique_ptr<NodeTouchListener> listener_;
};

}  // namespace engine
