#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class View;

// Key codes the game acts on.
enum KeyCode : int { kKeyBack = 6 };

// One finger. Locations are in design units (world space of the scene).
struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 previousLocation;
  Vec2 startLocation;
};

// A one-by-one touch listener: began claims the touch by returning true; moved, ended and
// cancelled then go to every listener that claimed it. A swallowing listener that claims a
// touch hides it from the listeners behind it.
struct TouchListener {
  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallowTouches = false;
  bool enabled = true;
  // A turn of a mouse wheel at `location` by `notches` (positive away from the user); the
  // front-most listener that returns true takes it.
  std::function<bool(Vec2 location, float notches)> onWheel = nullptr;
};

struct KeyboardListener {
  std::function<void(int keyCode)> onPressed;
  std::function<void(int keyCode)> onReleased;
};

// Input in window pixels is queued as it arrives and dispatched at the start of a frame.
// Listeners are bound to a node and hear input only while that node is in the top scene of
// the director's stack; touch listeners are asked front-most node first (reverse draw order).
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();

  void addTouchListener(std::shared_ptr<TouchListener> listener, Node& node);
  void addKeyboardListener(std::shared_ptr<KeyboardListener> listener, Node& node);
  void removeListener(const TouchListener* listener);
  void removeListener(const KeyboardListener* listener);
  void removeListenersFor(const Node& node);
  void clear();

  // While disabled, queued input is dropped at dispatch.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void queueTouchBegan(int id, Vec2 windowPixel);
  void queueTouchMoved(int id, Vec2 windowPixel);
  void queueTouchEnded(int id, Vec2 windowPixel);
  void queueTouchCancelled(int id, Vec2 windowPixel);
  void queueKeyPressed(int keyCode);
  void queueKeyReleased(int keyCode);
  void queueWheel(Vec2 windowPixel, float notches);

  // Converts queued input through `view` and delivers it to the listeners of `topScene`.
  void dispatchQueued(const View& view, Node* topScene);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool enabled_ = true;
};

}  // namespace engine
