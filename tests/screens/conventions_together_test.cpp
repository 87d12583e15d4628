/*
 * Assembles a small title screen from the shared screen helpers, shows it in a simulated window
 * and checks how the helpers behave in combination. Touches enter through one handler that asks
 * the background guard first, then an open popup, then the buttons. A test typically taps a
 * picture, steps the director to a given time and looks at logged host calls, sounds or sprite
 * state. The fixture has to register picture sizes, host methods and the window before it launches
 * the game and shows the screen.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/AdSponsor.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "engine/automation.h"
#include "platform/ProductSettings.h"
#include "platform/natives.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "tests/game_fixture.h"

namespace {

std::shared_ptr<engine::Sprite> addSprite(engine::Node& parent, const std::string& picture,
                                          engine::Vec2 position) {
  auto sprite = engine::Sprite::create(picture);
  sprite->setPosition(position);
  parent.addChild(sprite);
  return sprite;
}

// Where the title screen's play button leads.
class NextScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "NextScreen";
  bool init() {
    // TitleScreen::leave() turns input off before the scene changes, so the screen it leads to has
    // to turn it on again.
    enableInput(true);
    return true;
  }
};

// A title screen built the way the game's screens are: a background that guards input, a row
// of promotional buttons, a settings button that opens a popup layer of the screen, a play
// button that leaves through its press bounce, and the wobble over the promotional buttons and
// an icon-ad frame parked out of view.
class TitleScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "TitleScreen";

  bool init() {
    content_ = createContentLayer();
    addChild(content_);
    background_ = addSprite(*content_, "MS_BG.png", {320, 568});
    // The guard is an action running on the background, and isInputBlocked() holds while any
    // action runs there: here, for the screen's first 2.5 seconds.
    blockInput(*background_, 2.5f);
    more_ = addSprite(*content_, "New_more-game.png", {80, 95});
    video_ = addSprite(*content_, "New_Youtube_Btn.png", {220, 95});
    share_ = addSprite(*content_, "New_Whatsapp.png", {420, 95});
    settings_ = addSprite(*content_, "Setting_Btn.png", {560, 1050});
    play_ = addSprite(*content_, "MS_Play.png", {320, 300});
    frame_ = addSprite(*content_, "Icon_Frame.png", {10000, 10000});
    frame_->setVisible(false);
    Bannerly::hideIconAd();
    // The order matters to the wobble test: a draw from 1 to 4 picks the candidate at that
    // position, so 1 is more_ and 4 is frame_. Visibility and position play no part, so the
    // hidden, parked frame gets its turn too.
    scheduleUIBtnRandomScale(*this, {wobbleCandidate(*more_, WobbleKind::kJelly),
                                     wobbleCandidate(*video_, WobbleKind::kJelly),
                                     wobbleCandidate(*share_, WobbleKind::kJelly),
                                     wobbleCandidate(*frame_, WobbleKind::kPulse)});
    listenForTouches(*this, [this](const engine::Touch& touch) { touchBegan(touch); });
    listenForBackKey(*this, NativeBridge::ExitGame);
    enableInput(true);
    return true;
  }

 private:
  // A blocked background drops the touch whatever it hits. An open popup then takes all remaining
  // touches, and one that misses its close button is dropped instead of reaching a button
  // underneath.
  void touchBegan(const engine::Touch& touch) {
    if (isInputBlocked(*background_)) {
      return;
    }
    const engine::Vec2 at = touch.location;
    if (popup_ != nullptr) {
      if (isTouchOn(*popupClose_, at)) {
        closePopup();
      }
      return;
    }
    if (isTouchOn(*video_, at)) {
      engine::audio().playEffect("chat.mp3");
      AdSponsor::showVideoSponsorAds();
      return;
    }
    if (isTouchOnActive(*settings_, at)) {
      tapSound();
      makeInert(*settings_);
      // This 0.6 second guard outlasts the popup's 0.3 second growth, so no touch is tested
      // against the close button while it is still moving into place.
      blockInput(*background_, 0.6f);
      openPopup();
      return;
    }
    if (isTouchOnActive(*play_, at)) {
      leave();
    }
  }

  void openPopup() {
    popup_ = createContentLayer();
    popup_->setScale(0);
    popup_->runAction(engine::ScaleTo::create(0.3f, 1));
    popupClose_ = addSprite(*popup_, "Setting_Close.png", {320, 700});
    // The popup brings its own content layer offset, so it hangs on the screen and not on
    // content_, where the offset would count twice. As part of the same scene it also leaves the
    // screen's wobble timer running.
    addChild(popup_, 50);
  }

  // The settings button comes back with a short entrance that ends by making it active.
  void closePopup() {
    popup_->removeFromParent();
    // A null popup_ lets touchBegan() reach the ordinary buttons again. The settings button still
    // stays inert for the 0.15 + 0.15 seconds of its entrance. popupClose_ keeps the removed
    // sprite but is read only while popup_ is set.
    popup_ = nullptr;
    settings_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 1.1f), engine::ScaleTo::create(0.15f, 1),
        engine::CallFunc::create([this] { makeActive(*settings_); })));
  }

  void leave() {
    engine::audio().playEffect("Sparkle_4.mp3");
    // Input goes off before the bounce starts, so a second press cannot replay the sound or start
    // the exit twice. Dropping the scheduled callbacks then ends the wobble while the screen still
    // shows.
    enableInput(false);
    unscheduleAllCallbacks();
    // The callback runs when the bounce is over and adds half a second, run on the screen itself.
    // With a bounce of about 0.4 seconds, the scene changes about 0.9 seconds after the press.
    pressBounce(*play_, 1, [this] {
      runAction(engine::Sequence::create(engine::Delay::create(0.5f), engine::CallFunc::create([] {
                                           engine::Director::instance().replaceScene(
                                               createScreenScene<NextScreen>());
                                         })));
    });
  }

  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Layer> popup_;
  std::shared_ptr<engine::Sprite> background_;
  std::shared_ptr<engine::Sprite> more_;
  std::shared_ptr<engine::Sprite> video_;
  std::shared_ptr<engine::Sprite> share_;
  std::shared_ptr<engine::Sprite> settings_;
  std::shared_ptr<engine::Sprite> play_;
  std::shared_ptr<engine::Sprite> frame_;
  std::shared_ptr<engine::Sprite> popupClose_;
};

// A screen that has asked for a reward video and is still registered when it goes.
class VideoScreen : public engine::Layer, public BannerlyRewardListener {
 public:
  static constexpr std::string_view kClassName = "VideoScreen";
  bool init() {
    // Registered before the video is requested, so that an answer finds a listener. The screen
    // itself gives the slot up only in onUserEarnedReward().
    Bannerly::setBannerlyRewardListener(this);
    Bannerly::showRewardAds();
    return true;
  }
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {
    engine::settings().setBool("IsVideoComplated", true);
    Bannerly::removeBannerlyRewardListener();
  }
};

// The title screen on a tall window, whose content layer sits 125.33 units up, after launch.
class ConventionsScreenTest : public GameTest {
 protected:
  // Sizes are registered before any sprite exists because the touch tests depend on them. Fitting
  // the 1080 by 2340 window to a width of 640 units gives a height of 1386.67; the 250.67 units
  // beyond the background's 1136 are split in two, which is the 125.33 offset.
  void SetUp() override {
    GameTest::SetUp();
    for (const auto& [picture, size] :
         std::vector<std::pair<std::string, engine::Size>>{{"MS_BG.png", {640, 1136}},
                                                           {"New_more-game.png", {90, 90}},
                                                           {"New_Youtube_Btn.png", {90, 90}},
                                                           {"New_Whatsapp.png", {90, 90}},
                                                           {"Setting_Btn.png", {80, 80}},
                                                           {"Setting_Close.png", {80, 80}},
                                                           {"MS_Play.png", {260, 120}},
                                                           {"Icon_Frame.png", {130, 130}}}) {
      engine::assets().addToCatalog(picture, size);
    }
    offerHostMethod(product::kHostActivityClassPath, "showVideoSponsorAdsMethod", "()V");
    offerHostMethod(product::kHostActivityClassPath, "AlertDialougeBox", "(I)V");
    offerHostMethod(product::kAdBridgeClassPath, "showIconAd", "(IIII)V");
    offerHostMethod(product::kAdBridgeClassPath, "RewardVideoAD", "()V");
    engine::Director::instance().setView(
        std::make_unique<engine::View>("window", engine::Size{1080, 2340}));
    launch();
    show<TitleScreen>();
  }

  template <class Screen>
  void show() {
    engine::Director::instance().replaceScene(createScreenScene<Screen>());
    // One step brings the new scene in. Clearing the log afterwards drops host calls made while
    // the screen was built, so a test counts only what follows.
    engine::Director::instance().step();
    engine::hostCalls().clearLog();
  }

  static std::string runningScreen() {
    return engine::Director::instance().runningScene()->screenName();
  }

  engine::Node& node(std::string_view picture) const {
    engine::Node* found = bot.findOne("\"" + std::string(picture) + "\"");
    if (found == nullptr) {
      throw std::runtime_error("the running scene shows no " + std::string(picture));
    }
    return *found;
  }

  // The time is absolute on the director's clock, so a time already passed steps no frame.
  static void runUntil(double seconds) {
    auto& director = engine::Director::instance();
    while (director.now() < engine::Time::seconds(seconds)) {
      director.step();
    }
  }

  std::size_t effectsCount(const std::string& file) {
    const std::vector<std::string> played = audio().effectsPlayed();
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), file));
  }

  engine::Automation bot;
};

TEST_F(ConventionsScreenTest, TouchesCountOnlyWhileTheBackgroundIsIdleAndHitWhereButtonsShow) {
  bot.tap("\"New_Youtube_Btn.png\"");
  runUntil(2.4);
  bot.tap("\"New_Youtube_Btn.png\"");
  EXPECT_TRUE(hostCallsMade().empty());

  runUntil(2.6);
  bot.tap("\"New_Youtube_Btn.png\"");
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"showVideoSponsorAdsMethod()"}));
  EXPECT_EQ(effectsCount("chat.mp3"), 1u);

  // Any action on the guard blocks, even one that only moves it.
  node("MS_BG.png").runAction(engine::MoveBy::create(1, {0, 0}));
  bot.tap("\"New_Youtube_Btn.png\"");
  runUntil(4);
  // The button's design position, taken as a scene point, lies below it on this window.
  const engine::Vec2 design = node("New_Youtube_Btn.png").position();
  // The button is 90 high and its centre shows at 95 + 125.33 = 220.33, so it spans 175.33 to
  // 265.33. The touch at 95 misses and the raised one hits, which makes two calls together with
  // the tap at 2.6 seconds.
  bot.touch(design);
  bot.touch(design + engine::Vec2{0, GameLayerPositionY});
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>(2, "showVideoSponsorAdsMethod()")));
}

TEST_F(ConventionsScreenTest, PlayActsAtTheEndOfItsBounceOnceAndStopsTheWobble) {
  runUntil(3);
  const double pressed = engine::Director::instance().now().asSeconds();
  bot.tap("\"MS_Play.png\"");
  runUntil(pressed + 0.2);
  EXPECT_NEAR(node("MS_Play.png").scale(), 0.9f, 0.01f);
  bot.tap("\"MS_Play.png\"");  // input is off from the first press
  runUntil(pressed + 0.85);
  ASSERT_EQ(runningScreen(), "TitleScreen");
  EXPECT_FLOAT_EQ(node("MS_Play.png").scale(), 1);
  // The wobble timer is looked up by its name and its owner, the screen layer, which is the
  // scene's first child.
  EXPECT_FALSE(engine::scheduler().isScheduled(
      engine::Director::instance().runningScene()->children().front().get(), "UIBtnRandomScale"));
  for (const char* candidate : {"New_more-game.png", "New_Youtube_Btn.png", "New_Whatsapp.png"}) {
    EXPECT_EQ(node(candidate).numberOfRunningActions(), 0u) << candidate;
  }
  runUntil(pressed + 0.95);
  EXPECT_EQ(runningScreen(), "NextScreen");
  EXPECT_EQ(effectsCount("Sparkle_4.mp3"), 1u);
  EXPECT_TRUE(engine::Director::instance().eventDispatcher().isEnabled());
}

TEST_F(ConventionsScreenTest, WobbleKeepsFiringWhileThePopupIsOpenAndReachesHiddenAndParked) {
  // The draws in the order the screen makes them: a wobble, the settings tap, five wobbles.
  engine::seedRandom(1);
  // Rehearses the random sequence with the same seed, ranges and order the screen will use. The
  // draw from 1 to 3 belongs to the tap sound; its result is discarded, but without it the five
  // later draws would come from the wrong place in the sequence.
  std::vector<int> expected = {engine::randomInt(1, 4)};
  engine::randomInt(1, 3);
  for (int i = 0; i < 5; ++i) {
    expected.push_back(engine::randomInt(1, 4));
  }
  // If some candidate were never drawn, the test would say nothing about it, and the hidden and
  // parked ones are the point here.
  ASSERT_EQ(std::set<int>(expected.begin(), expected.end()).size(), 4u) << "seed covers all";
  engine::seedRandom(1);
  node("New_more-game.png").setVisible(false);
  engine::Node& frame = node("Icon_Frame.png");
  ASSERT_FALSE(frame.isVisible());
  ASSERT_EQ(frame.position(), (engine::Vec2{10000, 10000}));

  const std::vector<engine::Node*> candidates = {
      &node("New_more-game.png"), &node("New_Youtube_Btn.png"), &node("New_Whatsapp.png"), &frame};
  std::vector<std::pair<double, int>> runs;
  std::vector<bool> animating(candidates.size(), false);
  float frameSmallest = 1;
  auto& director = engine::Director::instance();
  // Records a run only when a candidate goes from no action to some action, so a wobble lasting
  // many frames counts once. Positions are stored from 1 to match the draws.
  const auto watchUntil = [&](double seconds) {
    while (director.now() < engine::Time::seconds(seconds)) {
      director.step();
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        const bool now = candidates[i]->numberOfRunningActions() > 0;
        if (now && !animating[i]) {
          runs.emplace_back(director.now().asSeconds(), static_cast<int>(i + 1));
        }
        animating[i] = now;
      }
      frameSmallest = std::min(frameSmallest, frame.scale());
    }
  };
  watchUntil(5);
  bot.tap("\"Setting_Btn.png\"");
  ASSERT_EQ(node("Setting_Close.png").root(), director.runningScene());
  // Wobbles fall at 4, 8, 12, 16, 20 and 24 seconds. The settings tap at 5 comes after the first,
  // and stopping at 26 leaves exactly six runs.
  watchUntil(26);

  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(runs[i].first, 4.0 * static_cast<double>(i + 1), 0.02) << "run " << i + 1;
    EXPECT_EQ(runs[i].second, expected[i]) << "run " << i + 1;
  }
  EXPECT_NEAR(frameSmallest, 0.9f, 0.01f);
  EXPECT_EQ(node("MS_Play.png").numberOfRunningActions(), 0u);
}

TEST_F(ConventionsScreenTest, AnInertControlIgnoresTouchesUntilItsEntranceRestoresFullOpacity) {
  runUntil(3);
  bot.tap("\"Setting_Btn.png\"");
  EXPECT_EQ(node("Setting_Btn.png").opacity(), kInertOpacity);
  EXPECT_TRUE(node("Setting_Btn.png").isVisible());
  // While the popup grows in, its button is not yet where it will show.
  bot.touch({320, 700 + GameLayerPositionY});
  runUntil(4);
  EXPECT_EQ(bot.findAll("\"Setting_Close.png\"").size(), 1u);

  bot.tap("\"Setting_Close.png\"");
  EXPECT_TRUE(bot.findAll("\"Setting_Close.png\"").empty());
  bot.tap("\"Setting_Btn.png\"");
  EXPECT_TRUE(bot.findAll("\"Setting_Close.png\"").empty());
  runUntil(5);
  EXPECT_EQ(node("Setting_Btn.png").opacity(), kActiveOpacity);
  bot.tap("\"Setting_Btn.png\"");
  EXPECT_EQ(bot.findAll("\"Setting_Close.png\"").size(), 1u);
  EXPECT_EQ(audio().effectsPlayed().size(), 2u);  // one tap sound per opening
}

TEST_F(ConventionsScreenTest, BeganClaimsEveryTouchSoItsEndAlwaysFollows) {
  auto& scene = *engine::Director::instance().runningScene();
  int ended = 0;
  // An empty began handler is tried too, because claiming the touch must not depend on having one.
  // Each layer is removed before the next is added, so each touch adds one to the count.
  for (const TouchHandler& began : {TouchHandler([](const engine::Touch&) {}), TouchHandler()}) {
    const auto layer = engine::Layer::create();
    scene.addChild(layer, 100);
    listenForTouches(*layer, began, {}, [&ended](const engine::Touch&) { ++ended; });
    bot.touch({320, 568});
    layer->removeFromParent();
  }
  EXPECT_EQ(ended, 2);
}

TEST_F(ConventionsScreenTest, BackKeyActsOnReleaseAndOtherKeysDoNothing) {
  auto& events = engine::Director::instance().eventDispatcher();
  events.queueKeyPressed(engine::kKeyBack);
  engine::Director::instance().step();
  bot.key(5);
  EXPECT_TRUE(hostCallsMade().empty());
  events.queueKeyReleased(engine::kKeyBack);
  engine::Director::instance().step();
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"AlertDialougeBox(0)"}));
}

TEST_F(ConventionsScreenTest, AScreenLeftWhileRegisteredForARewardLeavesTheSlotEmpty) {
  show<VideoScreen>();
  ASSERT_NE(bannerlyRewardListener, nullptr);
  show<TitleScreen>();
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  // Plays the host reporting a reward after the screen has gone. A stale pointer in the slot would
  // lead into a destroyed screen; with the slot empty, the setting stays unset.
  Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward();
  engine::Director::instance().step();
  EXPECT_FALSE(engine::settings().getBool("IsVideoComplated"));
}

}  // namespace
