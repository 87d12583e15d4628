#pragma once

#include <memory>

#include "engine/event_dispatcher.h"

namespace engine {

class Node;

// A node's own touch listener, registered with the director's dispatcher while the node is
// in a running scene, so a node that leaves the tree stops hearing touches and a destroyed
// node leaves no listener behind.
class NodeTouchListener {
 public:
  explicit NodeTouchListener(TouchListener callbacks);
  ~NodeTouchListener();
  NodeTouchListener(const NodeTouchListener&) = delete;
  NodeTouchListener& operator=(const NodeTouchListener&) = delete;

  // Call from the node's onEnter and onExit.
  void attach(Node& node);
  void detach();

 private:
  std::shared_ptr<TouchListener> listener_;
  EventDispatcher* dispatcher_ = nullptr;
};

}  // namespace engine
