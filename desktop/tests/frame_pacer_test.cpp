/*
 * Checks how a pacer turns uneven stretches of real time into whole frames at 60 a second. A table
 * of cases feeds elapsed times one by one to a fresh pacer and compares the frames each call
 * returns. Two further tests run one pacer through an hour of draws and across a restart. The
 * pacer carries unspent time from call to call, so the order of the calls matters.
 */
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using desktop::FramePacer;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct PacingCase {
  const char* what;
  std::vector<nanoseconds> elapsed;  // real time between successive calls
  // Needs one entry for each elapsed time, since the test compares the whole lists.
  std::vector<int> frames;           // the frames each call steps
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PacingCase& pacing, std::ostream* out) {
  *out << pacing.what;
}

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, StepsTheFramesTheRealTimeOwes) {
  FramePacer pacer;
  std::vector<int> frames;
  for (const nanoseconds elapsed : GetParam().elapsed) {
    frames.push_back(pacer.framesFor(elapsed));
  }
  EXPECT_EQ(frames, GetParam().frames) << GetParam().what;
}

// In the late case, 40 ms holds two ticks of 16.67 ms; with the next 10 ms it makes 50 ms, exactly
// three ticks, so the last frame comes only if the remainder is kept exactly.
INSTANTIATE_TEST_SUITE_P(
    Pacing, FramePacerTest,
    ::testing::Values(
        PacingCase{"on time", {microseconds(16667), microseconds(16667)}, {1, 1}},
        PacingCase{"early: nothing yet, then the rest of the tick",
                   {milliseconds(10), milliseconds(7)},
                   {0, 1}},
        PacingCase{"a late draw is made up, its remainder kept",
                   {milliseconds(40), milliseconds(10)},
                   {2, 1}},
        PacingCase{"a stall is cut short, not raced through",
                   {milliseconds(5000), milliseconds(17)},
                   {FramePacer::kMaxCatchUp, 1}},
        PacingCase{
            "a clock read backwards owes nothing", {milliseconds(-30), milliseconds(17)}, {0, 1}},
        PacingCase{"just short of a tick", {nanoseconds(16'666'666)}, {0}},
        PacingCase{"a whole tick, rounded up to the nanosecond", {nanoseconds(16'666'667)}, {1}}),
    [](const ::testing::TestParamInfo<PacingCase>& pacing) {
      // Test names may not hold spaces or punctuation, so the index stands in for the description.
      return "case" + std::to_string(pacing.index);
    });

// Over a long session of uneven draws the frames stepped are exactly 60 per real second: no
// remainder is lost or counted twice.
TEST(FramePacerDriftTest, AnHourOfUnevenDrawsStepsSixtyFramesASecond) {
  FramePacer pacer;
  // One round adds up to 83.000001 ms, about 4.98 frames, so successive rounds end at shifting
  // points within a tick.
  const std::vector<nanoseconds> pattern{microseconds(16'000), microseconds(17'500),
                                         microseconds(3'100), microseconds(29'400),
                                         nanoseconds(17'000'001)};
  nanoseconds total{0};
  long long frames = 0;
  while (total < std::chrono::hours(1)) {
    for (const nanoseconds elapsed : pattern) {
      frames += pacer.framesFor(elapsed);
      total += elapsed;
    }
  }
  // Integer division drops the unfinished last tick, which the pacer has not stepped either.
  const long long owed = total.count() * FramePacer::kFramesPerSecond / 1'000'000'000;
  EXPECT_EQ(frames, owed);
}

TEST(FramePacerDriftTest, TellsHowLongUntilTheNextFrameAndForgetsOnRestart) {
  FramePacer pacer;
  // A tick is 16,666,666.67 ns, rounded up so that waiting this long is enough for a whole frame.
  EXPECT_EQ(pacer.untilNextFrame(), nanoseconds(16'666'667));
  EXPECT_EQ(pacer.framesFor(milliseconds(10)), 0);
  EXPECT_EQ(pacer.untilNextFrame(), nanoseconds(6'666'667));
  pacer.restart();
  EXPECT_EQ(pacer.untilNextFrame(), nanoseconds(16'666'667));
  // Had the first 10 ms survived the restart, 20 ms would be owed and a frame would step.
  EXPECT_EQ(pacer.framesFor(milliseconds(10)), 0) << "the owed time was forgotten";
}

}  // namespace
