/*
 * Runs actions on nodes and moves the global action manager's time forward by hand, so results
 * depend on the steps given and not on real time. A table of one-second tweens checks the values
 * along the way; the other tests cover composition, leftover time, traits and changes made while
 * an update is in progress. They share the global managers, which the fixture clears around each
 * test. Expected values mostly follow from the start state that makeNode() sets.
 */
#include "engine/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/action_manager.h"
#include "engine/node.h"
#include "engine/node_traits.h"
#include "engine/scheduler.h"
#include "test_clock.h"

namespace engine {
namespace {

using testing::frameStep;

// The managers are global, so an action left over from one test would go on stepping in the next;
// clearing on both sides keeps tests independent.
class Actions : public ::testing::Test {
 protected:
  void SetUp() override { resetManagers(); }
  void TearDown() override { resetManagers(); }
  static void resetManagers() {
    actionManager().clear();
    scheduler().clear();
  }

  static void advance(float seconds) { actionManager().update(Time::seconds(seconds)); }

  // Steps 60 frames a second; returns the frames, from 1, on which `fired` turned true.
  static std::vector<int> framesWhen(int frames, const std::function<bool()>& fired) {
    std::vector<int> hits;
    for (int f = 1; f <= frames; ++f) {
      actionManager().update(frameStep(f));
      if (fired()) {
        hits.push_back(f);
      }
    }
    return hits;
  }

