#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/small_pool.h"
#include "engine/time.h"

namespace engine {

class Action;
class Node;
// A node's actions; the node points at its own, so finding them needs no lookup.
struct ActionEntry;

// Runs every node's actions. A target is not owned (it drops its own actions when it dies), and is
// kept alive through any step that may run a call-back, so an action may remove its own node from
// the tree. While a sequence or a repeat is only passing time to a running tween, the manager steps
// that tween directly.
//
// An added action starts at once (capturing its start values) and is first stepped by the next
// update; one added during an update waits for the update after. Actions may stop, remove or
// add actions of any node, their own included, while they step.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`; returns the action for later stops. Throws std::logic_error
  // when no std::shared_ptr owns `target` or the action already runs.
  Action* add(std::shared_ptr<Action> action, Node& target);
  void remove(Action* action);
  // Removes the first of the target's actions with `tag`.
  void removeByTag(int tag, const Node& target);
  void removeAll(const Node& target);
  Action* findByTag(int tag, const Node& target) const;
  // Actions still running on `target`; a finished one no longer counts.
  std::size_t runningCount(const Node& target) const;
  std::size_t totalCount() const;
  // Asks the processor to fetch the target's own list of actions, ahead of removing them.
  static void prefetchActionsOf(const Node& target);
  void clear();

  // Actions added from now until the next update wait for the update after it. The director
  // calls this once a frame's clock has moved on, so an action started by a timer of that frame
  // starts at the frame's time and none of the frame's step counts for it.
  void holdNewActions();

  // Steps every running action by `dt`; finished actions are stopped and dropped.
  void update(Time dt);

 private:
  friend struct ActionEntry;
  struct Slot;
  using Entry = ActionEntry;
  static Entry* entryOf(const Node& target);
  static void unmap(Entry& entry);
  void drop(Entry& entry, Slot& slot);
  // Drops every live slot and lets go of the node.
  void dropAll(Entry& entry);
  void markDirty(Entry& entry);
  void prefetchAhead(std::size_t i, std::size_t entryCount) const;
  // Frees dropped actions and emptied entries unless an update is walking them.
  void settle();
  void compact();
  // Closes up the nulls of freed entries once they are half the list.
  void dropFreedEntries();

  // In order of first use, so actions step in a stable order. A freed entry leaves a null
  // behind until nulls are half the list, so that removing one costs the same at any size.
  std::vector<PooledPtr<Entry>> entries_;
  std::size_t freedEntries_ = 0;
  // Entries with dropped actions, each once: compaction visits only these.
  std::vector<Entry*> dirty_;
  // Numbers the updates, skipping 0, which a slot takes for "no update to skip".
  static std::uint32_t following(std::uint32_t update) {
    return update == UINT32_MAX ? 1 : update + 1;
  }
  std::uint32_t updates_ = 0;
  bool updating_ = false;
  bool holding_ = false;
};

// The process's action manager, stepped by the director each frame.
ActionManager& actionManager();

}  // namespace engine
