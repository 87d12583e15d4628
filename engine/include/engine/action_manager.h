#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/time.h"

namespace engine {

class Action;
class Node;

// Runs every node's actions. A target is held weakly and kept alive while its actions step,
// so an action may remove its own node from the tree.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target`; returns the action for later stops.
  Action* add(std::shared_ptr<Action> action, Node& target);
  void remove(Action* action);
  void removeByTag(int tag, const Node& target);
  void removeAll(const Node& target);
  Action* findByTag(int tag, const Node& target) const;
  std::size_t runningCount(const Node& target) const;
  std::size_t totalCount() const;
  void clear();

  // Steps every running action by `dt`; finished actions are dropped.
  void update(Time dt);

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;
};

// The process's action manager, stepped by the director each frame.
ActionManager& actionManager();

}  // namespace engine
