/*
 * Checks the limits of Time, which counts whole microseconds in a signed 64-bit integer: what
 * doesn't fit throws TimeOverflow, and what fits adds up without rounding.
 */
#include "engine/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Time, SpansBeyondTheClockAreRefusedNotWrapped) {
  // The largest count is about 9.22e18 microseconds, or 9.22e12 seconds, so 1e13 is just too long.
  // NaN needs its own care because every ordered comparison with it is false.
  for (const double seconds : {1e13, -1e13, 1e300, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(Time::fitsSeconds(seconds)) << seconds;
    EXPECT_THROW(Time::seconds(seconds), TimeOverflow) << seconds;
  }
  EXPECT_THROW(Time::millis(kMax / 10), TimeOverflow);
  EXPECT_THROW(Time::micros(kMax) + Time::micros(1), TimeOverflow);
  EXPECT_THROW(Time::micros(kMin) - Time::micros(1), TimeOverflow);
  // Negating the minimum gives 2^63, one more than the maximum, so this overflows although one
  // side is zero.
  EXPECT_THROW(Time::micros(0) - Time::micros(kMin), TimeOverflow);
  Time t = Time::micros(kMax - 1);
  EXPECT_THROW(t += Time::micros(2), TimeOverflow);
  EXPECT_EQ(t.asMicros(), kMax - 1) << "a refused sum leaves the time as it was";
}

TEST(Time, TheLongestSpanStillFitsAndAddsUpExactly) {
  EXPECT_TRUE(Time::fitsSeconds(Time::kMaxSeconds));
  EXPECT_TRUE(Time::fitsSeconds(-Time::kMaxSeconds));
  const Time longest = Time::seconds(Time::kMaxSeconds);
  EXPECT_NEAR(static_cast<double>(longest.asMicros()), 9.223372036854e18, 1e4);
  // Adding the exact remainder reaches the last representable microsecond without tripping the
  // overflow check.
  EXPECT_EQ((longest + Time::micros(kMax - longest.asMicros())).asMicros(), kMax);
  EXPECT_EQ((Time::seconds(0.1) + Time::seconds(6.7)).asMicros(), 6'800'000);
  EXPECT_EQ((Time::millis(5) - Time::seconds(0.01)).asMicros(), -5'000);
}

}  // namespace
}  // namespace engine
