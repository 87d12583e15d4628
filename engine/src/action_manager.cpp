#include "engine/action_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/action.h"
#include "engine/node.h"

namespace engine {

namespace {

// Below this many nodes with actions, what a step reads stays in the core's own cache from one
// frame to the next, and asking for it early only costs instructions.
constexpr std::size_t kPrefetchingFrom = 2048;

}  // namespace

struct ActionManager::Slot {
  std::shared_ptr<Action> action;
  // What the next step drives alone (see Action::soleInterval); stepping it directly skips the
  // walk through sequences and repeats until it finishes.
  IntervalAction* sole = nullptr;
  // The one update that must not step it (see add), else 0; cleared once that update is past,
  // so that the counter's wrapping never matches it again.
  std::uint32_t addedIn = 0;
  bool live = true;
};

namespace {

// A node's slots in order of addition, the first held in place: a node mostly runs one action
// at a time, and stepping it then reads the entry alone, one cache line with the rest of the
// entry. Adding may move the later slots, so callers that add while they walk index afresh.
template <class Slot>
class SlotList {
 public:
  template <class List, class Item>
  class Cursor {
   public:
    Cursor(List& list, std::size_t index) : list_(&list), index_(index) {}
    Item& operator*() const { return (*list_)[index_]; }
    Cursor& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const Cursor& other) const { return index_ != other.index_; }

   private:
    List* list_;
    std::size_t index_;
  };

  std::size_t size() const { return size_; }
  // Slots not yet dropped.
  std::size_t live() const { return live_; }
  Slot& operator[](std::size_t i) { return i == 0 ? first_ : (*rest_)[i - 1]; }
  const Slot& operator[](std::size_t i) const { return i == 0 ? first_ : (*rest_)[i - 1]; }
  Cursor<SlotList, Slot> begin() { return {*this, 0}; }
  Cursor<SlotList, Slot> end() { return {*this, size_}; }
  Cursor<const SlotList, const Slot> begin() const { return {*this, 0}; }
  Cursor<const SlotList, const Slot> end() const { return {*this, size_}; }

  void push_back(Slot slot) {
    if (size_ == 0) {
      first_ = std::move(slot);
    } else {
      if (!rest_) {
        rest_ = newPooled<Rest>();
      }
      rest_->push_back(std::move(slot));
    }
    ++size_;
    ++live_;
  }

  void drop(Slot& slot) {
    slot.live = false;
    --live_;
  }

  // Keeps the live slots, in order.
  void eraseDropped() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i].live) {
        if (kept != i) {
          (*this)[kept] = std::move((*this)[i]);
        }
        ++kept;
      }
    }
    if (kept == 0) {
      first_ = Slot{};
    }
    if (rest_) {
      rest_->resize(kept == 0 ? 0 : kept - 1);
    }
    size_ = static_cast<std::uint32_t>(kept);
  }

 private:
  using Rest = std::vector<Slot, PoolAllocator<Slot>>;
  Slot first_;
  PooledPtr<Rest> rest_;  // made for a second slot
  std::uint32_t size_ = 0;
  std::uint32_t live_ = 0;
};

}  // namespace

struct ActionEntry {
  // The node while it points here; cleared when its actions are all removed, so that a node
  // made later at the same address starts a fresh entry.
  const Node* key = nullptr;
  // Dropped slots stay until compaction, keeping their action alive.
  SlotList<ActionManager::Slot> slots;
  std::uint32_t index = 0;  // in entries_
  bool dirty = false;       // listed in dirty_
};
// What a step reads of a node's actions is one cache line.
static_assert(sizeof(ActionEntry) <= 64);

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::entryOf(const Node& target) {
  return target.actions_;
}

void ActionManager::unmap(Entry& entry) {
  if (entry.key != nullptr) {
    entry.key->actions_ = nullptr;
    entry.key = nullptr;
  }
}

