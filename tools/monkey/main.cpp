// build/monkey: plays the real game with random events from a seed and checks it after every
// event; see monkey.h. Exit code 0 when every check held, 1 on a failure, 2 for a bad command
// line.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "monkey.h"
#include "progress.h"

namespace {

// Printed to stderr, with exit code 2, whenever parseOptions returns false. The parser does not
// read this text, so a new option has to be added in both places.
constexpr const char* kUsage =
    "usage: monkey [--seed N] [--events N] [--window WxH] [--store FILE] [--trace-from N]\n"
    "              [--keep-going]\n";

// from_chars stops at the first character that does not fit, so comparing `end` with the end of
// the text is what rejects "12x". In that case `value` has already become 12, so callers must not
// use it after a false return. Empty text, leading blanks, a plus sign and numbers too large for T
// fail too.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Fills `options` as it reads, so after a false return some fields may already have changed. When
// an option is repeated, the last one wins.
bool parseOptions(const std::vector<std::string_view>& args, monkey::Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    // Handled before the value lookup because this flag takes none, and so it may also be the last
    // argument.
    if (option == "--keep-going") {
      options.keepGoing = true;
      continue;
    }
    if (i + 1 >= args.size())
      return false;
    const std::string_view value = args[++i];
    if (option == "--seed") {
      if (!parseWhole(value, options.seed))
        return false;
    } else if (option == "--events") {
      if (!parseWhole(value, options.events) || options.events == 0)
        return false;
    } else if (option == "--window") {
      // "800x600" splits at the first x into 800 and 600; "800x600x2" fails because "600x2" is not
      // a whole number.
      const std::size_t x = value.find('x');
      int width = 0;
      int height = 0;
      if (x == std::string_view::npos || !parseWhole(value.substr(0, x), width) ||
          !parseWhole(value.substr(x + 1), height) || width <= 0 || height <= 0) {
        return false;
      }
      options.window = {static_cast<float>(width), static_cast<float>(height)};
    } else if (option == "--trace-from") {
      if (!parseWhole(value, options.traceFrom))
        return false;
    } else if (option == "--store") {
      options.store = std::string(value);
    } else {
      return false;
    }
  }
  return true;
}

// The most memory the process has held at once, from the kernel's record ("VmHWM"), in kB; 0
// where there is none.
long peakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The label is six characters long; strtol then skips the blanks before the number and stops
    // at the unit.
    if (line.starts_with("VmHWM:"))
      return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::Options options;
  if (!parseOptions({argv + 1, argv + argc}, options)) {
    std::cerr << kUsage;
    return 2;
  }
  // Filled in before play starts, so the seed and mode are in place for the whole run.
  monkey::progress::current().seed = options.seed;
  monkey::progress::current().keepGoing = options.keepGoing;
  monkey::progress::reportDeaths();
  const monkey::Report report = monkey::play(options);
  // A long run has said each failure as it came.
  if (!options.keepGoing) {
    // The failing event's number doubles as the replay's event count: a failure at event 57
    // suggests --events 57, which ends the replay there.
    for (const monkey::Finding& finding : report.findings) {
      std::cout << "monkey: seed " << options.seed << " failed at event " << finding.event << " ("
                << finding.what << "): " << finding.failure << "\nreplay with --seed "
                << options.seed << " --events " << finding.event << '\n';
      if (!finding.scene.empty())
        std::cout << "running scene:\n" << finding.scene;
    }
  }
  // The findings go through cout and the summary through printf; flushing between them keeps the
  // findings first.
  std::cout.flush();
  std::printf(
      "monkey: seed %u: %llu events, %.0f events/s, %.1f s of virtual time played, peak RSS "
      "%.1f MB\n",
      options.seed, static_cast<unsigned long long>(report.events),
      static_cast<double>(report.events) / report.wallSeconds, report.virtualSeconds,
      static_cast<double>(peakResidentKilobytes()) / 1024);
  std::printf("events per screen:\n");
  for (const auto& [screen, events] : report.eventsPerScreen)
    std::printf("  %-22s %llu\n", screen.c_str(), static_cast<unsigned long long>(events));
  return report.findings.empty() ? 0 : 1;
}
