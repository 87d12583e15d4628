#include "engine/random.h"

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

TEST(Random, DrawsComeFromTheSharedEngineThroughTheStandardDistribution) {
  seedRandom(7);
  std::mt19937 reference(7);
  EXPECT_EQ(randomInt(50, 100), std::uniform_int_distribution<int>(50, 100)(reference));
  EXPECT_EQ(randomReal(0, 1), std::uniform_real_distribution<float>(0, 1)(reference));
  EXPECT_EQ(randomEngine()(), reference());
}

TEST(Random, ReversedBoundsAreRejected) {
  EXPECT_THROW(randomInt(3, 1), std::invalid_argument);
  EXPECT_THROW(randomReal(1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