Action* ActionManager::add(std::shared_ptr<Action> action, Node& target) {
  if (!action) {
    throw std::invalid_argument("ActionManager::add: null action");
  }
  if (target.weak_from_this().expired()) {
    throw std::logic_error(
        "ActionManager::add: only a node owned by a std::shared_ptr can run actions "
        "(make it with create() or std::make_shared)");
  }
  if (action->target() != nullptr) {
    throw std::logic_error("ActionManager::add: the action is already running");
  }
  try {
    action->startWithTarget(&target);
  } catch (...) {
    action->stop();
    throw;
  }
  Entry* entry = target.actions_;
  if (entry == nullptr) {
    auto fresh = newPooled<Entry>();
    fresh->key = &target;
    fresh->index = static_cast<std::uint32_t>(entries_.size());
    entry = fresh.get();
    entries_.push_back(std::move(fresh));
    target.actions_ = entry;
  }
  Action* raw = action.get();
  IntervalAction* sole = action->soleInterval();
  const std::uint32_t firstSkipped = updating_ ? updates_ : holding_ ? following(updates_) : 0;
  entry->slots.push_back(Slot{std::move(action), sole, firstSkipped, true});
  return raw;
}

void ActionManager::markDirty(Entry& entry) {
  if (!entry.dirty) {
    entry.dirty = true;
    dirty_.push_back(&entry);
  }
}

void ActionManager::drop(Entry& entry, Slot& slot) {
  entry.slots.drop(slot);
  markDirty(entry);
  slot.action->stop();
}

void ActionManager::remove(Action* action) {
  if (action == nullptr || action->target() == nullptr) {
    return;
  }
  if (Entry* entry = entryOf(*action->target())) {
    for (Slot& slot : entry->slots) {
      if (slot.live && slot.action.get() == action) {
        drop(*entry, slot);
        break;
      }
    }
  }
  settle();
}

void ActionManager::removeByTag(int tag, const Node& target) {
  if (Entry* entry = entryOf(target)) {
    for (Slot& slot : entry->slots) {
      if (slot.live && slot.action->tag() == tag) {
        drop(*entry, slot);
        break;
      }
    }
  }
  settle();
}

void ActionManager::removeAll(const Node& target) {
  Entry* entry = entryOf(target);
  if (entry == nullptr) {
    return;
  }
  dropAll(*entry);
  settle();
}

void ActionManager::dropAll(Entry& entry) {
  unmap(entry);
  for (Slot& slot : entry.slots) {
    if (slot.live) {
      drop(entry, slot);
    }
  }
  markDirty(entry);
}

Action* ActionManager::findByTag(int tag, const Node& target) const {
  if (const Entry* entry = entryOf(target)) {
    for (const Slot& slot : entry->slots) {
      if (slot.live && slot.action->tag() == tag) {
        return slot.action.get();
      }
    }
  }
  return nullptr;
}

std::size_t ActionManager::runningCount(const Node& target) const {
  const Entry* entry = entryOf(target);
  return entry == nullptr ? 0 : entry->slots.live();
}

void ActionManager::prefetchActionsOf(const Node& target) {
  if (const Entry* entry = entryOf(target)) {
    __builtin_prefetch(entry);
  }
}

std::size_t ActionManager::totalCount() const {
  std::size_t total = 0;
  for (const auto& entry : entries_) {
    total += entry ? entry->slots.live() : 0;
  }
  return total;
}

void ActionManager::holdNewActions() {
  holding_ = true;
}

void ActionManager::clear() {
  holding_ = false;
  for (const auto& entry : entries_) {
    if (entry) {
      dropAll(*entry);
    }
  }
  settle();
}

