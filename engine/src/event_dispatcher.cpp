#include "engine/event_dispatcher.h"

#include <algorithm>
#include <stdexcept>

#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/node.h"
#include "engine/view.h"

namespace engine {

namespace {

enum class InputKind {
  kTouchBegan,
  kTouchMoved,
  kTouchEnded,
  kTouchCancelled,
  kKeyPressed,
  kKeyReleased,
  kWheel
};

struct Input {
  InputKind kind;
  int code;  // touch id or key code
  Vec2 pixel;
  float notches = 0;  // of a wheel
};

template <typename Listener>
struct Entry {
  std::shared_ptr<Listener> listener;
  std::weak_ptr<Node> node;
  std::uint64_t order;  // of addition, for listeners sharing a node
};

template <typename Listener>
bool isRegistered(const std::vector<Entry<Listener>>& entries, const Listener* listener) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry<Listener>& e) { return e.listener.get() == listener; });
}

template <typename Listener>
void add(std::vector<Entry<Listener>>& entries, std::shared_ptr<Listener> listener, Node& node,
         std::uint64_t order) {
  if (!listener) {
    throw std::invalid_argument("EventDispatcher: null listener");
  }
  if (isRegistered(entries, listener.get())) {
    throw std::invalid_argument("EventDispatcher: listener is already added");
  }
  std::weak_ptr<Node> weak = node.weak_from_this();
  if (weak.expired()) {
    throw std::invalid_argument("EventDispatcher: a listener's node must be owned by a shared_ptr");
  }
  entries.push_back({std::move(listener), std::move(weak), order});
}

// A listener picked for an event, its node kept alive while the handlers run.
template <typename Listener>
struct Target {
  std::shared_ptr<Listener> listener;
  std::shared_ptr<Node> node;
};

}  // namespace

// Buffers are kept between events, so that a touch allocates nothing once the scene has been
// touched a few times.
struct EventDispatcher::Impl {
  struct ActiveTouch {
    bool active = false;
    Touch touch;
    std::vector<std::shared_ptr<TouchListener>> claimers;
  };
  struct Ranked {
    Target<TouchListener> target;
    std::size_t rank;
    std::uint64_t order;
  };

  std::vector<Entry<TouchListener>> touchListeners;
  std::vector<Entry<KeyboardListener>> keyListeners;
  std::vector<Input> queue;
  std::vector<Input> batch;
  std::vector<ActiveTouch> touches;  // by slot; free slots keep their buffers
  std::uint64_t nextOrder = 0;
  DrawWalk walk;
  std::vector<std::pair<const Node*, std::size_t>> ranks;  // by node, for lookups
  std::vector<Ranked> targets;
  std::vector<std::shared_ptr<TouchListener>> followUp;
  std::vector<Target<KeyboardListener>> keyTargets;

  void pruneExpired() {
    std::erase_if(touchListeners, [](const auto& e) { return e.node.expired(); });
    std::erase_if(keyListeners, [](const auto& e) { return e.node.expired(); });
  }

  ActiveTouch* findTouch(int id) {
    for (ActiveTouch& t : touches) {
      if (t.active && t.touch.id == id) {
        return &t;
      }
    }
    return nullptr;
  }

  ActiveTouch& touchSlot(int id) {
    if (ActiveTouch* existing = findTouch(id)) {
      return *existing;
    }
    for (ActiveTouch& t : touches) {
      if (!t.active) {
        return t;
      }
    }
    return touches.emplace_back();
  }

