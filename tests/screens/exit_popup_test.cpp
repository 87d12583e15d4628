#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/Bannerly.h"
#include "engine/automation.h"
#include "platform/ProductSettings.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TouchInput.h"
#include "screens/front/Exit_PopUp_Ad_View.h"
#include "tests/game_fixture.h"

namespace {

using ::PrintTo;

// Stands in for the dress-up screen: it pauses the effects and the music and pushes the popup,
// and counts the touches that reach it.
class PausedPlay : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "PausedPlay";
  // Static because the tests never hold the layer itself; SetUp zeroes it, since it outlives each
  // test.
  static inline int touchesHeard = 0;

  bool init() {
    listenForTouches(*this, [](const engine::Touch&) { ++touchesHeard; });
    enableInput(true);
    return true;
  }

  // Both pauses come before the push, so a test can tell whether leaving the popup resumed the
  // audio or left it paused.
  static void openExitPopup() {
    engine::audio().pauseAllEffects();
    engine::audio().pauseBackgroundMusic();
    engine::Director::instance().pushScene(Exit_PopUp_Ad_View::createScene());
  }
};

// Does nothing on purpose: only its address matters, to show that opening the popup clears a
// registered listener.
class FakeRewardListener : public BannerlyRewardListener {
 public:
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

// The popup over a paused play, after launch, on the default window; the host offers every
// method the popup calls.
class ExitPopupTest : public GameTest {
 protected:
  // Press and lift share this id, so that the lift ends the same touch that the press began.
  static constexpr int kFinger = 99;

  void SetUp() override {
    GameTest::SetUp();
    // isIconLoaded is not offered here, because its answer differs between tests; offerIconAd adds
    // it where needed.
    for (const char* method : {"hideBanner", "rectangleBannerHide", "interstitialAd", "bannerAdTop",
                               "moreApps", "RewardVideoAD"}) {
      offerHostMethod(product::kAdBridgeClassPath, method, "()V");
    }
    offerHostMethod(product::kAdBridgeClassPath, "showRectangleBanner", "(I)V");
    offerHostMethod(product::kAdBridgeClassPath, "showIconAd", "(IIII)V");
    offerHostMethod(product::kHostActivityClassPath, "showVideoSponsorAdsMethod", "()V");
    PausedPlay::touchesHeard = 0;
    launch();
  }

  // Pushes the popup over the stand-in play and lets the pushes take effect.
  void openPopup() {
    auto& director = engine::Director::instance();
    // The play has to be running before the popup goes on top, hence a step after each change. The
    // log is cleared last, which drops the calls made while the popup was created.
    director.replaceScene(createScreenScene<PausedPlay>());
    director.step();
    PausedPlay::openExitPopup();
    director.step();
    engine::hostCalls().clearLog();
  }

  // Call this before the popup opens: the question is asked during creation, so a later answer
  // would change nothing.
  static void offerIconAd(const char* answer) {
    offerHostMethod(product::kAdBridgeClassPath, "isIconLoaded", "()Ljava/lang/String;",
                    std::string(answer));
  }

  // Throws instead of returning null, so a missing picture fails the test with its name. The
  // quotes make the name a selector and let it contain a space, as in "Exit_more game.png".
  engine::Node& node(const std::string& picture) const {
    engine::Node* found = bot.findOne("\"" + picture + "\"");
    if (found == nullptr) {
      throw std::runtime_error("the popup shows no " + picture);
    }
    return *found;
  }

  // A finger that goes down on the node and stays there, and its lifting.
  void pressDown(const std::string& picture) {
    auto& director = engine::Director::instance();
    director.eventDispatcher().queueTouchBegan(kFinger, windowPointOf(picture));
    director.step();
  }
  // Looks the node up a second time, so it suits only buttons that are still on screen after the
  // press; if the press closed the popup, node() throws.
  void lift(const std::string& picture) {
    auto& director = engine::Director::instance();
    director.eventDispatcher().queueTouchEnded(kFinger, windowPointOf(picture));
    director.step();
  }
  // Node boxes are in design units while the touch queue is fed window points, so the centre is
  // converted first.
  engine::Vec2 windowPointOf(const std::string& picture) const {
    const engine::Rect box = node(picture).worldBoundingBox();
    return engine::Director::instance().activeView().designToWindow({box.midX(), box.midY()});
  }

  // Names run from bottom to top: the covered play comes first, the popup last.
  static std::vector<std::string> stack() {
    std::vector<std::string> names;
    for (const engine::Scene* scene : engine::Director::instance().sceneStack()) {
      names.push_back(scene->screenName());
    }
    return names;
  }