void ActionManager::update(Time dt) {
  if (updating_) {
    throw std::logic_error("ActionManager::update: called from inside an update");
  }
  struct Walk {
    ActionManager& manager;
    ~Walk() {
      manager.updating_ = false;
      manager.settle();
    }
  } walk{*this};
  updating_ = true;
  updates_ = following(updates_);
  holding_ = false;

  // Entries and slots added meanwhile go to the back and wait for the next update.
  const std::size_t entryCount = entries_.size();
  const bool prefetching = entryCount >= kPrefetchingFrom;
  for (std::size_t i = 0; i < entryCount; ++i) {
    if (prefetching) {
      prefetchAhead(i, entryCount);
    }
    if (!entries_[i] || entries_[i]->slots.live() == 0) {
      continue;
    }
    Entry& entry = *entries_[i];
    // Taken before the first step that may run a call-back, which may free the node.
    std::shared_ptr<const Node> keepAlive;
    for (std::size_t j = 0; j < entry.slots.size(); ++j) {
      Slot& slot = entry.slots[j];
      if (!slot.live) {
        continue;
      }
      if (slot.addedIn != 0) {
        if (slot.addedIn == updates_) {
          continue;
        }
        slot.addedIn = 0;
      }
      if (slot.sole != nullptr && dt < slot.sole->remaining()) {
        // Nothing finishes, so no sequence or repeat above it has anything else to do.
        slot.sole->step(dt);
        continue;
      }
      if (!keepAlive) {
        // Found through the node rather than held by the entry, whose teardown then leaves
        // the node's lines alone.
        keepAlive = entry.key == nullptr ? nullptr : entry.key->weak_from_this().lock();
        if (!keepAlive) {
          break;  // the node is being destroyed, and its destructor drops these actions
        }
      }
      // The slot keeps the action alive even if the step drops it; the slot vector itself may
      // grow during the step, so it is indexed afresh afterwards.
      Action& action = *slot.action;
      action.step(dt);
      Slot& after = entry.slots[j];
      if (!after.live) {
        continue;
      }
      if (action.isDone()) {
        drop(entry, after);
      } else {
        after.sole = action.soleInterval();
      }
    }
  }
}

void ActionManager::prefetchAhead(std::size_t i, std::size_t entryCount) const {
  // A step reads an entry, the action it drives, what that action drives and the node, each
  // elsewhere in memory and each found through the one before: asked for in stages a few
  // entries early, the reads of several entries overlap instead of waiting in turn.
  constexpr std::size_t kStage = 12;
  const auto ahead = [&](std::size_t stages) -> const Entry* {
    const std::size_t at = i + stages * kStage;
    const Entry* entry = at < entryCount ? entries_[at].get() : nullptr;
    return entry != nullptr && entry->slots.live() != 0 ? entry : nullptr;
  };
  if (const Entry* entry = ahead(3)) {
    __builtin_prefetch(entry);
  }
  if (const Entry* entry = ahead(2)) {
    if (const auto* sole = reinterpret_cast<const char*>(entry->slots[0].sole)) {
      __builtin_prefetch(sole);
      __builtin_prefetch(sole + 64);
    }
    __builtin_prefetch(entry->key);
  }
  if (const Entry* entry = ahead(1)) {
    if (const IntervalAction* sole = entry->slots[0].sole) {
      sole->prefetchParts();
    }
  }
}

void ActionManager::settle() {
  if (!dirty_.empty() && !updating_) {
    compact();
  }
}

void ActionManager::compact() {
  // Freeing an action may free a node it holds, whose destructor calls back in here; so the
  // lists are made consistent first and the dropped pieces die last.
  if (dirty_.size() == 1 && dirty_.front()->slots.live() == 0) {
    // A node's actions all removed at once, as a teardown does for every node: the common
    // case needs no lists of its own.
    Entry& entry = *dirty_.front();
    dirty_.clear();
    entry.dirty = false;
    unmap(entry);
    const PooledPtr<Entry> dropped = std::move(entries_[entry.index]);
    ++freedEntries_;
    dropFreedEntries();
    return;
  }
  std::vector<Entry*> dirty;
  dirty.swap(dirty_);
  std::vector<std::shared_ptr<Action>> droppedActions;
  std::vector<PooledPtr<Entry>> droppedEntries;
  for (Entry* entry : dirty) {
    entry->dirty = false;
    if (entry->slots.live() == 0) {
      unmap(*entry);
      droppedEntries.push_back(std::move(entries_[entry->index]));
      ++freedEntries_;
      continue;
    }
    for (Slot& slot : entry->slots) {
      if (!slot.live) {
        droppedActions.push_back(std::move(slot.action));
      }
    }
    entry->slots.eraseDropped();
  }
  dropFreedEntries();
}

void ActionManager::dropFreedEntries() {
  if (freedEntries_ * 2 > entries_.size()) {
    std::erase(entries_, nullptr);
    freedEntries_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      entries_[i]->index = static_cast<std::uint32_t>(i);
    }
  }
}

ActionManager& actionManager() {
  // Never destroyed: nodes held by other statics still call in while the process exits.
  static auto* const manager = new ActionManager();
  return *manager;
}

}  // namespace engine
