/*
 * Feeds touches and keys to the event dispatcher through the director and checks who hears them
 * and in what order. Input is only queued at first; a director step hands it out to listeners in
 * the top scene, front-most first for touches. A listener that claims a touch at its beginning
 * hears the rest of it, and one that also swallows it keeps it from those behind. Most listeners
 * write to a shared log, so a test compares whole sequences of calls, and silence shows as a
 * missing entry.
 */
#include "engine/event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/director.h"
#include "test_support.h"

namespace engine {
namespace {

class EventDispatcherTest : public test::DirectorTest {
 protected:
  // The stack is empty here, so runWithScene starts the scene at once and a test can tap without
  // running a frame first.
  void SetUp() override {
    DirectorTest::SetUp();
    scene = Scene::create();
    director().runWithScene(scene);
  }

  EventDispatcher& events() { return director().eventDispatcher(); }

  // A listener on `node` that logs "name:phase" and claims (and maybe swallows) the touch.
  std::shared_ptr<TouchListener> listen(Node& node, const std::string& name, bool claims = true,
                                        bool swallows = false) {
    auto l = std::make_shared<TouchListener>();
    l->swallowTouches = swallows;
    l->onBegan = [this, name, claims](const Touch& t) {
      log.push_back(name + ":began");
      locations.push_back(t.location);
      return claims;
    };
    l->onMoved = [this, name](const Touch& t) {
      log.push_back(name + ":moved");
      locations.push_back(t.location);
    };
    l->onEnded = [this, name](const Touch& t) {
      log.push_back(name + ":ended");
      locations.push_back(t.location);
    };
    l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
    events().addTouchListener(l, node);
    return l;
  }

  // Beginning and end are both queued before the one step, so a whole touch goes by in a single
  // frame.
  void tapAt(Vec2 pixel, int id = 1) {
    events().queueTouchBegan(id, pixel);
    events().queueTouchEnded(id, pixel);
    director().step();
  }

