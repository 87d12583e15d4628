// A fixed-seed fuzz of scenario scripts: scripts made by mutating the repository's own, run
// on the real game, must end with one of playtest's exit codes (0, 1 or 2) and never crash,
// hang on their own or trip a sanitizer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
#include "runner.h"
#include "script.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;

constexpr int kShards = 8;
constexpr int kScriptsPerShard = 40;

std::vector<std::string> words(const std::string& line);

// Fault scripts may wait for ages to show that such waits are refused; a mutation that drops
// the line that makes them refused would leave a wait the run steps through frame by frame.
// Lines that wait longer than any real scenario does stay out of the corpus.
constexpr double kLongestWait = 600;
bool waitsForAges(const std::string& line) {
  const std::vector<std::string> parts = words(line);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "wait" || parts[i] == "within") {
      char* end = nullptr;
      const double seconds = std::strtod(parts[i + 1].c_str(), &end);
      if (end != parts[i + 1].c_str() && !(seconds <= kLongestWait)) {
        return true;
      }
    }
  }
  return false;
}

std::vector<std::vector<std::string>> corpus() {
  std::vector<std::vector<std::string>> scripts;
  for (const auto& entry : fs::recursive_directory_iterator(PLAYTEST_SCRIPTS_DIR)) {
    if (entry.path().extension() != ".play")
      continue;
    std::ifstream in(entry.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (!waitsForAges(line))
        lines.push_back(line);
    scripts.push_back(std::move(lines));
  }
  std::sort(scripts.begin(), scripts.end());  // the same order on every machine
  return scripts;
}

// Lines that drive whatever screen is up, to mix in anywhere.
const char* const kDrivingLines[] = {
    "tap \"*\"[onscreen]#1",
    "tap \"*\"[onscreen]#3",
    "tap \"*\"[onscreen]#7",
    "tap \"*.png\"[onscreen]#2",
    "drag \"*\"[onscreen]#2 40 -300",
    "touch 320 568",
    "touch -5 9000",
    "key back",
    "key 4",
    "background",
    "foreground",
    "end",
    "launch",
    "sdk reward-loaded",
    "sdk reward-earned",
    "sdk reward-failed",
    "native soundOff",
    "native soundOn",
    "wait 0.5",
    "wait 3",
    "until scene == LevelScreen within 8",
    "mark",
    "dump",
    "print stack",
    "expect store \"MainCoin\" >= 0",
    "store-put \"MainCoin\" string \"x\"",
    "store-put \"isFirstTime\" int 7",
};

// Numbers a mutation may put in place of another; never a wait long enough to stall the run.
const char* const kNumbers[] = {"-1",   "0",     "0.25", "1",   "2.5", "7",    "60",
                                "1e13", "1e300", "nan",  "inf", "abc", "1e20", "-0"};

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string joined(const std::vector<std::string>& parts) {
  std::string line;
  for (const std::string& part : parts)
    line += (line.empty() ? "" : " ") + part;
  return line;
}

std::string mutated(const std::vector<std::vector<std::string>>& scripts, std::mt19937& random) {
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  std::vector<std::string> lines = scripts[pick(scripts.size())];
  const int mutations = 1 + static_cast<int>(pick(6));
  for (int m = 0; m < mutations; ++m) {
    const std::size_t at = lines.empty() ? 0 : pick(lines.size());
    switch (pick(8)) {
      case 0:
        if (!lines.empty())
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:
        if (!lines.empty())
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        break;
      case 2: {
        // A global set where its own script did not set it makes a state no player can reach.
        const auto& other = scripts[pick(scripts.size())];
        const std::string line = other.empty() ? "" : other[pick(other.size())];
        if (!line.empty() && !line.starts_with("global-put"))
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        break;
      }
      case 3:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     kDrivingLines[pick(std::size(kDrivingLines))]);
        break;
      case 4:
        if (!lines.empty()) {
          std::vector<std::string> parts = words(lines[at]);
          for (std::string& part : parts) {
            if (!part.empty() &&
                (std::isdigit(static_cast<unsigned char>(part[0])) != 0 || part[0] == '-')) {
              part = kNumbers[pick(std::size(kNumbers))];
            }
          }
          lines[at] = joined(parts);
        }
        break;
      case 5:
        if (!lines.empty())
          lines[at].resize(pick(lines[at].size() + 1));
        break;
      case 6:
        if (!lines.empty() && at + 1 < lines.size())
          std::swap(lines[at], lines[at + 1]);
        break;
      default:
        if (!lines.empty()) {
          const char noise[] = {'"', '#', '$', '{', '}', '\\', '*', '[', ']', '\t', '\x01', '\xff'};
          lines[at].insert(pick(lines[at].size() + 1), 1, noise[pick(sizeof noise)]);
        }
        break;
    }
  }
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

// Runs the script in a child of its own (the runner owns the process's game) and returns its
// wait status; the child's exit code is 10 plus playtest's.
int runInChild(const std::string& text) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 20;
    try {
      const Options options = parseOptions({"-"}, GAME_ASSET_DIR);
      const ParsedScript script = parseScript(text);
      std::ostringstream out;
      std::ostringstream err;
      Runner runner(options, out, err);
      code = 10 + runner.run(script);
    } catch (const std::exception&) {
      code = 21;
    }
    std::_Exit(code);
  }
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return pid > 0 ? status : -1;
}

class PlaytestFuzz : public testing::TestWithParam<int> {};

TEST_P(PlaytestFuzz, MutatedScriptsEndWithAnExitCodeOfTheirOwn) {
  const auto scripts = corpus();
  ASSERT_FALSE(scripts.empty());
  std::mt19937 random(static_cast<std::uint32_t>(7919 * (GetParam() + 1)));
  for (int i = 0; i < kScriptsPerShard; ++i) {
    const std::string text = mutated(scripts, random);
    const int status = runInChild(text);
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) >= 10 && WEXITSTATUS(status) <= 12;
    ASSERT_TRUE(clean) << "script " << i << " of shard " << GetParam() << " ended with status "
                       << status << ":\n"
                       << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, PlaytestFuzz, testing::Range(0, kShards));

}  // namespace
}  // namespace playtest