  // The tween table's expected values are worked out from these start values, so changing one here
  // breaks the rows that use it.
  static NodePtr makeNode() {
    auto node = Node::create();
    node->setPosition(10, 20);
    node->setScale(2);
    node->setRotation(30);
    node->setOpacity(100);
    node->setColor({0, 0, 0});
    return node;
  }
};

// The probes return plain vectors so that one table can compare properties with one, two or three
// components.
std::vector<float> positionOf(const Node& n) {
  return {n.position().x, n.position().y};
}
std::vector<float> scaleOf(const Node& n) {
  return {n.scaleX(), n.scaleY()};
}
std::vector<float> rotationOf(const Node& n) {
  return {n.rotation()};
}
std::vector<float> opacityOf(const Node& n) {
  // Opacity is read as a whole number: fading in from 100 towards 255 is at 138.75 after a
  // quarter, and the table expects 139.
  return {static_cast<float>(n.opacity())};
}
std::vector<float> colorOf(const Node& n) {
  return {static_cast<float>(n.color().r), static_cast<float>(n.color().g),
          static_cast<float>(n.color().b)};
}

// Takes the curve from the engine itself, so the rows using it check that the ease is applied to
// the inner action, not the shape of the curve. A scale going from 2 to 1 then reads 2 -
// backOut(t).
float backOut(float t) {
  return ease(Easing::BackOut, t, 0);
}

// Every case lasts 1 s and starts on a node at (10, 20), scale 2, rotation 30, opacity 100,
// colour black.
struct TweenCase {
  const char* name;
  // A factory rather than an action, so the row holds no state from a run.
  std::function<ActionPtr()> make;
  std::function<std::vector<float>(const Node&)> probe;
  // Values after 0.25 s and 0.5 s are compared with a tolerance, those at the end exactly.
  std::vector<float> atQuarter;
  std::vector<float> atHalf;
  std::vector<float> atEnd;
};

// Relative rows build on the start value: scaling 2 by 3 ends at 6 and passes 3 at a quarter, and
// rotating 30 by 360 ends at 390 without wrapping round.
const std::vector<TweenCase>& tweenCases() {
  static const std::vector<TweenCase> cases = {
      {"move to",
       [] {
         return MoveTo::create(1, {110, 220});
       },
       positionOf,
       {35, 70},
       {60, 120},
       {110, 220}},
      {"move by",
       [] {
         return MoveBy::create(1, {100, -20});
       },
       positionOf,
       {35, 15},
       {60, 10},
       {110, 0}},
      {"jump to",
       [] {
         // Two jumps in one second: a quarter is the top of the first, 20 + 40 = 60, and half is
         // the landing between them, back at 20.
         return JumpTo::create(1, {110, 20}, 40, 2);
       },
       positionOf,
       {35, 60},
       {60, 20},
       {110, 20}},
      {"jump by",
       [] {
         // A single jump follows a parabola over a sloping line. At a quarter the line is at 20 -
         // 5 = 15 and the arc adds 40 * 4 * 0.25 * 0.75 = 30, giving 45.
         return JumpBy::create(1, {100, -20}, 40, 1);
       },
       positionOf,
       {35, 45},
       {60, 50},
       {110, 0}},
      {"scale to", [] { return ScaleTo::create(1, 4); }, scaleOf, {2.5f, 2.5f}, {3, 3}, {4, 4}},
      {"scale to per axis",
       [] { return ScaleTo::create(1, 3, 6); },
       scaleOf,
       {2.25f, 3},
       {2.5f, 4},
       {3, 6}},
      {"scale by", [] { return ScaleBy::create(1, 3); }, scaleOf, {3, 3}, {4, 4}, {6, 6}},
      {"scale by per axis",
       [] { return ScaleBy::create(1, 0.5f, 2); },
       scaleOf,
       {1.75f, 2.5f},
       {1.5f, 3},
       {1, 4}},
      {"rotate to", [] { return RotateTo::create(1, 90); }, rotationOf, {45}, {60}, {90}},
      {"rotate by", [] { return RotateBy::create(1, 360); }, rotationOf, {120}, {210}, {390}},
      {"fade in", [] { return FadeIn::create(1); }, opacityOf, {139}, {178}, {255}},
      {"fade out", [] { return FadeOut::create(1); }, opacityOf, {75}, {50}, {0}},
      {"fade to", [] { return FadeTo::create(1, 200); }, opacityOf, {125}, {150}, {200}},
      {"tint to",
       [] {
         return TintTo::create(1, {200, 100, 40});
       },
       colorOf,
       {50, 25, 10},
       {100, 50, 20},
       {200, 100, 40}},
      {"delay", [] { return Delay::create(1); }, positionOf, {10, 20}, {10, 20}, {10, 20}},
      {"ease in",
       [] {
         // Rate 2 squares the progress: 0.25 becomes 0.0625, so x is 10 + 6.25, and 0.5 becomes
         // 0.25, so x is 35.
         return EaseIn::create(MoveTo::create(1, {110, 20}), 2);
       },
       positionOf,
       {16.25f, 20},
       {35, 20},
       {110, 20}},
      {"back out overshoots",
       [] { return EaseBackOut::create(ScaleTo::create(1, 1)); },
       scaleOf,
       {2 - backOut(0.25f), 2 - backOut(0.25f)},
       {2 - backOut(0.5f), 2 - backOut(0.5f)},
       {1, 1}},
      {"ease of an ease",
       [] { return EaseBackOut::create(EaseBackOut::create(ScaleTo::create(1, 1))); },
       scaleOf,
       {2 - backOut(backOut(0.25f)), 2 - backOut(backOut(0.25f))},
       {2 - backOut(backOut(0.5f)), 2 - backOut(backOut(0.5f))},
       {1, 1}},
  };
  return cases;
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  // Guards the indexing below. A failed ASSERT leaves only this helper; the calling test carries
  // on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "value " << i;
  }
}

TEST_F(Actions, TweensPassTheirPointsEndExactlyAndKeepTheNodeBusyUntilThen) {
  for (const TweenCase& c : tweenCases()) {
    SCOPED_TRACE(c.name);
    // SetUp() runs once for the whole table, so rows are separated here.
    resetManagers();
    const NodePtr node = makeNode();
    node->runAction(c.make());
    advance(0.25f);
    expectNear(c.probe(*node), c.atQuarter);
    advance(0.25f);
    expectNear(c.probe(*node), c.atHalf);
    // Brings the total to 999,999 us, one short of the full second; the next microsecond lands
    // exactly on the end.
    actionManager().update(Time::micros(499'999));
    EXPECT_EQ(node->numberOfRunningActions(), 1u) << "busy until the very end";
    actionManager().update(Time::micros(1));
    // Exact comparison on purpose: the final value must be the target itself, not an interpolation
    // close to it.
    EXPECT_EQ(c.probe(*node), c.atEnd);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
  }
}

TEST_F(Actions, AnActionCapturesItsStartWhenAddedAndFirstStepsOnTheNextUpdate) {
  const NodePtr node = makeNode();
  node->setOpacity(0);
  node->runAction(FadeTo::create(1, 200));
  EXPECT_EQ(node->opacity(), 0) << "not stepped before the next update";
  // Changed after the start was captured. From 0 to 200, halfway is 100; a start read at the first
  // step would give 150 instead.
  node->setOpacity(100);
  advance(0.5f);
  EXPECT_EQ(node->opacity(), 100) << "halfway from the opacity at start, 0";
}

// The actions must add their own change to the current value, since writing absolute positions
// would let the last one win. x ends at 10 + 100 + 20 = 130, y at 20 + 50 = 70 because the jumps
// land again, and rotation at 30 + 90 - 30 = 90.
TEST_F(Actions, RelativeActionsOnOneNodeAddUp) {
  const NodePtr node = makeNode();
  node->runAction(MoveBy::create(1, {100, 0}));
  node->runAction(MoveBy::create(1, {0, 50}));
  node->runAction(JumpBy::create(0.5f, {20, 0}, 30, 3));
  node->runAction(RotateBy::create(1, 90));
  node->runAction(RotateBy::create(0.5f, -30));
  for (int f = 1; f <= 60; ++f) {
    actionManager().update(frameStep(f));
  }
  EXPECT_NEAR(node->position().x, 130, 1e-3f);
  EXPECT_NEAR(node->position().y, 70, 1e-3f);
  EXPECT_NEAR(node->rotation(), 90, 1e-3f);
}

TEST_F(Actions, ZeroLengthActionsCompleteOnTheirFirstStep) {
  const NodePtr node = makeNode();
  int calls = 0;
  node->runAction(Sequence::create(MoveTo::create(0, {5, 6}),
                                   EaseBackIn::create(FadeTo::create(0, 7)),
                                   CallFunc::create([&] { ++calls; })));
  // A step of no time at all is enough to finish the chain, including an eased action whose
  // progress cannot be computed by dividing by its duration.
  actionManager().update(Time{});
  EXPECT_EQ(node->position(), (Vec2{5, 6}));
  EXPECT_EQ(node->opacity(), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- Sequences, spawns and repeats ---

TEST_F(Actions, SequenceCallsFireOnTheFirstFramesAtOrPastTheirTimes) {
  const NodePtr node = makeNode();
  std::vector<int> firstCall;
  std::vector<int> secondCall;
  // The callbacks capture this by reference, so they record the frame being updated when they
  // fire. The loop below reuses the same variable for that reason.
  int frame = 0;
  node->runAction(Sequence::create(
      Delay::create(0.5f), CallFunc::create([&] { firstCall.push_back(frame); }),
      Delay::create(0.25f), CallFunc::create([&] { secondCall.push_back(frame); })));
  for (frame = 1; frame <= 120; ++frame) {
    actionManager().update(frameStep(frame));
  }
  // At 60 frames a second, 0.5 s is frame 30 and 0.75 s is frame 45.
  EXPECT_EQ(firstCall, std::vector<int>{30});
  EXPECT_EQ(secondCall, std::vector<int>{45});
}

TEST_F(Actions, SequenceOnTheFrameGridOfUnevenSteps) {
  // 1/60 s rounded to 16667 us per frame overshoots; the calls still come on the first frame
  // at or past their times, since leftovers carry over.
  const NodePtr node = makeNode();
  std::vector<int> calls;
  int frame = 0;
  node->runAction(
      Sequence::create(Delay::create(0.1f), CallFunc::create([&] { calls.push_back(frame); }),
                       Delay::create(0.1f), CallFunc::create([&] { calls.push_back(frame); })));
  for (frame = 1; frame <= 20; ++frame) {
    actionManager().update(Time::micros(16'667));
  }
  // 6 * 16667 >= 100000 and 12 * 16667 >= 200000, one frame earlier each falls short.
  EXPECT_EQ(calls, (std::vector<int>{6, 12}));
}

TEST_F(Actions, OneLongStepCompletesAWholeChainInOrder) {
  const NodePtr node = makeNode();
  std::string log;
  const auto note = [&](char c) { return CallFunc::create([&log, c] { log += c; }); };
  node->runAction(Sequence::create(
      note('a'), Delay::create(0.5f), note('b'), MoveBy::create(0.25f, {100, 0}), note('c'),
      Spawn::create(Delay::create(0.1f), note('d')), Repeat::create(note('e'), 2), note('f')));
  // Far longer than the chain lasts, so a single update must pass through the delays, the spawn
  // and both repeats without skipping or reordering a call.
  advance(10);
  EXPECT_EQ(log, "abcdeef");
  EXPECT_EQ(node->position(), (Vec2{110, 20}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, AFinishedStepHandsItsLeftoverToTheNext) {
  const NodePtr node = makeNode();
  node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})));
  // The first move uses 0.5 s and leaves 0.2 s, which is 40% of the second: y goes from 20 to 24.
  advance(0.7f);
  EXPECT_EQ(node->position().x, 20);
  EXPECT_FLOAT_EQ(node->position().y, 24);
}

TEST_F(Actions, SpawnRunsItsPartsSideBySideAndEndsWithTheLongest) {
  const NodePtr node = makeNode();
  bool called = false;
  node->runAction(
      Sequence::create(Spawn::create(MoveTo::create(1, {110, 20}), FadeTo::create(0.5f, 0)),
                       CallFunc::create([&] { called = true; }), MoveBy::create(1, {0, 100})));
  // The fade is already over while the move is at 10 + 75 = 85, so the spawn is still running and
  // the call after it has to wait.
  advance(0.75f);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_FLOAT_EQ(node->position().x, 85);
  EXPECT_FALSE(called);
  advance(0.5f);
  EXPECT_TRUE(called);
  EXPECT_EQ(node->position().x, 110);
  EXPECT_FLOAT_EQ(node->position().y, 45) << "the move after the spawn got its 0.25 s leftover";

  // Parts that finish in the same step: the leftover is what the longest one left.
  const NodePtr other = makeNode();
  other->runAction(Sequence::create(Spawn::create(Delay::create(0.5f), Delay::create(0.2f)),
                                    MoveBy::create(1, {0, 100})));
  advance(0.7f);
  // The longer delay leaves 0.2 s, so y is 20 + 20 = 40. Passing on the shorter one's 0.5 s would
  // give 70.
  EXPECT_FLOAT_EQ(other->position().y, 40);
}

TEST_F(Actions, RepeatRunsItsActionTheGivenNumberOfTimes) {
  const NodePtr node = makeNode();
  int calls = 0;
  node->runAction(
      Repeat::create(Sequence::create(Delay::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
  int seen = 0;
  // std::exchange stores the current count and returns the previous one, so this is true just on
  // frames where the count grew.
  const auto hits = framesWhen(30, [&] { return calls > std::exchange(seen, calls); });
  EXPECT_EQ(hits, (std::vector<int>{6, 12, 18}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);

  const NodePtr mover = makeNode();
  mover->runAction(Repeat::create(MoveBy::create(1, {10, 0}), 3));
  advance(10);
  EXPECT_EQ(mover->position().x, 40) << "each run starts where the previous one ended";

  const NodePtr idle = makeNode();
  // Zero repetitions is accepted: the action ends without running its inner action.
  idle->runAction(Repeat::create(MoveBy::create(1, {10, 0}), 0));
  advance(1);
  EXPECT_EQ(idle->position().x, 10);
  EXPECT_EQ(idle->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverNeverEnds) {
  const NodePtr node = makeNode();
  int calls = 0;
  node->runAction(RepeatForever::create(
      Sequence::create(Delay::create(0.25f), CallFunc::create([&] { ++calls; }))));
  // One step of 10 s holds 40 runs of 0.25 s, so leftover time must pass from one run to the next.
  advance(10);
  EXPECT_EQ(calls, 40);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);

  // A run that takes no time happens once per step instead of spinning.
  int instant = 0;
  node->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
  advance(1);
  advance(1);
  EXPECT_EQ(instant, 2);
}

// Bad values and null actions fail at creation, before a node is involved. Giving a spawn the same
// action object twice is refused as well.
TEST_F(Actions, BadArgumentsAreRejected) {
  EXPECT_THROW(Delay::create(-0.5f), std::invalid_argument);
  EXPECT_THROW(JumpBy::create(1, {10, 0}, 5, -1), std::invalid_argument);
  const auto delay = Delay::create(1);
  EXPECT_THROW(Sequence::create(delay, nullptr), std::invalid_argument);
  EXPECT_THROW(Spawn::create(delay, delay), std::invalid_argument);
  EXPECT_THROW(Repeat::create(nullptr, 2), std::invalid_argument);
  EXPECT_THROW(EaseIn::create(nullptr, 2), std::invalid_argument);
  EXPECT_THROW(CallFunc::create(nullptr), std::invalid_argument);
}

TEST_F(Actions, ACloneRunsOnItsOwnNode) {
  const NodePtr first = makeNode();
  const NodePtr second = makeNode();
  const auto original = Sequence::create(MoveBy::create(1, {100, 0}), FadeOut::create(1));
  original->setTag(7);
  first->runAction(original);
  advance(1.5f);
  // Cloned while the original is in the middle of its fade. The copy keeps the tag but not the
  // target or the progress.
  const ActionPtr copy = original->clone();
  EXPECT_EQ(copy->target(), nullptr);
  EXPECT_EQ(copy->tag(), 7);
  second->runAction(copy);
  advance(0.5f);
  EXPECT_EQ(first->opacity(), 0);
  EXPECT_EQ(first->numberOfRunningActions(), 0u);
  // Half a second into its own run the copy is still moving, at 10 + 50 = 60, and its fade has not
  // begun. The original has reached 2 s and is done.
  EXPECT_FLOAT_EQ(second->position().x, 60);
  EXPECT_EQ(second->opacity(), 100);
}

// --- Instants and picture or percentage targets ---

TEST_F(Actions, InstantsActOnceWithoutTakingTime) {
  const NodePtr node = makeNode();
  int calls = 0;
  node->runAction(Sequence::create(Hide::create(), CallFunc::create([&] { ++calls; }),
                                   Delay::create(0.5f), Show::create()));
  advance(0.1f);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(calls, 1);
  // Completes the 0.5 s delay exactly, so the node is shown in this same step.
  advance(0.4f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(calls, 1);
}

// Smallest node that ProgressFromTo accepts: the action needs the HasPercentage trait in addition
// to Node.
class FakeBar : public Node, public HasPercentage {
 public:
  void setPercentage(float p) override { percent_ = p; }
  float percentage() const override { return percent_; }

 private:
  float percent_ = 0;
};

class FakeSprite : public Node, public HasPicture {
 public:
  // Logs every call, so setting the same picture twice would show up as a duplicate entry.
  void setPicture(const std::string& fileName) override { shown.push_back(fileName); }
  std::vector<std::string> shown;
};

TEST_F(Actions, ProgressFillsANodeWithAPercentage) {
  const auto bar = std::make_shared<FakeBar>();
  bar->runAction(ProgressFromTo::create(1, 20, 80));
  advance(0.5f);
  EXPECT_FLOAT_EQ(bar->percentage(), 50);
  advance(0.5f);
  EXPECT_EQ(bar->percentage(), 80);
}

TEST_F(Actions, FrameAnimationShowsEachFrameFromItsStartTime) {
  const auto sprite = std::make_shared<FakeSprite>();
  sprite->runAction(Animate::create({{"a.png", "b.png", "c.png"}, 0.16f, 2}));
  // Two loops of three 0.16 s frames last 0.96 s, which is 12 steps of 0.08 s. A frame spans two
  // steps yet appears once in the log, so the picture is set on a change and not on every step.
  for (int i = 0; i < 12; ++i) {
    advance(0.08f);
  }
  EXPECT_EQ(sprite->shown,
            (std::vector<std::string>{"a.png", "b.png", "c.png", "a.png", "b.png", "c.png"}));
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(Actions, NodesWithoutTheNeededTraitRejectTheActionAndRunNothing) {
  const NodePtr plain = makeNode();
  const auto progress = ProgressFromTo::create(1, 0, 100);
  // The trait is checked when the action is run, since creation does not know the node. The failed
  // call must leave `progress` free to run on the bar below.
  EXPECT_THROW(plain->runAction(progress), std::logic_error);
  EXPECT_THROW(plain->runAction(Animate::create({{"a.png"}, 0.1f, 1})), std::logic_error);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
  const auto bar = std::make_shared<FakeBar>();
  EXPECT_NO_THROW(bar->runAction(progress)) << "a rejected action is left unused";

  // An empty frame list or zero loops is refused earlier, at creation.
  EXPECT_THROW(Animate::create({{}, 0.1f, 1}), std::invalid_argument);
  EXPECT_THROW(Animate::create({{"a.png"}, 0.1f, 0}), std::invalid_argument);
}

// --- The manager ---

TEST_F(Actions, RunningCountIsTheInputGuard) {
  const NodePtr guard = makeNode();
  EXPECT_EQ(guard->numberOfRunningActions(), 0u);
  guard->runAction(Delay::create(0.5f));
  guard->runAction(ScaleTo::create(0.2f, 0.9f));
  // Actions started separately are counted one by one, so input guarded by this count stays
  // blocked until the longest has finished.
  EXPECT_EQ(guard->numberOfRunningActions(), 2u);
  advance(0.2f);
  EXPECT_EQ(guard->numberOfRunningActions(), 1u) << "the scale is done, the delay still runs";
  advance(0.3f);
  EXPECT_EQ(guard->numberOfRunningActions(), 0u);
}

TEST_F(Actions, FindStopAndRemoveByTag) {
  const NodePtr node = makeNode();
  const auto move = MoveBy::create(1, {100, 0});
  move->setTag(3);
  node->runAction(move);
  // runAction() returns a plain pointer to the action, which serves as the handle for
  // stopAction().
  Action* fade = node->runAction(FadeOut::create(1));
  EXPECT_EQ(node->actionByTag(3), move.get());
  EXPECT_EQ(node->actionByTag(4), nullptr);
  node->stopActionByTag(3);
  EXPECT_EQ(node->actionByTag(3), nullptr);
  // Stopping detaches the action from its node, even though the test still holds it.
  EXPECT_EQ(move->target(), nullptr);
  node->stopAction(fade);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  // Advancing afterwards proves that neither stopped action takes another step.
  advance(1);
  EXPECT_EQ(node->position().x, 10);
  EXPECT_EQ(node->opacity(), 100);
}

TEST_F(Actions, MisuseIsAClearError) {
  // Lives on the stack with no shared_ptr owning it, and running an action on such a node is
  // refused.
  Node unowned;
  EXPECT_THROW(unowned.runAction(Delay::create(1)), std::logic_error);
  const NodePtr node = makeNode();
  const auto delay = Delay::create(1);
  node->runAction(delay);
  // An action can run on one node at a time. The refused attempt must leave the first run
  // registered, hence the count of 1 below.
  EXPECT_THROW(makeNode()->runAction(delay), std::logic_error);
  EXPECT_EQ(actionManager().totalCount(), 1u);
}

TEST_F(Actions, RemovingItsOwnNodeMidSequenceStopsEverythingOnIt) {
  const NodePtr parent = makeNode();
  std::weak_ptr<Node> watch;
  bool calledAfter = false;
  {
    // This block drops the test's own reference to the child, leaving the parent and the running
    // actions as the possible owners.
    const NodePtr child = makeNode();
    parent->addChild(child);
    child->runAction(Sequence::create(Delay::create(0.5f), RemoveSelf::create(),
                                      CallFunc::create([&] { calledAfter = true; })));
    child->runAction(MoveBy::create(1, {100, 0}));
    watch = child;
  }
  const NodePtr bystander = makeNode();
  bystander->runAction(MoveBy::create(1, {100, 0}));
  advance(0.3f);
  EXPECT_EQ(parent->children().size(), 1u);
  // Passes 0.5 s, so the child removes itself while its own sequence is being stepped. The rest of
  // the sequence and the parallel move must both stop.
  advance(0.3f);
  EXPECT_TRUE(parent->children().empty());
  EXPECT_TRUE(watch.expired()) << "freed once its actions let go";
  EXPECT_FALSE(calledAfter);
  // The bystander receives the full 0.6 s, 10 + 60 = 70: removing a node in mid-update does not
  // cost others their step.
  EXPECT_FLOAT_EQ(bystander->position().x, 70);
  EXPECT_EQ(actionManager().totalCount(), 1u);
}

TEST_F(Actions, ANodeThatDropsItselfInACallBackLivesUntilTheStepEnds) {
  const NodePtr parent = makeNode();
  std::weak_ptr<Node> watch;
  bool aliveInside = false;
  {
    const NodePtr child = makeNode();
    parent->addChild(child);
    // A plain pointer, so the callback does not keep the child alive itself and `aliveInside`
    // shows whether the update does.
    Node* raw = child.get();
    child->runAction(CallFunc::create([raw, &watch, &aliveInside] {
      raw->removeFromParent();
      aliveInside = !watch.expired();
      // Writes to the node after its parent has let go, which is valid only because the node lives
      // until the step ends.
      raw->setOpacity(7);
    }));
    watch = child;
  }
  advance(0.1f);
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Actions, AnActionMayStopOrFreeOtherNodesWhileTheyWaitTheirTurn) {
  const NodePtr parent = makeNode();
  const NodePtr actor = makeNode();
  const NodePtr stopped = makeNode();
  std::weak_ptr<Node> freed;
  {
    const NodePtr doomed = makeNode();
    parent->addChild(doomed);
    freed = doomed;
  }
  // The actor's action was added first and is expected to run first, so the other two are stopped
  // or freed before their turn in the same update.
  actor->runAction(CallFunc::create([&] {
    stopped->stopAllActions();
    parent->removeAllChildren();
  }));
  stopped->runAction(MoveBy::create(1, {100, 0}));
  // The temporary from lock() is gone after this statement, leaving the parent as the owner
  // outside the action manager.
  freed.lock()->runAction(RepeatForever::create(MoveBy::create(1, {100, 0})));
  advance(0.5f);
  EXPECT_TRUE(freed.expired());
  // Still at its start, so it was not stepped after being stopped.
  EXPECT_EQ(stopped->position().x, 10);
  EXPECT_EQ(actionManager().totalCount(), 0u);
}

TEST_F(Actions, ActionsAddedDuringAnUpdateFirstStepOnTheNext) {
  const NodePtr actor = makeNode();
  const NodePtr other = makeNode();
  actor->runAction(CallFunc::create([&] {
    // Covers both a node already being stepped and one with no actions yet. Neither new move may
    // use time from the current update.
    actor->runAction(MoveBy::create(1, {100, 0}));
    other->runAction(MoveBy::create(1, {100, 0}));
  }));
  advance(0.5f);
  EXPECT_EQ(actor->position().x, 10);
  EXPECT_EQ(other->position().x, 10);
  advance(0.5f);
  // The second step of 0.5 s is the first the moves receive: 10 + 50 = 60.
  EXPECT_FLOAT_EQ(actor->position().x, 60);
  EXPECT_FLOAT_EQ(other->position().x, 60);
}

TEST_F(Actions, ClearingDuringAnUpdateStopsEverything) {
  const NodePtr actor = makeNode();
  const NodePtr later = makeNode();
  // Empties the manager while it is iterating over its own actions; the later node must then not
  // be stepped.
  actor->runAction(CallFunc::create([] { actionManager().clear(); }));
  later->runAction(MoveBy::create(1, {100, 0}));
  advance(0.5f);
  EXPECT_EQ(later->position().x, 10);
  EXPECT_EQ(actionManager().totalCount(), 0u);
}

}  // namespace
}  // namespace engine
