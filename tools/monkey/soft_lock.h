#pragma once

#include <functional>
#include <string>

#include "engine/automation.h"
#include "engine/time.h"

namespace monkey {

// What a player sees change when the game answers an input: a sound, another screen, the coins.
struct Look {
  unsigned effects = 0;
  std::string stack;
  int coins = 0;
  bool operator==(const Look&) const = default;
};

// A node as a player would point at it: its picture, or its text, quoted.
std::string nameOf(const engine::Node& node);

// The check that the game answers some input within kSoftLockSeconds of virtual time. Random
// inputs may miss a screen's one way out for long (a popup's close button among seventy nodes),
// so before it calls the game stuck it taps every node a player can see and hit, in draw order,
// until one is answered: only a screen that answers none of them counts as soft-locked.
class SoftLockWatch {
 public:
  static constexpr double kSoftLockSeconds = 120;

  SoftLockWatch(engine::Automation& automation, std::function<Look()> look);

  // The game starts afresh (launched, or back from the background): the time runs from now.
  void restart();
  // After an input that began when the player saw `before`.
  void noteInput(const Look& before);
  // Empty while the game answers; else the failure, naming `where` it is stuck. May tap.
  std::string check(const std::string& where);

 private:
  bool tapEveryWayOut();

  engine::Automation& automation_;
  std::function<Look()> look_;
  const engine::Selector onScreen_;
  engine::Time lastAnswer_;
};

}  // namespace monkey
