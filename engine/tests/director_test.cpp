/*
 * Drives a director frame by frame and pins what a frame may change. The scene tests log entries
 * and exits to show that the first scene starts at once, while later changes are queued and
 * applied in order when a frame ends. The other tests check that frame times add up without drift,
 * that work within a frame keeps its order, that a reset leaves nothing behind, and how nodes are
 * sorted for drawing. A plain step lasts one animation interval, 1/60 s unless a test sets
 * another.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/wall_clock.h"
#include "test_support.h"

namespace engine {
namespace {

using test::DirectorTest;

// A scene that logs its entries and exits, to pin the order of scene changes.
class LoggedScene : public Scene {
 public:
  LoggedScene(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void onEnter() override { log_.push_back("enter " + name_); }
  void onExit() override { log_.push_back("exit " + name_); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class DirectorSceneTest : public DirectorTest {
 protected:
  std::shared_ptr<LoggedScene> scene(std::string name) {
    return std::make_shared<LoggedScene>(std::move(name), log);
  }
  // Bare pointers, bottom scene first as the director reports them, so the comparison is by
  // identity. They own nothing: the test's shared pointers must still hold the scenes.
  static std::vector<Scene*> stack(std::initializer_list<std::shared_ptr<LoggedScene>> scenes) {
    std::vector<Scene*> raw;
    for (const auto& s : scenes) {
      raw.push_back(s.get());
    }
    return raw;
  }

  std::vector<std::string> log;
};

TEST_F(DirectorSceneTest, RunWithSceneStartsAtOnceAndLaterChangesWaitForTheEndOfAFrame) {
  auto a = scene("a");
  auto b = scene("b");
  auto c = scene("c");
  director().runWithScene(a);
  EXPECT_TRUE(a->isRunning());
  EXPECT_EQ(director().runningScene(), a.get());

  director().pushScene(b);
  EXPECT_EQ(director().runningScene(), a.get());
  EXPECT_FALSE(b->isRunning());
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({a, b}));
  EXPECT_TRUE(a->isRunning()) << "a covered scene stays running";

  director().replaceScene(c);
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({a, c}));
  EXPECT_FALSE(b->isRunning());

  director().popScene();
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({a}));
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "exit b", "enter c", "exit c"}));
}

TEST_F(DirectorSceneTest, ChangesAskedInOneFrameApplyInOrder) {
  auto a = scene("a");
  auto b = scene("b");
  auto c = scene("c");
  director().runWithScene(a);
  director().pushScene(b);
  director().pushScene(c);
  // Pops c, not b: each request acts on the stack that the ones before it left, [a, b, c] here,
  // although none has been applied yet.
  director().popScene();
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({a, b}));
  // c enters and exits within one frame end. The queue is played through step by step and not
  // reduced to its net result, so c still gets both calls.
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "exit c"}));
}

TEST_F(DirectorSceneTest, AChangeAskedByATimerTakesEffectWhenItsFrameEnds) {
  auto a = scene("a");
  auto b = scene("b");
  director().runWithScene(a);
  Scene* seenAfterRequest = nullptr;
  a->scheduleOnce(
      "go",
      [&](float) {
        director().replaceScene(b);
        seenAfterRequest = director().runningScene();
      },
      0);
  director().step();
  EXPECT_EQ(seenAfterRequest, a.get()) << "the replaced scene finishes its frame";
  EXPECT_EQ(director().runningScene(), b.get());
}

TEST_F(DirectorSceneTest, ReplacedAndPoppedScenesAreCleanedUpAndReleased) {
  for (const bool pop : {false, true}) {
    SCOPED_TRACE(pop ? "pop" : "replace");
    director().reset();
    auto base = scene("base");
    director().runWithScene(base);
    auto top = scene("top");
    auto child = Node::create();
    top->addChild(child);
    int ticks = 0;
    child->schedule("tick", [&](float) { ++ticks; });
    // Ten seconds outlast the few frames run here, so a count of 0 further down comes from the
    // cleanup and not from the action finishing.
    child->runAction(Delay::create(10));
    director().pushScene(top);
    director().step();
    // The child has already ticked in the frame whose end brought its scene on; the frame of the
    // change adds the second tick.
    EXPECT_EQ(ticks, 1);

    // Once the test drops its own pointer, an expired watch proves that the stack let go of the
    // scene too. The child is kept, so its state can still be read afterwards.
    std::weak_ptr<Scene> watched = top;
    top.reset();
    if (pop) {
      director().popScene();
    } else {
      director().replaceScene(scene("next"));
    }
    director().step();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    director().step();
    EXPECT_EQ(ticks, 2) << "the last tick is the frame of the change";
  }
}

TEST_F(DirectorSceneTest, ACleanupOutlastsAReleasedActionThatTakesItsSiblingsAway) {
  // What the last child's action holds empties the parent when the cleanup releases it: the
  // children still to be cleaned up are gone from under the walk.
  struct Emptier {
    // The pointer is bare, so the parent must live until the action is released; the test's own
    // pointer sees to that. Copying is barred because each copy would empty the parent again from
    // its destructor.
    explicit Emptier(Node* emptied) : parent(emptied) {}
    Emptier(const Emptier&) = delete;
    Emptier& operator=(const Emptier&) = delete;
    ~Emptier() { parent->removeAllChildren(); }
    Node* parent;
  };
  auto parent = Node::create();
  std::vector<NodePtr> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(Node::create());
    parent->addChild(children.back());
    children.back()->runAction(Delay::create(10));
  }
  auto emptier = std::make_shared<Emptier>(parent.get());
  children.back()->runAction(Sequence::create(Delay::create(10), CallFunc::create([emptier] {})));
  // Now only the callback inside the sequence owns the emptier, so its destructor runs when the
  // cleanup releases that action and not at the end of the test.
  emptier.reset();
  director().runWithScene(Scene::create());
  director().runningScene()->addChild(parent);

  director().replaceScene(Scene::create());
  director().step();
  EXPECT_TRUE(parent->children().empty());
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->numberOfRunningActions(), 0u) << i;
  }
}

TEST_F(DirectorSceneTest, ReplacingTheStackReleasesEveryCoveredSceneAndRunsTheNewOneAlone) {
  auto base = scene("base");
  auto popup = scene("popup");
  director().runWithScene(base);
  director().pushScene(popup);
  director().step();
  std::weak_ptr<Scene> covered = base;
  base.reset();

  auto next = scene("next");
  director().replaceStack(next);
  EXPECT_EQ(director().sceneStack().size(), 2u) << "the change waits for the end of the frame";
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({next}));
  EXPECT_TRUE(covered.expired());
  EXPECT_EQ(log, (std::vector<std::string>{"enter base", "enter popup", "exit popup", "exit base",
                                           "enter next"}));

  // A pop asked after it in the same frame counts from the one scene left, and ends the loop.
  director().replaceStack(scene("last"));
  director().popScene();
  director().step();
  EXPECT_TRUE(director().hasEnded());
}

TEST_F(DirectorSceneTest, ACoveredSceneKeepsItsTimersAndActionsButGetsNoInput) {
  auto below = scene("below");
  director().runWithScene(below);
  int polls = 0;
  below->schedule(
      "poll", [&](float) { ++polls; }, 0.5f);
  auto mover = Node::create();
  below->addChild(mover);
  mover->runAction(MoveBy::create(1, {100, 0}));
  int touchesBelow = 0;
  auto listener = std::make_shared<TouchListener>();
  listener->onBegan = [&](const Touch&) { return ++touchesBelow, true; };
  director().eventDispatcher().addTouchListener(listener, *below);

  director().pushScene(scene("popup"));
  director().step();
  director().eventDispatcher().queueTouchBegan(1, {10, 10});
  for (int i = 0; i < 60; ++i) {
    director().step();
  }
  // The scene is covered at the end of the first frame and runs 60 more. 61 frames are about 1.017
  // s, enough for polls at 0.5 s and 1 s and for the one-second move to reach 100.
  EXPECT_EQ(polls, 2);
  EXPECT_FLOAT_EQ(mover->position().x, 100);
  EXPECT_EQ(touchesBelow, 0);

  director().popScene();
  director().step();
  director().eventDispatcher().queueTouchBegan(2, {10, 10});
  director().step();
  EXPECT_EQ(touchesBelow, 1);
}

TEST_F(DirectorSceneTest, PoppingTheLastSceneEndsTheLoop) {
  auto a = scene("a");
  director().runWithScene(a);
  director().popScene();
  // The pop ahead of it empties the stack and ends the loop, so this scene never enters.
  director().pushScene(scene("dropped"));
  director().step();
  EXPECT_TRUE(director().hasEnded());
  EXPECT_TRUE(director().sceneStack().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a"}));

  const Time stoppedAt = director().now();
  director().step();
  director().step(Time::seconds(1));
  EXPECT_EQ(director().now(), stoppedAt);
  director().pushScene(scene("late"));
  EXPECT_TRUE(director().sceneStack().empty()) << "a change after the end is dropped";
}

TEST_F(DirectorSceneTest, EndFromInsideAFrameReleasesTheScenesWhenTheFrameIsDone) {
  auto a = scene("a");
  director().runWithScene(a);
  std::weak_ptr<Scene> watched = a;
  a->scheduleOnce(
      "quit", [&](float) { director().end(); }, 0);
  // Leaves the stack as the scene's owner. If end() released the scenes on the spot, the timer's
  // scene would go in the middle of its own callback.
  a.reset();
  director().step();
  EXPECT_TRUE(director().hasEnded());
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a"}));
}

TEST_F(DirectorSceneTest, BadChangesAreDroppedAndLeaveTheStackWhole) {
  // With nothing on the stack yet, a pop must not count as popping the last scene: the loop has
  // not ended, and a can still start below.
  director().popScene();
  director().runWithScene(nullptr);
  auto a = scene("a");
  director().runWithScene(a);
  director().pushScene(a);
  director().replaceScene(nullptr);
  auto b = scene("b");
  director().pushScene(b);
  // b is only queued at this point, not yet on the stack, and still its second push comes to
  // nothing. The push of a above is the other case, a duplicate of a scene already running.
  director().pushScene(b);
  director().step();
  EXPECT_EQ(director().sceneStack(), stack({a, b}));
  director().popScene();
  director().popScene();
  director().popScene();  // two pops already empty the stack
  director().step();
  EXPECT_TRUE(director().hasEnded());
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "exit b", "exit a"}));
}

// --- Frame loop ---

TEST_F(DirectorTest, FramesAddUpToTheExactInterval) {
  // 1/60 s is 16666.67 µs, which is no whole number. Rounding each frame on its own would give 60
  // × 16667 = 1'000'020; for an exact sum of 1'000'000 the frames have to mix 16666 and 16667.
  struct Case {
    double interval;
    int frames;
    std::int64_t expectedMicros;
  };
  for (const Case& c : {Case{1.0 / 60.0, 60, 1'000'000}, Case{1.0 / 60.0, 6000, 100'000'000},
                        Case{1.0 / 30.0, 90, 3'000'000}, Case{0.007, 3, 21'000}}) {
    SCOPED_TRACE(c.interval);
    director().reset();
    director().step(Time::micros(5));  // frames count from the last re-anchoring
    director().setAnimationInterval(c.interval);
    const auto shortest = static_cast<std::int64_t>(c.interval * 1e6);
    for (int i = 0; i < c.frames; ++i) {
      const Time before = director().now();
      director().step();
      const std::int64_t dt = (director().now() - before).asMicros();
      ASSERT_TRUE(dt == shortest || dt == shortest + 1) << dt;
    }
    EXPECT_EQ(director().now().asMicros() - 5, c.expectedMicros);
    // The extra frame is the explicit 5 µs step, whose time is taken off the clock in the check
    // above.
    EXPECT_EQ(director().frameCount(), static_cast<std::uint64_t>(c.frames) + 1);
  }
}

TEST_F(DirectorTest, AnExplicitStepRestartsTheIntervalCount) {
  director().step(Time::micros(100));
  for (int i = 0; i < 60; ++i) {
    director().step();
  }
  EXPECT_EQ(director().now(), Time::micros(1'000'100));
}

TEST_F(DirectorTest, TheVirtualWallClockFollowsTheFrameClock) {
  director().step(Time::seconds(3));
  // Created at frame time 3 s, which becomes its zero: the 90 frames that follow add 1.5 s, and
  // the three seconds before it do not show.
  const VirtualWallClock clock(1'700'000'000'000);
  for (int i = 0; i < 90; ++i) {
    director().step();
  }
  EXPECT_EQ(clock.epochMillis(), 1'700'000'001'500);
  director().stopAnimation();
  director().step();
  EXPECT_EQ(clock.epochMillis(), 1'700'000'001'500);
}

TEST_F(DirectorTest, AStoppedLoopStandsStill) {
  director().runWithScene(Scene::create());
  int ticks = 0;
  director().runningScene()->schedule("tick", [&](float) { ++ticks; });
  int tasks = 0;
  director().tasks().post([&] { ++tasks; });
  director().stopAnimation();
  director().step();
  director().step(Time::seconds(2));
  EXPECT_EQ(director().now(), Time());
  EXPECT_EQ(director().frameCount(), 0u);
  EXPECT_EQ(ticks + tasks, 0);

  director().startAnimation();
  director().step();
  EXPECT_EQ(director().now(), Time::micros(16667));
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(tasks, 1);
}

TEST_F(DirectorTest, AFrameRunsTasksThenInputThenTimersThenTheSceneChange) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  std::vector<std::string> order;
  auto listener = std::make_shared<TouchListener>();
  listener->onBegan = [&](const Touch&) {
    order.push_back("touch");
    return true;
  };
  director().eventDispatcher().addTouchListener(listener, *scene);
  scene->scheduleOnce(
      "timer", [&](float) { order.push_back("timer"); }, 0);
  auto next = Scene::create();
  next->scheduleOnce(
      "next", [&](float) { order.push_back("next scene's timer"); }, 0);
  // The touch is queued from within the frame and still arrives in it, because input is handled
  // after tasks. The replacement is asked for here too, yet the old scene gets its touch and its
  // timer first.
  director().tasks().post([&] {
    order.push_back("task");
    director().eventDispatcher().queueTouchBegan(1, {1, 1});
    director().replaceScene(next);
  });
  director().step();
  // The last entry comes from the same step: a scene brought on by this frame does not wait for
  // the next one to fire its zero-delay timer.
  EXPECT_EQ(order, (std::vector<std::string>{"task", "touch", "timer", "next scene's timer"}));
  EXPECT_EQ(director().runningScene(), next.get());
}

TEST_F(DirectorTest, WhatACallbackStartsLastsItsFullTimeWhoeverStartsIt) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  auto node = Node::create();
  scene->addChild(node);
  // Each starter runs once, from frame 40 on, and starts a 0.5 s delay and a 0.5 s timer.
  struct Started {
    Time at;
    std::vector<Time> done;
  };
  std::map<std::string, Started> runs;
  const auto start = [&](const std::string& by) {
    // A reference into a std::map stays valid while other keys are added. The callbacks need that,
    // as they write through it long after this call has returned.
    Started& run = runs[by];
    run.at = director().now();
    const auto finish = [&run] { run.done.push_back(director().now()); };
    node->runAction(Sequence::create(Delay::create(0.5f), CallFunc::create(finish)));
    node->scheduleOnce(
        "timer from " + by, [finish](float) { finish(); }, 0.5f);
  };
  node->scheduleOnce(
      "timer", [&](float) { start("timer"); }, 40 / 60.0f);
  node->runAction(
      Sequence::create(Delay::create(40 / 60.0f), CallFunc::create([&] { start("action"); })));
  auto listener = std::make_shared<TouchListener>();
  listener->onBegan = [&](const Touch&) {
    start("touch");
    return true;
  };
  director().eventDispatcher().addTouchListener(listener, *scene);
  for (int frame = 1; frame <= 120; ++frame) {
    // Queued before step 41, so touch and task run ahead of that frame's timers. If the frame's
    // own time counted towards what they start, it would end one frame, about 16.7 ms, too early.
    if (frame == 41) {
      director().eventDispatcher().queueTouchBegan(1, {1, 1});
      director().tasks().post([&] { start("task"); });
    }
    director().step();
  }
  ASSERT_EQ(runs.size(), 4u);
  for (const auto& [by, run] : runs) {
    // Delay and timer must both end exactly 30 frames on: started in frame 40, at 666667 µs, they
    // finish in frame 70, at 1166667 µs.
    EXPECT_EQ(run.done, (std::vector<Time>{run.at + Time::millis(500), run.at + Time::millis(500)}))
        << "started by " << by << " at " << run.at.asSeconds() << " s";
  }
}

TEST_F(DirectorTest, BadIntervalsAndStepsAreRejected) {
  director().setAnimationInterval(1.0 / 30.0);
  for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(director().setAnimationInterval(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(director().animationInterval(), Time::micros(33333));
  EXPECT_THROW(director().step(Time::micros(-1)), std::invalid_argument);
  EXPECT_EQ(director().now(), Time());
}

TEST_F(DirectorTest, ResetDropsEverything) {
  auto scene = Scene::create();
  director().runWithScene(scene);
  director().setView(std::make_unique<View>("view", Size{1080, 1920}));
  director().setAnimationInterval(0.5);
  director().setContentScaleFactor(2);
  int heard = 0;
  auto listener = std::make_shared<TouchListener>();
  listener->onBegan = [&](const Touch&) { return ++heard, true; };
  director().eventDispatcher().addTouchListener(listener, *scene);
  scene->schedule("tick", [&](float) { ++heard; });
  scene->runAction(Delay::create(5));
  // One frame moves the clock and lets the timer tick, so the count is zeroed after it. The lines
  // that follow leave a task, a touch and a push pending and the loop stopped, for the reset to
  // clear.
  director().step();
  heard = 0;
  director().tasks().post([&] { ++heard; });
  director().eventDispatcher().queueTouchBegan(1, {1, 1});
  director().pushScene(Scene::create());
  director().stopAnimation();

  director().reset();
  EXPECT_EQ(director().runningScene(), nullptr);
  EXPECT_EQ(director().view(), nullptr);
  EXPECT_EQ(director().winSize(), (Size{640, 1136}));
  EXPECT_EQ(director().now(), Time());
  EXPECT_EQ(director().frameCount(), 0u);
  EXPECT_EQ(director().contentScaleFactor(), 1);
  EXPECT_EQ(director().tasks().size(), 0u);
  EXPECT_EQ(director().scheduler().timerCount(), 0u);
  EXPECT_EQ(director().actionManager().totalCount(), 0u);
  EXPECT_FALSE(scene->isRunning());

  // The old scene's listener is gone, not merely covered.
  director().runWithScene(scene);
  director().eventDispatcher().queueTouchBegan(2, {1, 1});
  director().step();
  EXPECT_EQ(heard, 0);
  // One plain frame of 16667 µs shows that the interval is back from 0.5 s to 1/60 s and that the
  // loop runs again.
  EXPECT_EQ(director().now(), Time::micros(16667));
}

// --- Draw order ---

TEST_F(DirectorTest, DrawOrderFollowsGlobalZThenLocalZThenArrival) {
  auto scene = Scene::create();
  const auto named = [](Node& parent, const char* name, int localZ) {
    auto node = Node::create();
    node->setName(name);
    parent.addChild(node, localZ);
    return node;
  };
  auto back = named(*scene, "back", -1);
  auto a = named(*scene, "a", 0);
  auto aBehind = named(*a, "a-behind", -5);
  auto aFront = named(*a, "a-front", 2);
  auto b = named(*scene, "b", 0);
  auto top = named(*scene, "top", -9);
  // Global z outranks everything local: top has the lowest local z among the scene's children and
  // is still drawn last.
  top->setGlobalZOrder(1);
  auto hidden = named(*scene, "hidden", 3);
  named(*hidden, "in-hidden", 0);
  hidden->setVisible(false);
  director().runWithScene(scene);

  const auto names = [](const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) {
      out.push_back(n->name().empty() ? "scene" : n->name());
    }
    return out;
  };
  // Children with a negative local z come before their parent, the others after it. A subtree
  // stays together unless global z pulls a node out: a-behind, a and a-front are done before b,
  // which ties with a on z but was added later.
  EXPECT_EQ(names(director().drawOrder()),
            (std::vector<std::string>{"back", "scene", "a-behind", "a", "a-front", "b", "top"}));
  EXPECT_EQ(names(director().drawOrder(HiddenNodes::kInclude)),
            (std::vector<std::string>{"back", "scene", "a-behind", "a", "a-front", "b", "hidden",
                                      "in-hidden", "top"}));
}

}  // namespace
}  // namespace engine
