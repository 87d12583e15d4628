#include "engine/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace engine {
namespace {

// A 200 x 300 window at (100, 100) onto 1000 units of content: offsets run from -700 (the top
// of the content in view) to 0 (the bottom in view).
class ScrollViewTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    screen_ = Layer::create();
    scene().addChild(screen_);
    dispatcher().addTouchListener(screenTouches_.make(), *screen_);
    list_ = ScrollView::create({200, 300});
    list_->setContentSize({200, 1000});
    list_->setPosition(100, 100);
    screen_->addChild(list_);
  }

  // A finger that comes to rest before it lifts: nothing to fling.
  void drag(Vec2 from, Vec2 to) {
    touchBegan(from);
    step();
    touchMoved(to);
    step();
    step(Time::millis(200));
    touchEnded(to);
    step();
  }

  // A finger moving `perFrame` units up every frame for `frames` frames, lifted while moving.
  void flick(Vec2 from, float perFrame, int frames) {
    touchBegan(from);
    step();
    Vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at.y += perFrame;
      touchMoved(at);
      step();
    }
    touchEnded(at);
    step();
  }

  // Steps frames until the list stops moving on its own (at most `seconds`); the furthest
  // offset it reached on the way.
  float settle(float seconds = 5) {
    float furthest = list_->contentOffset().y;
    for (int i = 0; i < static_cast<int>(seconds * 60) && list_->isMovingOnItsOwn(); ++i) {
      step();
      const float y = list_->contentOffset().y;
      furthest = std::abs(y) > std::abs(furthest) ? y : furthest;
    }
    return furthest;
  }

  std::shared_ptr<Layer> screen_;
  testing::RecordingListener screenTouches_;
  std::shared_ptr<ScrollView> list_;
};

TEST_F(ScrollViewTest, KeepsTheOffsetWithinTheContent) {
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, 0}));
  EXPECT_EQ(list_->container().contentSize(), (Size{200, 1000}));
  // Window height minus content height: 300 - 1000 = -700.
  EXPECT_EQ(list_->minContentOffset(), (Vec2{0, -700}));
  // Each axis is clamped by itself. Content and window are both 200 wide, so x has no room and 30
  // becomes 0 while y keeps its -10.
  for (auto [asked, kept] : {std::pair{Vec2{0, -350}, Vec2{0, -350}},
                             {Vec2{0, -5000}, Vec2{0, -700}},
                             {Vec2{0, 40}, Vec2{0, 0}},
                             {Vec2{30, -10}, Vec2{0, -10}}}) {
    list_->setContentOffset(asked);
    EXPECT_EQ(list_->contentOffset(), kept) << "asked " << asked.x << ", " << asked.y;
  }

  // Content shorter than the window stays at the bottom.
  list_->setContentSize({200, 100});
  // The last case left the offset at -10, so the change of size must itself bring it back into
  // range.
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, 0}));
  list_->setContentOffset({0, -50});
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, ADragInsideScrollsWithinBoundsAndTheScreenStillHearsTheTouch) {
  drag({150, 350}, {150, 230});
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -120}));
  EXPECT_EQ(screenTouches_.began, 1);
  EXPECT_EQ(screenTouches_.ended, 1);
  // The screen tells the scroll from a tap by the distance between its own points.
  EXPECT_EQ(screenTouches_.firstPoint, (Vec2{150, 350}));
  EXPECT_EQ(screenTouches_.lastPoint, (Vec2{150, 230}));

  drag({150, 390}, {150, 110});
  drag({150, 390}, {150, 110});
  drag({150, 390}, {150, 110});
  settle();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));
  drag({150, 110}, {150, 160});
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -650}));
}

// 20 units a frame is 1200 units a second: let go, the list runs on about 1200 / kFlingDecay
// units, slowing down, and stops by itself.
TEST_F(ScrollViewTest, AFlingKeepsTheFingersSpeedAndSlowsToAStop) {
  list_->setContentOffset({0, -700});
  flick({150, 150}, 20, 5);
  const float released = -700 + 100;
  EXPECT_GT(list_->contentOffset().y, released);
  EXPECT_TRUE(list_->isMovingOnItsOwn());
  step(Time::millis(100));
  const float early = list_->contentOffset().y;
  step(Time::millis(100));
  const float later = list_->contentOffset().y;
  step(Time::millis(100));
  // Slowing down: each tenth of a second covers less than the one before.
  EXPECT_LT(list_->contentOffset().y - later, later - early);
  settle();
  EXPECT_FALSE(list_->isMovingOnItsOwn());
  const float expected = released + 1200 / ScrollView::kFlingDecay;
  EXPECT_NEAR(list_->contentOffset().y, expected, 0.05f * 1200 / ScrollView::kFlingDecay);

  // A finger held still before it lifts flings nothing.
  list_->setContentOffset({0, -700});
  drag({150, 150}, {150, 250});
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -600}));
  EXPECT_FALSE(list_->isMovingOnItsOwn());
}

