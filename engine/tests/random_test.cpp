#include "engine/random.h"

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<int> draws(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(randomInt(0, 1'000'000));
  }
  return values;
}

TEST(Random, IntegerRangeIncludesBothBounds) {
  seedRandom(3);
  std::map<int, int> seen;
  for (int i = 0; i < 3000; ++i) {
    ++seen[randomInt(1, 3)];
  }
  ASSERT_EQ(seen.size(), 3u) << "a value outside 1..3 was drawn, or one was never drawn";
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
  EXPECT_EQ(randomInt(5, 5), 5);
}

TEST(Random, RealsStayInTheHalfOpenRange) {
  seedRandom(3);
  for (int i = 0; i < 1000; ++i) {
    const float value = randomReal(-2.0f, 0.5f);
    ASSERT_GE(value, -2.0f);
    ASSERT_LT(value, 0.5f);
  }
}

TEST(Random, SeedingMakesTheSequenceRepeat) {
  seedRandom(42);
  const std::vector<int> first = draws(10);
  seedRandom(42);
  EXPECT_EQ(draws(10), first);
  seedRandom(43);
  EXPECT_NE(draws(10), first);
}

// The draws of a seed are the same in every build, whatever its standard library: the page in
// a browser replays what playtest played. The numbers are those GCC's distributions give.
TEST(Random, DrawsAreTheSameInEveryBuildAndComeFromTheSharedEngine) {
  seedRandom(7);
  std::vector<int> digits;
  for (int i = 0; i < 6; ++i) {
    digits.push_back(randomInt(0, 9));
  }
  EXPECT_EQ(digits, (std::vector<int>{0, 2, 7, 3, 4, 9}));
  EXPECT_EQ(randomInt(-1'000'000, 1'000'000), 446931);
  EXPECT_EQ(randomInt(-1'000'000, 1'000'000), -88830);
  EXPECT_EQ(randomInt(-1'000'000, 1'000'000), 955980);
  EXPECT_FLOAT_EQ(randomReal(-2.0f, 0.5f), -1.22996807f);
  EXPECT_FLOAT_EQ(randomReal(-2.0f, 0.5f), -0.653760195f);
  EXPECT_FLOAT_EQ(randomReal(-2.0f, 0.5f), -1.34032297f);
  EXPECT_EQ(randomEngine()(), 2152296008u);
  // The whole range of int takes one number of the engine as it is.
  seedRandom(7);
  std::mt19937 reference(7);
  EXPECT_EQ(static_cast<std::uint32_t>(
                randomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
            static_cast<std::uint32_t>(reference()) + 0x80000000u);
}

TEST(Random, ReversedBoundsAreRejected) {
  EXPECT_THROW(randomInt(3, 1), std::invalid_argument);
  EXPECT_THROW(randomReal(1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