  static void expectAudioResumed(engine::RecordingAudioEngine& audio) {
    EXPECT_EQ(audio.musicState(), engine::MusicState::kPlaying);
    EXPECT_FALSE(audio.effectsPaused());
  }

  engine::Automation bot;
};

TEST_F(ExitPopupTest, OpensWithTheRectangleBannerTheQuestionTilesAndNoListener) {
  FakeRewardListener listener;
  Bannerly::setBannerlyRewardListener(&listener);
  offerIconAd("NO");
  // Only level 1 has a stored count, so LevelValue[2] must come out as 0 and level 2 counts as
  // new.
  store().setInt("LevelPlay1", 1);
  openPopup();

  EXPECT_EQ(stack(), (std::vector<std::string>{"PausedPlay", "Exit_PopUp_Ad_View"}));
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  EXPECT_EQ(LevelValue[1], 1);
  EXPECT_EQ(LevelValue[2], 0);
  // The axes scale separately: 640/768 is about 0.83 and 1136/1024 about 1.11, so the picture
  // fills the screen without keeping its proportions.
  EXPECT_FLOAT_EQ(node("New_exit_popupText.png").scaleX(), 640.0f / 768.0f);
  EXPECT_FLOAT_EQ(node("New_exit_popupText.png").scaleY(), 1136.0f / 1024.0f);
  for (const char* picture : {"LS_BG.png", "New_Exit_yes.png", "New_Exit_no.png",
                              "Exit_more game.png", "New_Youtube_Btn.png"}) {
    EXPECT_TRUE(node(picture).isVisibleInTree()) << picture;
  }
  EXPECT_EQ(node("ExitLevel_1.png").tag(), 1);
  EXPECT_EQ(node("ExitLevel_2.png").tag(), 2);
  // Level 1 was started before: only level 2 shows its new tag.
  EXPECT_FALSE(bot.findOne(R"("NewTag_*.png" in "ExitLevel_1.png")")->isVisible());
  EXPECT_TRUE(bot.findOne(R"("NewTag_*.png" in "ExitLevel_2.png")")->isVisible());
  EXPECT_FALSE(node("Icon_Frame.png").isVisible());
}

TEST_F(ExitPopupTest, CreationAsksForTheRectangleBannerAndShowsAnIconAdWhenLoaded) {
  // The opening is written out here because openPopup would clear the very calls this test
  // compares.
  offerIconAd("YES");
  auto& director = engine::Director::instance();
  director.replaceScene(createScreenScene<PausedPlay>());
  director.step();
  engine::hostCalls().clearLog();
  PausedPlay::openExitPopup();
  director.step();

  // On the 640 x 1136 window: 100 x 100 centred 10 above the frame at (565, 1050), its top
  // measured from the top edge.
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"showIconAd(0,1136,0,0)", "hideBanner()",
                                                       "showRectangleBanner(1)", "isIconLoaded()",
                                                       "showIconAd(515,26,100,100)"}));
  EXPECT_TRUE(node("Icon_Frame.png").isVisible());
  EXPECT_FLOAT_EQ(node("Icon_Frame.png").position().x, 565);
}

TEST_F(ExitPopupTest, NoActsAsTheFingerTouchesAndReturnsToThePlayWithItsAudio) {
  openPopup();
  // The finger is never lifted in this test, so the press alone must close the popup.
  pressDown("New_Exit_no.png");
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(stack(), (std::vector<std::string>{"PausedPlay"}));
  expectAudioResumed(audio());
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"bannerAdTop()", "rectangleBannerHide()",
                                                       "showIconAd(0,1136,0,0)"}));
}

TEST_F(ExitPopupTest, YesActsAsTheFingerTouchesAndLeavesOnlyTheLevelScreen) {
  openPopup();
  pressDown("New_Exit_yes.png");
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(stack(), (std::vector<std::string>{"LevelScreen"}));
  expectAudioResumed(audio());
  const std::vector<std::string> calls = hostCallsMade();
  // Guards the indexing below. Only the first two calls are compared, which leaves the level
  // screen free to make its own afterwards.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "rectangleBannerHide()");
  EXPECT_EQ(calls[1], "interstitialAd()");
  const auto& audioCalls = audio().calls();
  EXPECT_TRUE(std::any_of(audioCalls.begin(), audioCalls.end(),
                          [](const auto& call) { return call.operation == "stopAllEffects"; }));
}

// One tile start: the isBattleView value before the popup opens, the screen that must remain alone
// on the stack, and the value expected afterwards.
struct TileCase {
  const char* name;
  int level;
  bool battleBefore;
  const char* screen;
  bool battleAfter;
};

