#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace monkey {

struct Options {
  std::uint32_t seed = 1;
  std::uint64_t events = 10000;
  engine::Size window{1080, 1920};
  std::optional<std::filesystem::path> store;  // nothing: a fresh store, removed at the end
  std::uint64_t traceFrom = 0;  // events from this number on are printed as they are played
  // After a failure, launch the game again on its store and play on, as a player would after
  // a crash, to find more than the first fault in one long run.
  bool keepGoing = false;
};

// A check that failed: replayed by the same seed with `events` = `event`.
struct Finding {
  std::uint64_t event = 0;
  std::string what;     // the event that was played
  std::string failure;  // what broke
  std::string scene;    // the running scene's tree then
};

struct Report {
  std::uint64_t events = 0;  // events played
  double virtualSeconds = 0;
  double wallSeconds = 0;
  std::map<std::string, std::uint64_t> eventsPerScreen;
  std::vector<Finding> findings;  // empty when every check held
};

// Plays the real game from its launch with random events drawn from the seed: taps on visible
// nodes, drags, touches, back keys, background and foreground, the host's sound calls and the ad
// SDK's reward callbacks from a thread of its own. After every event it checks that nothing
// threw, coins never went below zero, no bought item was locked again, the scene stack holds
// only screens that can still be reached, and the game answers input again within a bounded
// virtual time; at the end a relaunch on the run's store must find what the run last flushed.
// The same options replay the same run.
Report play(const Options& options);

}  // namespace monkey
