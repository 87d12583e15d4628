#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace playtest {

// A command line that cannot be followed; exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultNow = "2025-06-15 10:00:00";

// Who answers the game's host calls: the C++ simulated host, or the Java host in a JVM.
enum class HostKind { kSimulated, kJvm };

// What the command line asks for: a run, the usage, or a reference list.
enum class Mode { kRun, kHelp, kListGlobals, kListKeys };

struct Options {
  Mode mode = Mode::kRun;
  engine::Size window{1080, 1920};             // pixels
  std::optional<std::filesystem::path> store;  // nothing: a fresh store removed at exit
  std::uint32_t seed = 1;
  std::int64_t nowEpochMillis = 0;  // the local wall clock at the start
  std::filesystem::path assets;
  HostKind host = HostKind::kSimulated;
  std::string hostClassPath;  // the Java host's classes, for the JVM host; set by the program
  std::string script;         // a file, or "-" for standard input
  bool requireArt = false;    // a screenshot that draws a placeholder fails
};

// Reads `playtest [options] SCRIPT`, `playtest --help` or `playtest --list globals|keys`;
// throws UsageError naming the option that is wrong.
Options parseOptions(const std::vector<std::string>& args,
                     const std::filesystem::path& defaultAssets);

// The usage line.
std::string usage();
// The usage line and every option with its default, for --help.
std::string help();

}  // namespace playtest
