/*
 * Pins how parseOptions turns a command line into an Options value. One test passes a value for
 * each of five options and reads them back, the next passes just a script name to show the
 * defaults, and the last feeds faulty lines and expects a UsageError. The parser gets the
 * arguments without a program name, plus the default assets directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace playtest {
namespace {

TEST(PlaytestOptions, EveryOptionIsRead) {
  const Options options =
      parseOptions({"--window", "1536x2048", "--store", "/tmp/s.db", "--seed", "4294967295",
                    "--now", "2025-06-15 10:00:01", "--assets", "/a", "-"},
                   "/default");
  EXPECT_EQ(options.window, (engine::Size{1536, 2048}));
  EXPECT_EQ(options.store, std::filesystem::path("/tmp/s.db"));
  // 4294967295 is the largest 32-bit unsigned value; one more is refused in the bad command lines
  // below.
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.assets, std::filesystem::path("/a"));
  EXPECT_EQ(options.script, "-");
  // Comparing with the default clock keeps the time zone out: both are local times, and the
  // default is one second earlier, 10:00:00 that day.
  EXPECT_EQ(options.nowEpochMillis - parseOptions({"x.play"}, "/default").nowEpochMillis, 1000);
}

TEST(PlaytestOptions, DefaultsNeedOnlyTheScript) {
  const Options options = parseOptions({"launch.play"}, "/repo/assets");
  EXPECT_EQ(options.window, (engine::Size{1080, 1920}));
  EXPECT_FALSE(options.store.has_value());
  EXPECT_EQ(options.seed, 1u);
  EXPECT_EQ(options.assets, std::filesystem::path("/repo/assets"));
  EXPECT_EQ(options.script, "launch.play");
}

TEST(PlaytestOptions, BadCommandLinesSayWhatIsWrong) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no script given"},
      {{"a.play", "b.play"}, "one script at a time"},
      {{"--window", "1080", "a.play"}, "--window wants WIDTHxHEIGHT"},
      {{"--window", "0x1920", "a.play"}, "--window wants WIDTHxHEIGHT"},
      {{"--window", "1080x1920px", "a.play"}, "--window wants WIDTHxHEIGHT"},
      {{"--seed", "-1", "a.play"}, "--seed wants a whole number"},
      {{"--seed", "4294967296", "a.play"}, "--seed wants a whole number"},
      {{"--now", "2025-02-30 10:00:00", "a.play"}, "--now wants a local time"},
      {{"--speed", "2", "a.play"}, "unknown option --speed"},
      {{"a.play", "--store"}, "--store wants a value"},
  };
  for (const auto& [args, message] : cases) {
    try {
      parseOptions(args, "/default");
      // Does not throw, so the remaining cases still run.
      ADD_FAILURE() << message << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace playtest
