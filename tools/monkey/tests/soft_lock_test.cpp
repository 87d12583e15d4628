/*
 * Tests the soft-lock watch on a made-up popup, driving the director's virtual clock instead of
 * waiting in real time. The fixture builds and runs the scene before a test creates its watch,
 * because the watch takes its starting time from the director. The look it reports has a fixed
 * screen and coin count, so only a change of answers_ can count as the game answering.
 */
#include "soft_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/view.h"

namespace monkey {
namespace {

// A popup of seventy pictures over a screen, as the dress-up screen's info popup is, whose one
// way out (when it has one) is a button among them; a press of it is the game's answer.
class SoftLockWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director& director = engine::Director::instance();
    director.reset();
    engine::assets().clear();
    engine::assets().setFallbackSize(engine::Size{40, 40});
    director.setView(std::make_unique<engine::View>("test", engine::Size{640, 1136}));
    director.view()->setDesignResolution({640, 1136}, engine::ResolutionPolicy::kExactFit);
    scene_ = engine::Scene::create();
    // Ten columns by seven rows: item 37 lands in column 7, row 3, at 460,280. Centres 60 apart
    // keep pictures of the 40 by 40 fallback size from overlapping.
    for (int i = 0; i < 70; ++i) {
      auto item = engine::Sprite::create("Item_" + std::to_string(i) + ".png");
      const int column = i % 10;
      const int row = i / 10;
      item->setPosition(40 + 60 * static_cast<float>(column), 100 + 60 * static_cast<float>(row));
      scene_->addChild(item);
    }
    // A node of scale 0 is dropped from the candidates, so the sweep never taps this one.
    auto parked = engine::Sprite::create("Parked.png");
    parked->setPosition(320, 900);
    parked->setScale(0);
    scene_->addChild(parked);
    director.runWithScene(scene_);
    director.step();
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::assets().clear();
  }

  void addWayOut() {
    auto close = engine::Button::create("Popup_CloseBtn.png");
    close->setPosition(320, 700);
    close->setTouchHandler([this](engine::Button*, engine::TouchEventType type) {
      // One tap passes through several touch types; counting the end alone makes one tap one
      // answer.
      answers_ += type == engine::TouchEventType::kEnded ? 1u : 0u;
    });
    scene_->addChild(close);
  }

  SoftLockWatch watch() {
    return SoftLockWatch(automation_, [this] { return Look{answers_, "Popup", 0}; });
  }

  void runFor(double seconds) {
    automation_.advanceFrames(static_cast<std::uint64_t>(seconds * 60));
  }

  engine::Automation automation_;
  std::shared_ptr<engine::Scene> scene_;
  unsigned answers_ = 0;
};

TEST_F(SoftLockWatchTest, AWayOutThatRandomInputsMissedIsFoundBeforeAnythingIsReported) {
  addWayOut();
  SoftLockWatch watch = this->watch();
  runFor(119);
  EXPECT_EQ(watch.check("Popup"), "");
  EXPECT_EQ(answers_, 0u) << "nothing is tried while the game answers in time";
  runFor(2);
  // 121 s have passed, over the limit of 120, so this check taps the nodes in turn until the
  // button answers.
  EXPECT_EQ(watch.check("Popup"), "");
  EXPECT_EQ(answers_, 1u) << "the way out was tapped once";
  runFor(100);
  EXPECT_EQ(watch.check("Popup"), "") << "the answer starts the time again";
  EXPECT_EQ(answers_, 1u);
}

TEST_F(SoftLockWatchTest, AScreenBuiltWithNoWayOutIsReported) {
  SoftLockWatch watch = this->watch();
  runFor(121);
  EXPECT_EQ(watch.check("Popup"),
            "no input was answered for 120 s of virtual time on Popup, nor a tap on any node on "
            "screen");
}

TEST_F(SoftLockWatchTest, AnAnsweredInputStartsTheTimeAgain) {
  SoftLockWatch watch = this->watch();
  runFor(100);
  const Look before{answers_, "Popup", 0};
  ++answers_;
  watch.noteInput(before);
  runFor(100);
  EXPECT_EQ(watch.check("Popup"), "");
  // The look is the same before and after, so the time still runs from the earlier answer: 100 +
  // 21 = 121 s.
  watch.noteInput(Look{answers_, "Popup", 0});
  runFor(21);
  EXPECT_NE(watch.check("Popup"), "") << "an input that changed nothing is no answer";
}

}  // namespace
}  // namespace monkey
