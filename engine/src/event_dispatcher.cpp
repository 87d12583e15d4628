#include "engine/event_dispatcher.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/node.h"
#include "engine/small_pool.h"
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

// The listener is owned by its entry, but the node is only watched, so a registration does not
// keep a node alive.
template <typename Listener>
struct Entry {
  std::shared_ptr<Listener> listener;
  std::weak_ptr<Node> node;
  std::uint64_t order;  // of addition, for listeners sharing a node
};

// Listeners side by side in one array, so that a walk over them all reads memory in order, and
// an index by address, so that adding, finding and removing one costs the same however many
// there are. `version` moves on with every change, for those who keep what they found.
template <typename Listener>
struct Registry {
  std::vector<Entry<Listener>> entries;  // in no particular order: each keeps its own
  std::unordered_map<const Listener*, std::size_t, std::hash<const Listener*>, std::equal_to<>,
                     PoolAllocator<std::pair<const Listener* const, std::size_t>>>
      index;
  std::uint64_t version = 0;

  void add(std::shared_ptr<Listener> listener, Node& node, std::uint64_t order) {
    if (!listener) {
      throw std::invalid_argument("EventDispatcher: null listener");
    }
    std::weak_ptr<Node> weak = node.weak_from_this();
    if (weak.expired()) {
      throw std::invalid_argument(
          "EventDispatcher: a listener's node must be owned by a shared_ptr");
    }
    if (!index.try_emplace(listener.get(), entries.size()).second) {
      throw std::invalid_argument("EventDispatcher: listener is already added");
    }
    entries.push_back({std::move(listener), std::move(weak), order});
    ++version;
  }

  const Entry<Listener>* find(const Listener* listener) const {
    const auto it = index.find(listener);
    return it == index.end() ? nullptr : &entries[it->second];
  }

  void remove(const Listener* listener) {
    const auto it = index.find(listener);
    if (it == index.end()) {
      return;
    }
    const std::size_t at = it->second;
    index.erase(it);
    if (at + 1 != entries.size()) {
      entries[at] = std::move(entries.back());
      index[entries[at].listener.get()] = at;
    }
    entries.pop_back();
    ++version;
  }

  template <typename Predicate>
  void removeIf(Predicate predicate) {
    if (std::erase_if(entries, predicate) == 0) {
      return;
    }
    index.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      index.emplace(entries[i].listener.get(), i);
    }
    ++version;
  }

  void clear() {
    entries.clear();
    index.clear();
    ++version;
  }
};

// A listener picked for an event, its node kept alive while the handlers run.
template <typename Listener>
struct Target {
  std::shared_ptr<Listener> listener;
  std::shared_ptr<Node> node;
  std::uint64_t order;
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
  // A touch listener of the top scene where a touch meets it: front-most node first, then the
  // latest added first.
  struct Ranked {
    const TouchListener* listener;
    // Where the listener was found; it holds while the listeners' version stays the same.
    const Entry<TouchListener>* entry;
    std::size_t rank;
    std::uint64_t order;
  };

  Registry<TouchListener> touchListeners;
  Registry<KeyboardListener> keyListeners;
  std::vector<Input> queue;
  std::vector<Input> batch;
  std::vector<ActiveTouch> touches;  // by slot; free slots keep their buffers
  std::uint64_t nextOrder = 0;
  // The ranked listeners hold while the top scene, its draw order and the listeners stay the
  // same, so a tap on a scene that keeps its shape only asks the listeners.
  DrawOrderCache drawOrder;
  std::vector<Ranked> targets;
  const Node* targetsTop = nullptr;
  std::uint64_t targetsTreeVersion = 0;
  std::uint64_t targetsListenersVersion = 0;
  std::unordered_map<const Node*, std::size_t> ranks;
  std::vector<std::shared_ptr<TouchListener>> followUp;
  std::vector<Target<KeyboardListener>> keyTargets;

  void pruneExpired() {
    touchListeners.removeIf([](const auto& e) { return e.node.expired(); });
    keyListeners.removeIf([](const auto& e) { return e.node.expired(); });
  }

  // The pointer is good only until touchSlot() adds a slot, since that may move the whole vector.
  ActiveTouch* findTouch(int id) {
    for (ActiveTouch& t : touches) {
      if (t.active && t.touch.id == id) {
        return &t;
      }
    }
    return nullptr;
  }

  // Reuses the slot of an id that is still active, then any free slot, and grows the vector last.
  // The slot comes back with its old contents; touchBegan() resets them.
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