  std::shared_ptr<Scene> scene;
  std::vector<std::string> log;
  std::vector<Vec2> locations;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatcherTest, TouchesAskTheFrontMostNodeFirst) {
  auto back = Node::create();
  auto middle = Node::create();
  auto front = Node::create();
  auto raised = Node::create();
  auto hidden = Node::create();
  scene->addChild(raised, -3);
  scene->addChild(front, 2);
  scene->addChild(back, 0);
  scene->addChild(middle, 0);  // equal z: the later addition is in front
  scene->addChild(hidden, 1);
  raised->setGlobalZOrder(1);
  // An invisible node keeps its place in the touch order: hidden is still asked, between front and
  // middle.
  hidden->setVisible(false);
  for (const auto& [node, name] :
       {std::pair{back, "back"}, std::pair{middle, "middle"}, std::pair{front, "front"},
        std::pair{raised, "raised"}, std::pair{hidden, "hidden"}, std::pair{middle, "middle2"}}) {
    listen(*node, name, false);
  }
  listen(*scene, "scene", false);
  tapAt({5, 5});
  // raised comes first for its global z despite its local z of -3. Of two listeners on one node
  // the later is asked first, middle2 before middle, and the scene comes last because these
  // children lie in front of it.
  EXPECT_EQ(log, (Log{"raised:began", "front:began", "hidden:began", "middle2:began",
                      "middle:began", "back:began", "scene:began"}));
}

// Taps between changes: what the first tap found of the scene must not outlive a change.
TEST_F(EventDispatcherTest, TheOrderOfListenersFollowsEveryChangeOfTheScene) {
  auto a = Node::create();
  auto b = Node::create();
  scene->addChild(a);
  scene->addChild(b);
  listen(*a, "a", false);
  listen(*b, "b", false);
  auto c = Node::create();
  const std::vector<std::pair<std::function<void()>, Log>> steps = {
      {[] {}, {"b:began", "a:began"}},
      {[&] { a->setLocalZOrder(1); }, {"a:began", "b:began"}},
      {[&] { b->setGlobalZOrder(2); }, {"b:began", "a:began"}},
      // Raised above its own child, which stays with the nodes of global z 0.
      {[&] {
         // c is asked after a: a has had local z 1 since the second step and so lies in front of
         // b's subtree, where c stayed when b itself was raised.
         b->addChild(c, -1);
         // Added once, for all the steps that follow. The listener outlasts the removal of c in
         // the next step, as the test still holds the node, and is heard again once c sits under
         // a.
         listen(*c, "c", false);
       },
       {"b:began", "a:began", "c:began"}},
      {[&] { b->removeChild(c.get()); }, {"b:began", "a:began"}},
      {[&] { a->addChild(c); }, {"b:began", "c:began", "a:began"}},
      {[&] { b->removeFromParent(); }, {"c:began", "a:began"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    log.clear();
    tapAt({5, 5});
    EXPECT_EQ(log, steps[i].second) << "after step " << i;
  }
}

TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromListenersBehind) {
  auto back = Node::create();
  auto front = Node::create();
  scene->addChild(back);
  scene->addChild(front);
  listen(*back, "back");
  auto frontListener = listen(*front, "front", true, true);
  tapAt({5, 5});
  EXPECT_EQ(log, (Log{"front:began", "front:ended"}));

  log.clear();
  // The flag is read as touches are handed out, so changing it on a listener already added counts
  // for the next touch.
  frontListener->swallowTouches = false;
  tapAt({5, 5}, 2);
  EXPECT_EQ(log, (Log{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(EventDispatcherTest, OnlyClaimersHearTheRestOfATouch) {
  auto decliner = Node::create();
  auto claimer = Node::create();
  scene->addChild(claimer);
  scene->addChild(decliner);
  listen(*decliner, "decliner", false);
  listen(*claimer, "claimer");
  events().queueTouchBegan(1, {10, 1100});
  events().queueTouchMoved(1, {20, 1090});
  director().step();
  events().queueTouchEnded(1, {30, 1080});
  events().queueTouchMoved(1, {40, 1070});  // after the end: nobody holds the touch
  events().queueTouchBegan(2, {0, 0});
  events().queueTouchCancelled(2, {0, 0});
  director().step();
  EXPECT_EQ(log, (Log{"decliner:began", "claimer:began", "claimer:moved", "claimer:ended",
                      "decliner:began", "claimer:began", "claimer:cancelled"}));
}

TEST_F(EventDispatcherTest, TouchLocationsArriveInDesignUnits) {
  auto view = std::make_unique<View>("view", Size{1080, 1920});
  // Fixed width maps 1080 pixels to 640 units, a scale of 1.6875, so the visible height becomes
  // 1920 / 1.6875 = 1137.78 units and not 1136.
  view->setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
  director().setView(std::move(view));
  Touch last;
  auto l = std::make_shared<TouchListener>();
  l->onBegan = [](const Touch&) { return true; };
  l->onMoved = [&](const Touch& t) { last = t; };
  events().addTouchListener(l, *scene);
  events().queueTouchBegan(7, {540, 1920});
  events().queueTouchMoved(7, {0, 960});
  // Pixel y runs down from the top, design y up from the bottom: this pixel becomes (640,
  // 1137.78), the move before it (0, 568.89), and the start at (540, 1920) becomes (320, 0).
  events().queueTouchMoved(7, {1080, 0});
  director().step();
  EXPECT_EQ(last.id, 7);
  EXPECT_EQ(last.startLocation, (Vec2{320, 0}));
  EXPECT_NEAR(last.previousLocation.x, 0, 1e-3);
  EXPECT_NEAR(last.previousLocation.y, 568.89, 1e-2);
  EXPECT_NEAR(last.location.x, 640, 1e-3);
  EXPECT_NEAR(last.location.y, 1137.78, 1e-2);
}

TEST_F(EventDispatcherTest, ADisabledDispatcherDropsQueuedInput) {
  listen(*scene, "scene");
  int keys = 0;
  auto k = std::make_shared<KeyboardListener>();
  k->onReleased = [&](int) { ++keys; };
  events().addKeyboardListener(k, *scene);
  events().queueTouchBegan(1, {5, 5});
  events().queueKeyReleased(kKeyBack);
  events().setEnabled(false);
  director().step();
  events().setEnabled(true);
  director().step();
  EXPECT_TRUE(log.empty()) << "dropped, not held back";
  EXPECT_EQ(keys, 0);

  // A handler that disables input drops the rest of its frame's input too.
  auto l = std::make_shared<TouchListener>();
  l->onBegan = [&](const Touch&) {
    events().setEnabled(false);
    return true;
  };
  events().addTouchListener(l, *scene);
  tapAt({5, 5}, 2);
  // The beginning still reaches the fixture's listener, although the newer one on the same node is
  // asked first and has disabled input by then. The end, the next event in the queue, is dropped.
  EXPECT_EQ(log, (Log{"scene:began"}));
}

TEST_F(EventDispatcherTest, KeysGoToEveryKeyboardListenerOfTheTopScene) {
  std::vector<std::string> keys;
  const auto keyboard = [&](Node& node, const std::string& name) {
    auto k = std::make_shared<KeyboardListener>();
    k->onPressed = [&keys, name](int code) {
      keys.push_back(name + " pressed " + std::to_string(code));
    };
    k->onReleased = [&keys, name](int code) {
      keys.push_back(name + " released " + std::to_string(code));
    };
    events().addKeyboardListener(k, node);
    return k;
  };
  auto child = Node::create();
  scene->addChild(child);
  keyboard(*scene, "scene");
  keyboard(*child, "child");
  auto covered = Scene::create();
  keyboard(*covered, "elsewhere");  // not on the stack at all
  events().queueKeyPressed(kKeyBack);
  events().queueKeyReleased(kKeyBack);
  director().step();
  // Each key goes to both listeners before the next key is handled, and neither keeps it from the
  // other.
  EXPECT_EQ(keys,
            (Log{"scene pressed 6", "child pressed 6", "scene released 6", "child released 6"}));
}

TEST_F(EventDispatcherTest, ListenersChangedDuringDispatchAreSafe) {
  auto front = Node::create();
  auto back = Node::create();
  scene->addChild(back);
  scene->addChild(front);
  auto backListener = listen(*back, "back");
  std::shared_ptr<TouchListener> added;
  auto l = std::make_shared<TouchListener>();
  l->onBegan = [&](const Touch&) {
    log.push_back("front:began");
    // front is asked before back, so this removes a listener whose turn in the running dispatch is
    // still to come.
    events().removeListener(backListener.get());
    if (!added) {
      added = listen(*scene, "added");
    }
    front->removeFromParent();  // drops the last owner but this dispatch keeps it alive
    front.reset();
    return false;
  };
  // The test keeps l itself, so its silence on the second tap comes from the node being destroyed
  // and not from the listener dying.
  events().addTouchListener(l, *front);
  tapAt({5, 5});
  EXPECT_EQ(log, (Log{"front:began"})) << "removed listeners are skipped, added ones wait";
  tapAt({5, 5}, 2);
  EXPECT_EQ(log, (Log{"front:began", "added:began", "added:ended"}))
      << "a destroyed node's listeners are gone";
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheTopSceneAreSkipped) {
  auto loose = Node::create();
  listen(*loose, "loose");
  auto child = Node::create();
  scene->addChild(child);
  listen(*child, "child");
  events().queueTouchBegan(1, {5, 5});
  director().step();
  // The test still holds the node, so it is leaving the scene that silences it, not being
  // destroyed.
  child->removeFromParent();
  events().queueTouchEnded(1, {5, 5});  // its claim lapses once it leaves the scene
  director().step();
  EXPECT_EQ(log, (Log{"child:began"}));
}

TEST_F(EventDispatcherTest, BadListenersAreRejected) {
  EXPECT_THROW(events().addTouchListener(nullptr, *scene), std::invalid_argument);
  // A node built as a local variable has no shared pointer owning it, and the dispatcher refuses
  // listeners for such a node.
  Node unowned;
  EXPECT_THROW(events().addTouchListener(std::make_shared<TouchListener>(), unowned),
               std::invalid_argument);
  auto l = listen(*scene, "scene");
  EXPECT_THROW(events().addTouchListener(l, *scene), std::invalid_argument);
  tapAt({5, 5});
  EXPECT_EQ(log, (Log{"scene:began", "scene:ended"})) << "still added once";
}

TEST_F(EventDispatcherTest, RemovingTheListenersOfANodeSilencesIt) {
  auto node = Node::create();
  scene->addChild(node);
  listen(*node, "node");
  listen(*scene, "scene");
  // Goes by node, not by subtree or scene: the listener on the parent stays, and the node itself
  // remains a child of the scene.
  events().removeListenersFor(*node);
  tapAt({5, 5});
  EXPECT_EQ(log, (Log{"scene:began", "scene:ended"}));
}

}  // namespace
}  // namespace engine