  // Touch listeners of `top`'s tree, front-most node first, then the latest added first, into
  // `targets`.
  void findTouchTargets(Node& top) {
    const std::vector<DrawItem>& order = walk.walk(top, HiddenNodes::kInclude);
    ranks.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
      ranks.emplace_back(order[i].node, i);
    }
    std::sort(ranks.begin(), ranks.end());
    targets.clear();
    for (const auto& e : touchListeners) {
      std::shared_ptr<Node> node = e.node.lock();
      if (!node) {
        continue;
      }
      const auto it = std::lower_bound(ranks.begin(), ranks.end(),
                                       std::pair<const Node*, std::size_t>{node.get(), 0});
      if (it != ranks.end() && it->first == node.get()) {
        targets.push_back({{e.listener, std::move(node)}, it->second, e.order});
      }
    }
    std::sort(targets.begin(), targets.end(), [](const Ranked& a, const Ranked& b) {
      return a.rank != b.rank ? a.rank > b.rank : a.order > b.order;
    });
  }

  // Still added, enabled, and bound to a live node of the top scene.
  bool hears(const TouchListener& listener, Node* top) const {
    if (!listener.enabled) {
      return false;
    }
    const auto it = std::find_if(touchListeners.begin(), touchListeners.end(),
                                 [&](const auto& e) { return e.listener.get() == &listener; });
    if (it == touchListeners.end()) {
      return false;
    }
    const std::shared_ptr<Node> node = it->node.lock();
    return node && node->root() == top;
  }

  void touchBegan(int id, Vec2 location, Node* top) {
    const Touch touch{id, location, location, location};
    ActiveTouch& slot = touchSlot(id);
    slot.active = true;
    slot.touch = touch;
    slot.claimers.clear();
    if (top == nullptr) {
      return;
    }
    findTouchTargets(*top);
    for (const Ranked& ranked : targets) {
      TouchListener& listener = *ranked.target.listener;
      // Earlier handlers of this touch may have removed or disabled it.
      if (!hears(listener, top) || !listener.onBegan) {
        continue;
      }
      if (listener.onBegan(touch)) {
        // A handler may have begun another touch and moved the slots.
        if (ActiveTouch* active = findTouch(id)) {
          active->claimers.push_back(ranked.target.listener);
        }
        if (listener.swallowTouches) {
          break;
        }
      }
    }
    targets.clear();  // lets go of the nodes
  }

  void touchFollowUp(InputKind kind, int id, Vec2 location, Node* top) {
    ActiveTouch* active = findTouch(id);
    if (active == nullptr) {
      return;
    }
    Touch touch = active->touch;
    touch.previousLocation = touch.location;
    touch.location = location;
    followUp.assign(active->claimers.begin(), active->claimers.end());
    if (kind == InputKind::kTouchMoved) {
      active->touch = touch;
    } else {
      active->active = false;
      active->claimers.clear();
    }
    for (const auto& listener : followUp) {
      if (!hears(*listener, top)) {
        continue;
      }
      const auto& handler = kind == InputKind::kTouchMoved   ? listener->onMoved
                            : kind == InputKind::kTouchEnded ? listener->onEnded
                                                             : listener->onCancelled;
      if (handler) {
        handler(touch);
      }
    }
    followUp.clear();
  }

  void wheel(Vec2 location, float notches, Node* top) {
    if (top == nullptr) {
      return;
    }
    findTouchTargets(*top);
    for (const Ranked& ranked : targets) {
      TouchListener& listener = *ranked.target.listener;
      if (hears(listener, top) && listener.onWheel && listener.onWheel(location, notches)) {
        break;
      }
    }
    targets.clear();
  }

  void key(InputKind kind, int code, Node* top) {
    if (top == nullptr) {
      return;
    }
    keyTargets.clear();
    for (const auto& e : keyListeners) {
      std::shared_ptr<Node> node = e.node.lock();
      if (node && node->root() == top) {
        keyTargets.push_back({e.listener, std::move(node)});
      }
    }
    // A handler may press a key of its own only through the queue, so the buffer stays put.
    for (const auto& target : keyTargets) {
      if (!isRegistered(keyListeners, target.listener.get())) {
        continue;
      }
      const auto& handler =
          kind == InputKind::kKeyPressed ? target.listener->onPressed : target.listener->onReleased;
      if (handler) {
        handler(code);
      }
    }
    keyTargets.clear();
  }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node& node) {
  add(impl_->touchListeners, std::move(listener), node, impl_->nextOrder++);
}

void EventDispatcher::addKeyboardListener(std::shared_ptr<KeyboardListener> listener, Node& node) {
  add(impl_->keyListeners, std::move(listener), node, impl_->nextOrder++);
}

void EventDispatcher::removeListener(const TouchListener* listener) {
  std::erase_if(impl_->touchListeners, [&](const auto& e) { return e.listener.get() == listener; });
}

void EventDispatcher::removeListener(const KeyboardListener* listener) {
  std::erase_if(impl_->keyListeners, [&](const auto& e) { return e.listener.get() == listener; });
}

void EventDispatcher::removeListenersFor(const Node& node) {
  const auto boundTo = [&](const auto& e) { return e.node.lock().get() == &node; };
  std::erase_if(impl_->touchListeners, boundTo);
  std::erase_if(impl_->keyListeners, boundTo);
}

void EventDispatcher::clear() {
  impl_->touchListeners.clear();
  impl_->keyListeners.clear();
  impl_->queue.clear();
  impl_->touches.clear();
  impl_->targets.clear();
}

void EventDispatcher::queueTouchBegan(int id, Vec2 windowPixel) {
  impl_->queue.push_back({InputKind::kTouchBegan, id, windowPixel});
}
void EventDispatcher::queueTouchMoved(int id, Vec2 windowPixel) {
  impl_->queue.push_back({InputKind::kTouchMoved, id, windowPixel});
}
void EventDispatcher::queueTouchEnded(int id, Vec2 windowPixel) {
  impl_->queue.push_back({InputKind::kTouchEnded, id, windowPixel});
}
void EventDispatcher::queueTouchCancelled(int id, Vec2 windowPixel) {
  impl_->queue.push_back({InputKind::kTouchCancelled, id, windowPixel});
}
void EventDispatcher::queueKeyPressed(int keyCode) {
  impl_->queue.push_back({InputKind::kKeyPressed, keyCode, {}});
}
void EventDispatcher::queueKeyReleased(int keyCode) {
  impl_->queue.push_back({InputKind::kKeyReleased, keyCode, {}});
}

void EventDispatcher::queueWheel(Vec2 windowPixel, float notches) {
  impl_->queue.push_back({InputKind::kWheel, 0, windowPixel, notches});
}

void EventDispatcher::dispatchQueued(const View& view, Node* topScene) {
  // Input queued by a handler waits for the next frame. The two buffers trade places, so each
  // keeps its room.
  std::vector<Input>& batch = impl_->batch;
  batch.clear();
  batch.swap(impl_->queue);
  impl_->pruneExpired();
  for (const Input& input : batch) {
    // A handler may disable input; what is left of the batch is dropped.
    if (!enabled_) {
      return;
    }
    switch (input.kind) {
      case InputKind::kTouchBegan:
        impl_->touchBegan(input.code, view.windowToDesign(input.pixel), topScene);
        break;
      case InputKind::kTouchMoved:
      case InputKind::kTouchEnded:
      case InputKind::kTouchCancelled:
        impl_->touchFollowUp(input.kind, input.code, view.windowToDesign(input.pixel), topScene);
        break;
      case InputKind::kKeyPressed:
      case InputKind::kKeyReleased:
        impl_->key(input.kind, input.code, topScene);
        break;
      case InputKind::kWheel:
        impl_->wheel(view.windowToDesign(input.pixel), input.notches, topScene);
        break;
    }
  }
}

}  // namespace engine
