/*
 * Checks the parsing of local date texts and the clocks that report milliseconds since the epoch.
 * Tests that depend on the time zone set it for their own scope through ScopedTimeZone. The
 * virtual time source and the current wall clock are global, so tests that replace them put them
 * back before they end.
 */
#include "engine/wall_clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Sets the local time zone for one test and puts the previous one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable.
    if (const char* previous = std::getenv("TZ")) {
      previous_ = previous;
    }
    setenv("TZ", zone, 1);
    // Makes the C library read TZ again; a changed variable alone need not reach its conversion
    // functions.
    tzset();
  }
  ~ScopedTimeZone() {
    // A variable that was unset has to be removed again, since an empty TZ is not the same as
    // none.
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would restore the zone a second time, possibly in the middle of another test.
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Central European time with its summer rule, written out so no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(ParseLocalDateTime, ReadsValidDatesAndTimes) {
  // With a zero offset and no summer time, the expected values are plain UTC.
  const ScopedTimeZone utc("UTC0");
  struct Case {
    const char* text;
    std::int64_t epochMillis;
  };
  // One second before the epoch is -1 in seconds, which is also what mktime returns on failure, so
  // this case proves that a valid date isn't taken for an error.
  const Case cases[] = {
      {"1970-01-01 00:00:00", 0},
      {"1969-12-31 23:59:59", -1000},
      {"2025-02-01 12:34:56", 1738413296000},
      {"2024-02-29 23:59:59", 1709251199000},
      {"2025-12-31 00:00:00", 1767139200000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseLocalDateTime(c.text), c.epochMillis) << c.text;
  }
}

// The text names no offset. The same noon is one hour ahead of UTC in January and two in July, so
// the parser must leave that choice to the zone's rules.
TEST(ParseLocalDateTime, LetsTheZoneDecideOnSummerTime) {
  const ScopedTimeZone berlin(kCentralEurope);
  EXPECT_EQ(parseLocalDateTime("2025-01-15 12:00:00"), 1736938800000);  // 11:00 UTC
  EXPECT_EQ(parseLocalDateTime("2025-07-01 12:00:00"), 1751364000000);  // 10:00 UTC
}

TEST(ParseLocalDateTime, RejectsAnythingElse) {
  // First come wrong shapes: missing parts, short fields, other separators, padding and signs.
  // Then come well-formed texts with impossible values, such as 29 February in a year that isn't a
  // leap year, or second 60.
  const char* bad[] = {
      "",
      "2025-02-01",
      "2025-02-01 12:34",
      "2025-2-01 12:34:56",
      "2025-02-01T12:34:56",
      "2025/02/01 12:34:56",
      " 2025-02-01 12:34:56",
      "2025-02-01 12:34:56 ",
      "2025-02-01 12:34:5x",
      "+025-02-01 12:34:56",
      "2025-00-10 00:00:00",
      "2025-13-01 00:00:00",
      "2025-01-00 00:00:00",
      "2025-04-31 00:00:00",
      "2023-02-29 00:00:00",
      "2025-02-01 24:00:00",
      "2025-02-01 12:60:00",
      "2025-02-01 12:00:60",
  };
  for (const char* text : bad) {
    EXPECT_EQ(parseLocalDateTime(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(WallClock, LocalTimeIsTheCalendarOfTheInstant) {
  const ScopedTimeZone utc("UTC0");
  const std::tm afternoon = VirtualWallClock(1738413296789).localTime();
  // std::tm counts years from 1900 and months from 0, so 125 and 1 mean February 2025. The 789
  // milliseconds are dropped.
  EXPECT_EQ(afternoon.tm_year, 125);
  EXPECT_EQ(afternoon.tm_mon, 1);
  EXPECT_EQ(afternoon.tm_mday, 1);
  EXPECT_EQ(afternoon.tm_hour, 12);
  EXPECT_EQ(afternoon.tm_min, 34);
  EXPECT_EQ(afternoon.tm_sec, 56);

  // Just before the epoch is still the last second of 1969, not the first of 1970.
  const std::tm before = VirtualWallClock(-1).localTime();
  // -1 ms has to round down to second -1; rounding toward zero would give second 0, in 1970.
  EXPECT_EQ(before.tm_year, 69);
  EXPECT_EQ(before.tm_sec, 59);
}

TEST(VirtualWallClock, AdvancesWithTheVirtualClock) {
  Time now = Time::seconds(5);
  setVirtualTimeSource([&now] { return now; });
  // Built when the source already reads 5 s, yet it starts at the given value: what counts is the
  // time passed since construction.
  const VirtualWallClock clock(1'000'000);
  EXPECT_EQ(clock.epochMillis(), 1'000'000);
  now += Time::millis(2500);
  EXPECT_EQ(clock.epochMillis(), 1'002'500);
  // 2,500,999 microseconds have now passed, and the unfinished millisecond isn't reported.
  now += Time::micros(999);
  EXPECT_EQ(clock.epochMillis(), 1'002'500);
  // The source refers to the local `now`, so it has to be removed before that variable goes out of
  // scope.
  setVirtualTimeSource({});
}

TEST(VirtualWallClock, StandsStillWithoutATimeSource) {
  setVirtualTimeSource({});
  const VirtualWallClock clock(42);
  EXPECT_EQ(clock.epochMillis(), 42);
}

TEST(WallClockAccess, SystemClockByDefaultReplaceableAndRestoredByNull) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  ASSERT_NE(dynamic_cast<SystemWallClock*>(&wallClock()), nullptr);
  // Reading the system clock on both sides brackets the value under test, so no tolerance has to
  // be guessed.
  const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::int64_t read = wallClock().epochMillis();
  const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, read);
  EXPECT_LE(read, after);

  setWallClock(std::make_unique<VirtualWallClock>(123));
  EXPECT_EQ(wallClock().epochMillis(), 123);
  // Null brings back the system clock, which also leaves the default in place for later tests.
  setWallClock(nullptr);
  EXPECT_NE(dynamic_cast<SystemWallClock*>(&wallClock()), nullptr);
}

}  // namespace
}  // namespace engine