class ExitPopupTileTest : public ExitPopupTest, public ::testing::WithParamInterface<TileCase> {};

// A tile acts when the finger lifts, counts the start, and leaves the new play alone on the
// stack. Level 1 is a single play even right after a battle.
TEST_P(ExitPopupTileTest, ReleaseStartsTheLevelWithTheCoveredPlayDropped) {
  const TileCase& c = GetParam();
  isBattleView = c.battleBefore;
  // Starting from 2 rather than nothing shows that the start is added to the stored count: 2
  // becomes 3, in the store and in LevelValue alike.
  store().setInt("LevelPlay" + std::to_string(c.level), 2);
  openPopup();
  const std::string tile = "ExitLevel_" + std::to_string(c.level) + ".png";

  pressDown(tile);
  // With the finger still down nothing may have changed, unlike Yes and No, which act on the
  // press.
  EXPECT_EQ(stack(), (std::vector<std::string>{"PausedPlay", "Exit_PopUp_Ad_View"}));
  lift(tile);

  EXPECT_EQ(stack(), (std::vector<std::string>{c.screen}));
  EXPECT_EQ(isBattleView, c.battleAfter);
  EXPECT_EQ(store().getInt("LevelPlay" + std::to_string(c.level)), 3);
  EXPECT_EQ(LevelValue[c.level], 3);
  EXPECT_TRUE(IscomeFromLS);
  EXPECT_FALSE(isLevelScreenOpn);
  // The paused audio stays paused: the new play starts its own.
  EXPECT_TRUE(audio().effectsPaused());
  const std::vector<std::string> calls = hostCallsMade();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"interstitialAd()", "bannerAdTop()", "showIconAd(0,1136,0,0)",
                                      "rectangleBannerHide()"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, ExitPopupTileTest,
    ::testing::Values(TileCase{"SingleAfterBattle", 1, true, "MakeUpDressUp", false},
                      TileCase{"SingleAfterSingle", 1, false, "MakeUpDressUp", false},
                      TileCase{"Battle", 2, false, "Battle_Connecting", true}),
    kCaseName);

TEST_F(ExitPopupTest, OnlyTheFirstTileCountsWhenTwoLiftTogether) {
  openPopup();
  // Level 2 is listed first and wins: its count goes from absent to 1, while level 1 stays at 0.
  // The extra step below gives a second scene change the chance to show itself.
  bot.tapTogether({R"("ExitLevel_2.png")", R"("ExitLevel_1.png")"});
  engine::Director::instance().step();
  EXPECT_EQ(stack(), (std::vector<std::string>{"Battle_Connecting"}));
  EXPECT_EQ(store().getInt("LevelPlay2"), 1);
  EXPECT_EQ(store().getInt("LevelPlay1"), 0);
}

TEST_F(ExitPopupTest, MoreGamesVideoAndTouchesElsewhereKeepThePopupAndNeverReachThePlay) {
  openPopup();
  pressDown("Exit_more game.png");
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"moreApps()"}));
  engine::hostCalls().clearLog();

  bot.tap(R"("New_Youtube_Btn.png")");
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"showVideoSponsorAdsMethod()"}));
  const auto effects = audio().effectsPlayed();
  ASSERT_EQ(effects.size(), 1u);
  // Which of the three tap sounds plays is not fixed, so each of them is accepted.
  EXPECT_TRUE(effects[0] == "TapSFX2.mp3" || effects[0] == "TapSFX3.mp3" ||
              effects[0] == "TapSFX7.mp3")
      << effects[0];
  engine::hostCalls().clearLog();

  // One touch on a bare point and one on the background: neither may call the host, close the
  // popup or get through to the play underneath.
  bot.touch({600, 700});
  bot.tap(R"("LS_BG.png")");
  EXPECT_TRUE(hostCallsMade().empty());
  EXPECT_EQ(PausedPlay::touchesHeard, 0);
  EXPECT_EQ(stack(), (std::vector<std::string>{"PausedPlay", "Exit_PopUp_Ad_View"}));
}

// A host that lacks every method still lets the player answer.
TEST_F(ExitPopupTest, AnswersWorkWithoutAnyHostMethod) {
  // Clearing comes before the opening, so the calls made during creation also find no method, not
  // just those of the Yes button.
  engine::hostCalls().clear();
  openPopup();
  bot.tap(R"("New_Exit_yes.png")");
  EXPECT_EQ(stack(), (std::vector<std::string>{"LevelScreen"}));
}

}  // namespace
