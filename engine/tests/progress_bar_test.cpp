/*
 * Tests a bar that reveals part of a picture according to a percentage. The midpoint and change
 * rate decide which part shows, so the tests compare the visible rectangle, in the picture's own
 * units, with one worked out by hand. Further tests cover the clamping of the percentage, the
 * picture and size taken from a sprite, and an action that drives the percentage through the
 * running scene.
 */
#include "engine/progress_bar.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/actions.h"
#include "engine/assets.h"
#include "scene_fixture.h"

namespace engine {
namespace {

class ProgressBarTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    // Has to come first: the base set-up clears the assets and would wipe these catalog entries.
    SceneFixture::SetUp();
    assets().addToCatalog("Bar.png", {400, 40});
    assets().addToCatalog("Dress.png", {200, 300});
  }
};

TEST_F(ProgressBarTest, ClampsThePercentage) {
  auto bar = ProgressBar::create("Bar.png");
  HasPercentage& progress = *bar;
  EXPECT_EQ(progress.percentage(), 0);
  for (auto [given, kept] : {std::pair{42.5f, 42.5f}, {-5.0f, 0.0f}, {150.0f, 100.0f}}) {
    progress.setPercentage(given);
    EXPECT_EQ(progress.percentage(), kept) << "set to " << given;
  }
}

// On an axis with rate 1 the shown length is the percentage of the full one; with rate 0 it stays
// full. The midpoint then places it, at midpoint * (full - shown): 25% from the right shows 100 of
// 400 and starts at 1 * (400 - 100) = 300.
struct FillCase {
  const char* name;
  Vec2 midpoint;
  Vec2 rate;
  float percent;
  Rect shown;  // of the 400 x 40 picture
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgressBarFill : public ProgressBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarFill, ShowsThePartOfThePictureForThePercentage) {
  const FillCase& c = GetParam();
  auto bar = ProgressBar::create("Bar.png");
  bar->setMidpoint(c.midpoint);
  bar->setBarChangeRate(c.rate);
  bar->setPercentage(c.percent);
  EXPECT_EQ(bar->visibleRect(), c.shown);
}

// In the last case the rate 2 is held to 1, so 50% shows 200; taken as given, it would already
// show the full 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBarFill,
    ::testing::Values(FillCase{"LeftToRightEmpty", {0, 0.5f}, {1, 0}, 0, {{0, 0}, {0, 40}}},
                      FillCase{"LeftToRightQuarter", {0, 0.5f}, {1, 0}, 25, {{0, 0}, {100, 40}}},
                      FillCase{"LeftToRightFull", {0, 0.5f}, {1, 0}, 100, {{0, 0}, {400, 40}}},
                      FillCase{"RightToLeft", {1, 0.5f}, {1, 0}, 25, {{300, 0}, {100, 40}}},
                      FillCase{"FromTheCentre", {0.5f, 0.5f}, {1, 0}, 50, {{100, 0}, {200, 40}}},
                      FillCase{"TopDown", {0, 1}, {0, 1}, 25, {{0, 30}, {400, 10}}},
                      // Out-of-range settings are held to 0..1.
                      FillCase{"ClampedSettings", {-1, 0.5f}, {2, 0}, 50, {{0, 0}, {200, 40}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProgressBarTest, HasItsSpritesPictureAndSizeAndFollowsAPictureChange) {
  auto source = Sprite::create("Bar.png");
  source->setOpacity(128);
  auto bar = ProgressBar::create(*source);
  EXPECT_EQ(bar->picture(), "Bar.png");
  EXPECT_EQ(bar->contentSize(), (Size{400, 40}));
  // The bar takes over the source sprite's look, not just its picture.
  EXPECT_EQ(bar->sprite().opacity(), 128);

  auto unpictured = ProgressBar::create(*Sprite::create());
  unpictured->setPicture("Dress.png");
  EXPECT_EQ(unpictured->contentSize(), (Size{200, 300}));
  unpictured->setPercentage(100);
  EXPECT_EQ(unpictured->visibleRect(), (Rect{{0, 0}, {200, 300}}));

  EXPECT_THROW(unpictured->setPicture("Nope.png"), AssetError);
  // The failed change leaves both picture and size as they were.
  EXPECT_EQ(unpictured->picture(), "Dress.png");
  EXPECT_EQ(unpictured->contentSize(), (Size{200, 300}));
}

TEST_F(ProgressBarTest, AProgressActionFillsTheBarOnTheVirtualClock) {
  auto bar = ProgressBar::create("Bar.png");
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  scene().addChild(bar);
  // Runs from 0 to 100 over one second, so the first 500 ms give 50% and 200 of the 400 units.
  bar->runAction(ProgressFromTo::create(1, 0, 100));

  step(Time::millis(500));
  EXPECT_FLOAT_EQ(bar->percentage(), 50);
  EXPECT_FLOAT_EQ(bar->visibleRect().size.width, 200);
  step(Time::millis(500));
  EXPECT_EQ(bar->visibleRect(), (Rect{{0, 0}, {400, 40}}));
}

}  // namespace
}  // namespace engine
