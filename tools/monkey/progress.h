#pragma once

#include <cstdint>
#include <string>

// Where the run stands, kept where a crash handler can still read it: a crash, a sanitizer's
// report or an abort prints the seed, the event number and the event so the seed replays it.
namespace monkey::progress {

struct Progress {
  std::uint32_t seed = 0;
  std::uint64_t event = 0;
  bool keepGoing = false;  // the run goes on after failures, so its replay must too
  char what[256] = {};     // the event being played, cut to fit
};

Progress& current();
void describe(const std::string& what);
// Prints where the run stands on standard error when the process dies of a signal or a
// sanitizer's report.
void reportDeaths();

}  // namespace monkey::progress
