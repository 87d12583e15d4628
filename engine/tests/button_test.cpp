/*
 * Tests Button by sending touches through the dispatcher and reading two records: the event codes
 * its handler was given and the touches that reached a listener on the layer behind it. The
 * fixture builds the layer, the holder and the button, and steps the loop after each phase of a
 * touch so that it is delivered. A touch the button takes must not show up behind it; one it lets
 * through must arrive there from press to release. A parameterised suite checks the second rule
 * for several ways of making the button unpressable.
 */
#include "engine/button.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "scene_fixture.h"

namespace engine {
namespace {

// A 100 x 50 button centred at (320, 568) in a holder on a screen layer whose own listener
// sits behind it.
class ButtonTest : public testing::SceneFixture {
 public:
  // The button covers x = 270 to 370 and y = 543 to 593, so this point is on it. Both points are
  // public because the table of cases outside the class uses them.
  static constexpr Vec2 kInside{330, 570};
  static constexpr Vec2 kOutside{100, 100};

 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Creating a button fails when a picture's size is unknown, so both names are listed first.
    assets().addToCatalog("New_Exit_yes.png", {100, 50});
    assets().addToCatalog("New_Exit_yes_on.png", {100, 50});
    screen_ = Layer::create();
    scene().addChild(screen_);
    dispatcher().addTouchListener(behind_.make(), *screen_);
    button_ = Button::create("New_Exit_yes.png", "New_Exit_yes_on.png");
    button_->setPosition(320, 568);
    button_->setTouchHandler([this](Button* sender, TouchEventType type) {
      EXPECT_EQ(sender, button_.get());
      // The codes that the tests compare are 0 for began, 1 for moved, 2 for ended and 3 for
      // cancelled.
      events_.push_back(static_cast<int>(type));
    });
    holder_ = Node::create();
    holder_->addChild(button_);
    screen_->addChild(holder_);
  }

  // A move is sent even when down and up are the same point, so a full press on the button gives
  // 0, 1, 2.
  void press(Vec2 down, Vec2 up) {
    touchBegan(down);
    step();
    touchMoved(up);
    step();
    touchEnded(up);
    step();
  }

