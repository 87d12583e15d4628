/*
 * Drives the shared scheduler with virtual time and checks when timers fire, how often, and what
 * elapsed time they are given. A timer is identified by a target's address together with a key.
 * The fixture clears the scheduler around each test and keeps its own clock, now_, which it moves
 * forward just before an update, so that a callback recording it sees the end of the current
 * frame. Later tests change timers from inside callbacks, where the order of scheduling and the
 * moment a change takes effect matter.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "test_clock.h"

namespace engine {
namespace {

using testing::frameStep;

// Tells targets apart by address only.
int targetA;
int targetB;

class SchedulerTest : public ::testing::Test {
 protected:
  // The scheduler outlives each test, and callbacks hold references to a test's locals, so timers
  // left behind would call into objects that are gone.
  void SetUp() override { scheduler().clear(); }
  void TearDown() override { scheduler().clear(); }

  static void advance(float seconds) { scheduler().update(Time::seconds(seconds)); }

  // A callback that records the virtual time of each call and the elapsed time it was given.
  Scheduler::Callback recorder(std::vector<double>& times) {
    // The vector is held by reference and has to outlive the timer. elapsedSeen_ is shared by all
    // the recorders of a test.
    return [this, &times](float elapsed) {
      times.push_back(now_.asSeconds());
      elapsedSeen_.push_back(elapsed);
    };
  }

  // Frame numbers start again at 1 on each call, so a second call walks the same grid of frame
  // lengths from its beginning.
  void runFrames(int frames) {
    for (int f = 1; f <= frames; ++f) {
      now_ += frameStep(f);
      scheduler().update(frameStep(f));
    }
  }

  void step(float seconds) {
    now_ += Time::seconds(seconds);
    advance(seconds);
  }

  Time now_;
  std::vector<float> elapsedSeen_;
};

TEST_F(SchedulerTest, ATenthOfASecondTimerIsNotDueAtHalfItAndHasFiredByTwice) {
  std::vector<double> fires;
  scheduler().schedule(&targetA, "tick", recorder(fires), Time::millis(100),
                       Scheduler::kRepeatForever, Time{});
  step(0.05f);
  EXPECT_TRUE(fires.empty());
  step(0.05f);
  step(0.05f);
  step(0.05f);
  EXPECT_EQ(fires, (std::vector<double>{0.1, 0.2}));
  EXPECT_EQ(elapsedSeen_, (std::vector<float>{0.1f, 0.1f}));
}

TEST_F(SchedulerTest, IntervalTimersNeverDrift) {
  std::vector<double> fires;
  scheduler().schedule(&targetA, "poll", recorder(fires), Time::millis(500),
                       Scheduler::kRepeatForever, Time{});
  runFrames(600);  // 10 s
  ASSERT_EQ(fires.size(), 20u);
  EXPECT_DOUBLE_EQ(fires.front(), 0.5);
  EXPECT_DOUBLE_EQ(fires.back(), 10.0);

  // On an uneven grid each fire lands on the first frame at or past its due time.
  std::vector<double> uneven;
  scheduler().clear();
  now_ = Time{};
  // A repeat of 2 means three fires. Six frames of 16,667 us make 100,002 us, the first frame end
  // past 0.1 s; frames 12 and 18 do the same for 0.2 s and 0.3 s.
  scheduler().schedule(&targetA, "poll", recorder(uneven), Time::millis(100), 2, Time{});
  for (int f = 1; f <= 30; ++f) {
    now_ += Time::micros(16'667);
    scheduler().update(Time::micros(16'667));
  }
  EXPECT_EQ(uneven, (std::vector<double>{0.100002, 0.200004, 0.300006}));
}

TEST_F(SchedulerTest, ATimerDueSeveralTimesInOneUpdateFiresThatManyTimes) {
  std::vector<double> fires;
  scheduler().schedule(&targetA, "often", recorder(fires), Time::millis(300),
                       Scheduler::kRepeatForever, Time{});
  // Due at 0.3, 0.6 and 0.9 s, with 0.1 s left over; the next 0.2 s bring it to 1.2 s and the
  // fourth fire. Each fire is given the interval, not the length of the update.
  step(1);
  EXPECT_EQ(fires.size(), 3u);
  EXPECT_EQ(elapsedSeen_, (std::vector<float>{0.3f, 0.3f, 0.3f}));
  step(0.2f);
  EXPECT_EQ(fires.size(), 4u) << "the 0.1 s left over counts toward the next fire";
}

TEST_F(SchedulerTest, DelayThenRepeatFiresRepeatPlusOneTimes) {
  std::vector<double> fires;
  scheduler().schedule(&targetA, "burst", recorder(fires), Time::millis(500), 2, Time::seconds(1));
  runFrames(240);
  EXPECT_EQ(fires, (std::vector<double>{1.0, 1.5, 2.0}));
  // The first fire is given the delay as its elapsed time, the others the interval.
  EXPECT_EQ(elapsedSeen_, (std::vector<float>{1.0f, 0.5f, 0.5f}));
  EXPECT_FALSE(scheduler().isScheduled(&targetA, "burst"));
  EXPECT_EQ(scheduler().timerCount(), 0u);

  // The same in one long update.
  std::vector<double> once;
  scheduler().schedule(&targetA, "burst", recorder(once), Time::millis(500), 2, Time::seconds(1));
  // Ten seconds would have room for 19 fires at this rhythm, but the repeat count still stops it
  // at three.
  step(10);
  EXPECT_EQ(once.size(), 3u);
}

TEST_F(SchedulerTest, AnIntervalOfZeroFiresOnEveryUpdateWithItsLength) {
  int calls = 0;
  std::vector<float> elapsed;
  scheduler().schedule(
      &targetA, "update",
      [&](float dt) {
        ++calls;
        elapsed.push_back(dt);
      },
      Time{}, Scheduler::kRepeatForever, Time{});
  advance(0.25f);
  advance(0.5f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(elapsed, (std::vector<float>{0.25f, 0.5f}));

  // A one-shot with a delay fires once, on the first update at or past the delay.
  std::vector<double> once;
  scheduler().schedule(&targetB, "later", recorder(once), Time{}, 0, Time::millis(40));
  runFrames(10);
  EXPECT_EQ(once.size(), 1u);
  EXPECT_DOUBLE_EQ(once.front(), 0.05) << "frame 3 ends at 0.05 s, the first past 0.04 s";
}

TEST_F(SchedulerTest, EachFireGetsTheTimeSinceThePreviousOneWasDue) {
  // Every update after a delay: due at 0.04 s inside frame 3, then at the end of each frame.
  std::vector<double> fires;
  scheduler().schedule(&targetA, "late", recorder(fires), Time{}, Scheduler::kRepeatForever,
                       Time::millis(40));
  runFrames(5);
  ASSERT_EQ(elapsedSeen_.size(), 3u);
  EXPECT_FLOAT_EQ(elapsedSeen_[0], 0.04f);
  // Counted from the due time 0.04 s, not from 0.05 s, the end of the frame in which the first
  // fire happened.
  EXPECT_FLOAT_EQ(elapsedSeen_[1], 0.066667f - 0.04f);
  EXPECT_FLOAT_EQ(elapsedSeen_[2], 0.083333f - 0.066667f);
}

TEST_F(SchedulerTest, ReschedulingAKeyUpdatesItsTimingAndNeverAddsASecondTimer) {
  int calls = 0;
  const auto count = [&](float) { ++calls; };
  scheduler().schedule(&targetA, "poll", count, Time::seconds(1), Scheduler::kRepeatForever,
                       Time{});
  advance(0.75f);
  scheduler().schedule(&targetA, "poll", count, Time::millis(250), Scheduler::kRepeatForever,
                       Time{});
  EXPECT_EQ(scheduler().timerCount(), 1u);
  advance(1);
  // The 0.75 s waited under the old interval are dropped: carried over, they would give 1.75 /
  // 0.25 = 7 calls.
  EXPECT_EQ(calls, 4) << "one call per 0.25 s from the re-scheduling on";

  // Other targets keep their own timers under the same key.
  scheduler().schedule(&targetB, "poll", count, Time::seconds(1), 0, Time{});
  EXPECT_EQ(scheduler().timerCount(), 2u);
  scheduler().unscheduleAll(&targetA);
  EXPECT_FALSE(scheduler().isScheduled(&targetA, "poll"));
  EXPECT_TRUE(scheduler().isScheduled(&targetB, "poll"));
}

TEST_F(SchedulerTest, AOneShotThatReschedulesItselfKeepsItsRhythm) {
  std::vector<double> fires;
  // Re-schedules its own key with an empty callback, yet all three ticks are recorded: scheduling
  // a key that still exists changes its timing and keeps the callback it had.
  Scheduler::Callback tick = [&](float) {
    fires.push_back(now_.asSeconds());
    scheduler().schedule(
        &targetA, "tick", [](float) {}, Time{}, 0, Time::seconds(1));
  };
  // Mimics a tick that schedules its next one 1 s later, on an uneven grid.
  scheduler().schedule(&targetA, "tick", tick, Time{}, 0, Time::seconds(1));
  for (int f = 1; f <= 200; ++f) {
    now_ += Time::micros(16'667);
    scheduler().update(Time::micros(16'667));
  }
  // The first frames at or past 1 s and 2 s and 3 s: counted from when each tick was due.
  EXPECT_EQ(fires, (std::vector<double>{1.000020, 2.000040, 3.000060}));
  // The third tick has already scheduled a fourth, which is still waiting.
  EXPECT_EQ(scheduler().timerCount(), 1u);
}

TEST_F(SchedulerTest, UnschedulingDuringAnUpdateIsSafe) {
  int selfCalls = 0;
  int otherCalls = 0;
  scheduler().schedule(
      &targetA, "self",
      [&](float) {
        ++selfCalls;
        // The one-second update holds ten due times for this timer, so dropping it here must also
        // cancel the nine that remain. The other timer was scheduled later and hasn't had its turn
        // yet.
        scheduler().unschedule(&targetA, "self");
        scheduler().unschedule(&targetB, "other");
      },
      Time::millis(100), Scheduler::kRepeatForever, Time{});
  scheduler().schedule(
      &targetB, "other", [&](float) { ++otherCalls; }, Time::millis(100), Scheduler::kRepeatForever,
      Time{});
  advance(1);
  advance(1);
  EXPECT_EQ(selfCalls, 1) << "no further fires within the same long update";
  EXPECT_EQ(otherCalls, 0) << "unscheduled before its turn";
  EXPECT_EQ(scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, AKeyDroppedAndScheduledAgainInOneCallTakesTheNewCallbackAndInterval) {
  // A slow fill that a poll switches to a fast one: the poll stops both and starts the fill anew.
  int slow = 0;
  int fast = 0;
  int polls = 0;
  scheduler().schedule(
      &targetA, "fill", [&](float) { ++slow; }, Time::millis(600), Scheduler::kRepeatForever,
      Time{});
  scheduler().schedule(
      &targetA, "poll",
      [&](float) {
        if (++polls < 3) {
          return;
        }
        scheduler().unschedule(&targetA, "poll");
        // Dropping the key first is what lets the new callback in; scheduling over a live key
        // would keep the slow one.
        scheduler().unschedule(&targetA, "fill");
        scheduler().schedule(
            &targetA, "fill", [&](float) { ++fast; }, Time::millis(50), Scheduler::kRepeatForever,
            Time{});
      },
      Time::seconds(1), Scheduler::kRepeatForever, Time{});
  runFrames(180);  // the poll switches at 3 s
  // Due at 0.6, 1.2, 1.8, 2.4 and 3.0 s. The fifth falls in the same frame as the switch and still
  // counts, because the fill was scheduled before the poll and runs first.
  EXPECT_EQ(slow, 5);
  EXPECT_EQ(fast, 0);
  runFrames(60);  // one more second: frames 1..60 of the grid sum to exactly 1 s
  EXPECT_EQ(slow, 5) << "the old callback is gone with its timer";
  // The new timer starts counting with the update after the switch: 1 s / 0.05 s = 20.
  EXPECT_EQ(fast, 20);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(scheduler().timerCount(), 1u);
}

TEST_F(SchedulerTest, TimersAddedDuringAnUpdateFirstRunOnTheNext) {
  int added = 0;
  scheduler().schedule(
      &targetA, "spawner",
      [&](float) {
        scheduler().schedule(
            &targetB, "child", [&](float) { ++added; }, Time{}, 0, Time{});
        // The child is registered at once, although with no delay and no interval it still waits
        // for the next update.
        EXPECT_TRUE(scheduler().isScheduled(&targetB, "child"));
      },
      Time{}, 0, Time{});
  advance(0.1f);
  EXPECT_EQ(added, 0);
  advance(0.1f);
  EXPECT_EQ(added, 1);
}

TEST_F(SchedulerTest, ATimerReScheduledByAnotherDuringAnUpdateCountsFromTheNext) {
  int fires = 0;
  scheduler().schedule(
      &targetA, "first",
      [](float) {
        scheduler().schedule(
            &targetB, "second", [](float) {}, Time::millis(100), Scheduler::kRepeatForever, Time{});
      },
      Time{}, 0, Time{});
  scheduler().schedule(
      &targetB, "second", [&](float) { ++fires; }, Time::millis(50), Scheduler::kRepeatForever,
      Time{});
  // Under its old interval of 50 ms the second timer would fire twice here, but the first one runs
  // before it and changes it to 100 ms.
  advance(0.1f);
  EXPECT_EQ(fires, 0) << "its new countdown starts with the next update";
  advance(0.1f);
  // The count rises although the re-scheduling passed an empty callback, since the live timer kept
  // its own.
  EXPECT_EQ(fires, 1);
}

TEST_F(SchedulerTest, BadTimingIsRejectedAndChangesNothing) {
  const auto noop = [](float) {};
  EXPECT_THROW(scheduler().schedule(&targetA, "bad", noop, Time::millis(-1), 0, Time{}),
               std::invalid_argument);
  EXPECT_THROW(scheduler().schedule(&targetA, "bad", noop, Time{}, 0, Time::millis(-1)),
               std::invalid_argument);
  EXPECT_THROW(scheduler().schedule(&targetA, "bad", nullptr, Time{}, 0, Time{}),
               std::invalid_argument);
  // Had a refused call registered its timer before throwing, it would show up here.
  EXPECT_EQ(scheduler().timerCount(), 0u);
}

}  // namespace
}  // namespace engine