  const std::vector<Ranked>& touchTargets(Node& top) {
    if (targetsTop == &top && targetsTreeVersion == Node::drawOrderVersion() &&
        targetsListenersVersion == touchListeners.version) {
      return targets;
    }
    targetsTop = &top;
    targetsTreeVersion = Node::drawOrderVersion();
    targetsListenersVersion = touchListeners.version;
    targets.clear();
    ranks.clear();
    const std::vector<Node*>& order = drawOrder.of(top);
    for (const auto& entry : touchListeners.entries) {
      if (const std::shared_ptr<Node> node = entry.node.lock()) {
        ranks.emplace(node.get(), 0);
      }
    }
    if (!ranks.empty()) {
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (const auto it = ranks.find(order[i]); it != ranks.end()) {
          it->second = i + 1;  // 0 stays for nodes outside the top scene
        }
      }
    }
    for (const auto& entry : touchListeners.entries) {
      const std::shared_ptr<Node> node = entry.node.lock();
      const auto it = node ? ranks.find(node.get()) : ranks.end();
      if (it != ranks.end() && it->second != 0) {
        targets.push_back({entry.listener.get(), &entry, it->second, entry.order});
      }
    }
    std::sort(targets.begin(), targets.end(), [](const Ranked& a, const Ranked& b) {
      return a.rank != b.rank ? a.rank > b.rank : a.order > b.order;
    });
    return targets;
  }

  // The ranked listener's entry, unless a handler has removed it since.
  const Entry<TouchListener>* stillAdded(const Ranked& target) const {
    return targetsListenersVersion == touchListeners.version ? target.entry
                                                             : touchListeners.find(target.listener);
  }

  // Enabled and bound to a live node of the top scene; that node is returned, kept alive
  // while the handler runs.
  static std::shared_ptr<Node> hearer(const Entry<TouchListener>& entry, Node* top) {
    if (!entry.listener->enabled) {
      return nullptr;
    }
    std::shared_ptr<Node> node = entry.node.lock();
    return node && node->root() == top ? node : nullptr;
  }

  // Still added, enabled, and bound to a live node of the top scene.
  std::shared_ptr<Node> hearer(const TouchListener& listener, Node* top) const {
    const Entry<TouchListener>* entry = touchListeners.find(&listener);
    return entry == nullptr ? nullptr : hearer(*entry, top);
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
    // Handlers only queue input, so nothing ranks the listeners again while they run.
    const std::vector<Ranked>& ranked = touchTargets(*top);
    for (const Ranked& target : ranked) {
      // Earlier handlers of this touch may have removed or disabled it.
      const Entry<TouchListener>* entry = stillAdded(target);
      if (entry == nullptr) {
        continue;
      }
      const std::shared_ptr<TouchListener> listener = entry->listener;
      const std::shared_ptr<Node> node = hearer(*entry, top);
      if (!node || !listener->onBegan) {
        continue;
      }
      if (listener->onBegan(touch)) {
        // A handler may have begun another touch and moved the slots.
        if (ActiveTouch* active = findTouch(id)) {
          active->claimers.push_back(listener);
        }
        if (listener->swallowTouches) {
          break;
        }
      }
    }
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
      const std::shared_ptr<Node> node = hearer(*listener, top);
      if (!node) {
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
    for (const Ranked& target : touchTargets(*top)) {
      const Entry<TouchListener>* entry = stillAdded(target);
      if (entry == nullptr) {
        continue;
      }
      const std::shared_ptr<TouchListener> listener = entry->listener;
      if (hearer(*entry, top) && listener->onWheel && listener->onWheel(location, notches)) {
        break;
      }
    }
  }

  void key(InputKind kind, int code, Node* top) {
    if (top == nullptr) {
      return;
    }
    keyTargets.clear();
    for (const auto& e : keyListeners.entries) {
      std::shared_ptr<Node> node = e.node.lock();
      if (node && node->root() == top) {
        keyTargets.push_back({e.listener, std::move(node), e.order});
      }
    }
    // In order of addition.
    std::sort(keyTargets.begin(), keyTargets.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
    // A handler may press a key of its own only through the queue, so the buffer stays put.
    for (const auto& target : keyTargets) {
      if (keyListeners.find(target.listener.get()) == nullptr) {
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
// Defined here because deleting the Impl needs its complete type.
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addTouchListener(std::shared_ptr<TouchListener> listener, Node& node) {
  impl_->touchListeners.add(std::move(listener), node, impl_->nextOrder++);
}

void EventDispatcher::addKeyboardListener(std::shared_ptr<KeyboardListener> listener, Node& node) {
  impl_->keyListeners.add(std::move(listener), node, impl_->nextOrder++);
}

void EventDispatcher::removeListener(const TouchListener* listener) {
  impl_->touchListeners.remove(listener);
}

void EventDispatcher::removeListener(const KeyboardListener* listener) {
  impl_->keyListeners.remove(listener);
}

void EventDispatcher::removeListenersFor(const Node& node) {
  const auto boundTo = [&](const auto& e) { return e.node.lock().get() == &node; };
  impl_->touchListeners.removeIf(boundTo);
  impl_->keyListeners.removeIf(boundTo);
}

void EventDispatcher::clear() {
  impl_->touchListeners.clear();
  impl_->keyListeners.clear();
  impl_->queue.clear();
  impl_->touches.clear();
  impl_->targets.clear();
  impl_->targetsTop = nullptr;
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
  if (batch.empty()) {
    return;
  }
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