  std::shared_ptr<Layer> screen_;
  std::shared_ptr<Node> holder_;
  testing::RecordingListener behind_;
  std::shared_ptr<Button> button_;
  std::vector<int> events_;
};

TEST_F(ButtonTest, TakesItsSizeFromTheNormalPictureAndNamesAnUnknownOne) {
  EXPECT_EQ(button_->picture(), "New_Exit_yes.png");
  EXPECT_EQ(button_->contentSize(), (Size{100, 50}));
  try {
    // The normal picture is known, so the error must come from the pressed one and name it.
    Button::create("New_Exit_yes.png", "Exit_missing.png");
    FAIL() << "no error for an unknown pressed picture";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Exit_missing.png"), std::string::npos) << e.what();
  }
}

TEST_F(ButtonTest, ReleasedOnTheButtonReportsBeganMovedEndedAndSwallowsTheTouch) {
  touchBegan(kInside);
  step();
  EXPECT_TRUE(button_->isHighlighted());
  EXPECT_EQ(button_->displayedPicture(), "New_Exit_yes_on.png");
  // Still within the button's box, so the release counts as ended.
  touchMoved({340, 580});
  step();
  touchEnded({340, 580});
  step();
  EXPECT_EQ(events_, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(button_->isHighlighted());
  EXPECT_EQ(behind_.began, 0);
}

TEST_F(ButtonTest, ReleasedOffTheButtonOrCancelledReportsCancelled) {
  // The move is reported although it has left the button; only the place of the release turns
  // ended into cancelled.
  press(kInside, kOutside);
  EXPECT_EQ(events_, (std::vector<int>{0, 1, 3}));

  events_.clear();
  touchBegan(kInside);
  step();
  // The cancel is put in the queue directly, which takes window pixels, hence the conversion. No
  // move was sent, so the codes are 0 and 3.
  dispatcher().queueTouchCancelled(1, pixel(kInside));
  step();
  EXPECT_EQ(events_, (std::vector<int>{0, 3}));
  EXPECT_FALSE(button_->isHighlighted());
}

// The last member is a plain function pointer, so the lambdas in the table cannot capture anything
// and get the button and its holder as arguments.
struct UnpressableCase {
  const char* name;
  Vec2 at;
  void (*makeUnpressable)(Button& button, Node& holder);
};

// GoogleTest finds this overload by the type of its argument and prints the name in its messages
// in place of the struct's raw bytes.
void PrintTo(const UnpressableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnpressableButton : public ButtonTest,
                          public ::testing::WithParamInterface<UnpressableCase> {};

TEST_P(UnpressableButton, LetsTheTouchThroughToTheScreen) {
  GetParam().makeUnpressable(*button_, *holder_);
  press(GetParam().at, GetParam().at);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(behind_.began, 1);
  EXPECT_EQ(behind_.ended, 1);
}

// The right edge is at 320 + 50 = 370, so x = 371 misses by one unit. The last lambda makes each
// case's name part of the test's name, so names must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpressableButton,
    ::testing::Values(UnpressableCase{"Outside", ButtonTest::kOutside, [](Button&, Node&) {}},
                      UnpressableCase{"JustPastTheEdge", {371, 568}, [](Button&, Node&) {}},
                      UnpressableCase{"Hidden", ButtonTest::kInside,
                                      [](Button& b, Node&) { b.setVisible(false); }},
                      UnpressableCase{"ParentHidden", ButtonTest::kInside,
                                      [](Button&, Node& holder) { holder.setVisible(false); }},
                      UnpressableCase{"Disabled", ButtonTest::kInside,
                                      [](Button& b, Node&) { b.setEnabled(false); }},
                      UnpressableCase{"ScaledToNothing", ButtonTest::kInside,
                                      [](Button& b, Node&) { b.setScale(0); }},
                      UnpressableCase{"TouchOff", ButtonTest::kInside,
                                      [](Button& b, Node&) { b.setTouchEnabled(false); }},
                      UnpressableCase{"LeftTheScene", ButtonTest::kInside,
                                      [](Button& b, Node&) { b.removeFromParent(); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ButtonTest, DimmedButtonStillReactsAndShowsItsDisabledPicture) {
  assets().addToCatalog("Tile_off.png", {100, 50});
  auto tile = Button::create("New_Exit_yes.png", "", "Tile_off.png");
  tile->setBright(false);
  EXPECT_EQ(tile->displayedPicture(), "Tile_off.png");
  // Brightness is restored first, so that the next check rests on setEnabled alone: either switch
  // brings up the disabled picture.
  tile->setBright(true);
  tile->setEnabled(false);
  EXPECT_EQ(tile->displayedPicture(), "Tile_off.png");
  tile->setEnabled(true);
  EXPECT_EQ(tile->displayedPicture(), "New_Exit_yes.png");

  button_->setBright(false);
  press(kInside, kInside);
  EXPECT_EQ(events_, (std::vector<int>{0, 1, 2}));
}

TEST_F(ButtonTest, AHandlerMayRemoveItsButton) {
  // Takes the place of the fixture's handler. On release it drops both the holder's and the
  // fixture's pointer, so nothing in this test keeps the button alive while its own handler is
  // running.
  button_->setTouchHandler([this](Button*, TouchEventType type) {
    events_.push_back(static_cast<int>(type));
    if (type == TouchEventType::kEnded) {
      button_->removeFromParent();
      button_.reset();
    }
  });
  press(kInside, kInside);
  EXPECT_EQ(events_, (std::vector<int>{0, 1, 2}));
  // With the button gone the same press adds no events and reaches the listener behind, whose
  // count goes from 0 to 1.
  press(kInside, kInside);
  EXPECT_EQ(events_.size(), 3u);
  EXPECT_EQ(behind_.began, 1);
}

}  // namespace
}  // namespace engine