TEST_F(ScrollViewTest, PastAnEndItStretchesLessThanTheFingerAndSpringsBack) {
  // Dragged 100 units down past the bottom end (offset 0): half of it shows.
  touchBegan({150, 350});
  step();
  touchMoved({150, 450});
  step();
  EXPECT_FLOAT_EQ(list_->contentOffset().y, 100 * ScrollView::kOverscrollResistance);
  step(Time::millis(200));
  touchEnded({150, 450});
  step();
  settle(1);
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, 0}));

  // Flung hard at the top end: it runs past it, and comes back to rest on it.
  list_->setContentOffset({0, -300});
  flick({150, 350}, -40, 4);
  const float furthest = settle();
  EXPECT_LT(furthest, -700);
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));
  EXPECT_FALSE(list_->isMovingOnItsOwn());
}

TEST_F(ScrollViewTest, AScrollOfItsOwnOrAFingerStopsAFling) {
  list_->setContentOffset({0, -700});
  flick({150, 150}, 20, 5);
  ASSERT_TRUE(list_->isMovingOnItsOwn());
  // The screen's own scroll wins over the fling, and ends where it was asked to.
  list_->setContentOffsetInDuration({0, -700}, 0.5f);
  step(Time::millis(1000));
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));

  flick({150, 150}, 20, 5);
  touchBegan({150, 200});
  step();
  const float caught = list_->contentOffset().y;
  step(Time::millis(300));
  EXPECT_EQ(list_->contentOffset().y, caught);
  touchEnded({150, 200});
  step();
}

TEST_F(ScrollViewTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
  list_->setContentOffset({0, -350});
  dispatcher().queueWheel(pixel({150, 250}), -1);
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -350 + ScrollView::kWheelStep}));
  dispatcher().queueWheel(pixel({150, 250}), 2);
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -350 - ScrollView::kWheelStep}));
  // Outside the window, or with touches off, the wheel leaves it alone.
  dispatcher().queueWheel(pixel({50, 250}), 1);
  step();
  list_->setTouchEnabled(false);
  dispatcher().queueWheel(pixel({150, 250}), 1);
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -350 - ScrollView::kWheelStep}));
  list_->setTouchEnabled(true);
  dispatcher().queueWheel(pixel({150, 250}), 100);
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));
  EXPECT_EQ(screenTouches_.began, 0);
}

TEST_F(ScrollViewTest, IgnoresDragsThatBeginOutsideTheWindow) {
  list_->setContentOffset({0, -350});
  drag({150, 60}, {150, 20});
  // Starts below the window and moves up through it.
  touchBegan({150, 90});
  step();
  touchMoved({150, 300});
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -350}));
  // Both touches reached the screen, though the list took neither.
  EXPECT_EQ(screenTouches_.began, 2);
}

TEST_F(ScrollViewTest, TouchOffStopsScrollingEvenMidDrag) {
  list_->setTouchEnabled(false);
  drag({150, 350}, {150, 230});
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, 0}));
  EXPECT_EQ(screenTouches_.began, 1);

  list_->setTouchEnabled(true);
  touchBegan({150, 350});
  step();
  touchMoved({150, 300});
  step();
  ASSERT_EQ(list_->contentOffset(), (Vec2{0, -50}));
  // The finger is still down here; its next 100 units must not move the list.
  list_->setTouchEnabled(false);
  touchMoved({150, 200});
  step();
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -50}));
}

TEST_F(ScrollViewTest, ScrollsOverADurationOnTheVirtualClock) {
  // Asked beyond the top: it heads for the top itself.
  list_->setContentOffsetInDuration({0, -5000}, 1);
  step(Time::millis(500));
  EXPECT_NEAR(list_->contentOffset().y, -350, 1);
  step(Time::millis(500));
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));
  step(Time::millis(500));
  EXPECT_EQ(list_->contentOffset(), (Vec2{0, -700}));
}

TEST_F(ScrollViewTest, AFingerTakesOverFromARunningScroll) {
  list_->setContentOffsetInDuration({0, -700}, 1);
  step(Time::millis(500));
  touchBegan({150, 350});
  // Half the time gives about -350, and another 0.1 s adds about -70, so the offset is near -420
  // if the scroll is still running.
  step(Time::millis(100));
  // A finger resting on the list does not stop it.
  EXPECT_LT(list_->contentOffset().y, -400);
  touchMoved({150, 340});
  step(Time::millis(100));
  // Had the move not ended the timed scroll, the next 500 ms would carry the offset on to -700.
  const float heldAt = list_->contentOffset().y;
  step(Time::millis(500));
  EXPECT_EQ(list_->contentOffset().y, heldAt);
}

TEST_F(ScrollViewTest, ExposesTheWindowInWorldSpaceForClipping) {
  screen_->setIgnoreAnchorForPosition(true);
  screen_->setPosition(10, 20);
  screen_->setAnchorPoint({0, 0});
  screen_->setScale(2);
  // The list's corner is scaled and then shifted by the screen: 10 + 2 * 100 = 210 and 20 + 2 *
  // 100 = 220. The size doubles to 400 x 600.
  EXPECT_EQ(list_->viewRect(), (Rect{{210, 220}, {400, 600}}));
}

}  // namespace
}  // namespace engine
