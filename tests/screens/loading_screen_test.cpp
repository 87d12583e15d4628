/*
 * Plays LoadingScreen on the simulated host and checks what a player sees and what the host is
 * asked to do. A test sets stored keys or globals first, because creating the screen reads them,
 * then opens it, moves time on and looks at the running scene, the host calls and the globals. The
 * screen can end in two ways, by its progress bar filling or by a tap on a level tile, and the
 * tests pin the calls and flags of both, including the frame in which they compete.
 */
#include <string>
#include <vector>

#include "app/GameState.h"
#include "bridge/NativeBridge.h"
#include "screens/front/LoadingScreen.h"
#include "tests/screens/screen_fixture.h"

namespace {

using ::PrintTo;

// Opening replaces the whole scene stack, runs one frame and restarts the counting of host calls
// and sounds, so a test may open the screen several times and count afresh each time.
class LoadingScreenTest : public ScreenTest {
 protected:
  void open() { show(&LoadingScreen::createScene); }

  LoadingScreen& screen() { return running<LoadingScreen>(); }

  // Finds the tile by its picture name, so level 2 looks up "ExitLevel_2.png". A missing tile
  // throws logic_error and a node that is no Button throws bad_cast; either fails the test at once
  // instead of handing on a bad reference.
  engine::Button& tile(int level) {
    auto* node = automation_.findOne("\"ExitLevel_" + std::to_string(level) + ".png\"");
    if (node == nullptr) {
      throw std::logic_error("no tile");
    }
    return dynamic_cast<engine::Button&>(*node);
  }

  double percent() { return number("\"Loading_Screen_Progress_fgmkarr.png\"", "percent"); }
};

TEST_F(LoadingScreenTest, CreationAsksForTheBreakAdsAndReadsTheAdCounter) {
  store().setInt("AdCounter", 1234);
  open();
  // Compares the complete list, so an extra, missing or reordered call fails. The icon call's text
  // comes from the fixture, which records it on this same window.
  EXPECT_EQ(callsSinceMark(), (std::vector<std::string>{
                                  "interstitialAd()", "hideBanner()", "rectangleBannerHide()",
                                  "showRectangleBanner(1)", "isIconLoaded()", hideIconAdCall()}));
  EXPECT_EQ(host().analytics().screenName(), "LoadingScreenComplete");
  EXPECT_TRUE(isLoading);
  EXPECT_EQ(AdCounter, 1234);
  EXPECT_EQ(AdDisplayTime, NativeBridge::getCurrentTime() / 1000);
  EXPECT_EQ(property("\"Icon_Frame.png\"[onscreen]", "exists"), "false");
}

TEST_F(LoadingScreenTest, ALoadedIconAdBringsItsFrameIntoView) {
  host().setIconAnswer("YES");
  open();
  EXPECT_EQ(property("\"Icon_Frame.png\"[onscreen]", "exists"), "true");
  EXPECT_EQ(calledSinceMark(hideIconAdCall()), 0);
  // rfind with position 0 finds a match only at the very start, so this checks that the last call
  // is showIconAd and leaves its arguments open.
  EXPECT_EQ(callsSinceMark().back().rfind("showIconAd(", 0), 0u);
}

TEST_F(LoadingScreenTest, ShowsTheNewTagOnlyOnLevelsNeverStarted) {
  // Level 1 has two stored starts and level 2 has no key at all, which must count as never
  // started. LevelValue is indexed by the level number itself, so LevelPlay1 lands in slot 1.
  store().setInt("LevelPlay1", 2);
  open();
  EXPECT_EQ(property("\"NewTag_*\" in \"ExitLevel_1.png\"", "visible"), "false");
  EXPECT_EQ(property("\"NewTag_*\" in \"ExitLevel_2.png\"", "visible"), "true");
  EXPECT_EQ(LevelValue[1], 2);
}

// The bar slides in for 0.5 s, then gains 2 % every 0.1 s; the screen leaves on the tick after
// the one that reaches 100 %, about 5.6 s in.
TEST_F(LoadingScreenTest, TheBarFillsThenLeavesForTheLevelScreen) {
  // Set to true beforehand so that the false expected at the end proves that leaving clears it.
  IscomeFromMS = true;
  open();
  runFor(0.5);
  EXPECT_EQ(percent(), 0);
  runFor(0.1);
  EXPECT_EQ(percent(), 2);
  EXPECT_EQ(property("\"  2%\"", "exists"), "true");
  // Forty ticks of 2 % on top of the 2 % already there give 82 %. The label pads the number to
  // three characters, hence the leading blanks in the texts looked up here.
  runFor(4.0);
  EXPECT_EQ(percent(), 82);
  EXPECT_EQ(property("\" 82%\"", "exists"), "true");
  // Nine more ticks bring 82 % to 100 % at 5.5 s. Stopping at 5.55 s, between two ticks, catches
  // the full bar before the tick at 5.6 s leaves the screen.
  runFor(0.95);
  EXPECT_EQ(percent(), 100);
  EXPECT_EQ(property("\"100%\"", "visible"), "true");
  mark();
  runFor(0.1);
  EXPECT_EQ(runningName(), "LevelScreen");
  const std::vector<std::string> leaving{"rectangleBannerHide()", "bannerAdTop()", hideIconAdCall(),
                                         "rectangleBannerHide()"};
  const auto calls = callsSinceMark();
  // The three-iterator std::equal reads as many calls as the expected list has, so a shorter log
  // must stop the test first. Only the beginning is compared, since the next screen may add calls
  // of its own.
  ASSERT_GE(calls.size(), leaving.size());
  EXPECT_TRUE(std::equal(leaving.begin(), leaving.end(), calls.begin()));
  EXPECT_FALSE(IscomeFromMS);
  EXPECT_FALSE(isLoading);
}

TEST_F(LoadingScreenTest, AsksForTheRatingOnceWhenAllowedAtTheTickThatFinds52) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    RateUsManage = allowed;
    open();
    // The 26th tick, at 3.1 s, brings the bar to 52 %, and the 27th, at 3.2 s, is the one that
    // finds it there. So 3.15 s must show no request yet and 3.25 s the single one.
    runFor(3.15);
    EXPECT_EQ(calledSinceMark("Review_Popup()"), 0);
    runFor(0.1);
    EXPECT_EQ(calledSinceMark("Review_Popup()"), allowed ? 1 : 0);
    // Runs to 5.65 s, past the exit at 5.6 s, to show that the request is not repeated on the way
    // out.
    runFor(2.4);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_EQ(calledSinceMark("Review_Popup()"), allowed ? 1 : 0);
  }
}

// One tile tap: the flag before it, and the screen and flag expected after it. Both cases start
// with battleBefore opposite to battleAfter, so a tap that left the flag alone would fail.
struct TileCase {
  const char* name;
  int level;
  bool battleBefore;
  const char* next;
  bool battleAfter;
};

class LoadingTileTest : public LoadingScreenTest, public ::testing::WithParamInterface<TileCase> {};

// Tile 1 always means a single play, even right after a battle; tile 2 a battle.
TEST_P(LoadingTileTest, ATileCountsItsStartAndLeavesForItsPlay) {
  const TileCase& tileCase = GetParam();
  store().setInt("LevelPlay" + std::to_string(tileCase.level), 4);
  isBattleView = tileCase.battleBefore;
  isLevelScreenOpn = true;
  open();
  runFor(1);
  // Drops the calls made while the screen opened, so that the list below starts with the tap.
  mark();
  automation_.tap("\"ExitLevel_" + std::to_string(tileCase.level) + ".png\"");
  // A single entry means the play replaced the loading screen and was not pushed on top of it.
  EXPECT_EQ(stack(), std::vector<std::string>{tileCase.next});
  EXPECT_EQ(isBattleView, tileCase.battleAfter);
  EXPECT_EQ(store().getInt("LevelPlay" + std::to_string(tileCase.level)), 5);
  EXPECT_EQ(LevelValue[tileCase.level], 5);
  EXPECT_TRUE(IscomeFromLS);
  EXPECT_FALSE(isLevelScreenOpn);
  const auto calls = callsSinceMark();
  const std::vector<std::string> leaving{"interstitialAd()", "bannerAdTop()", hideIconAdCall(),
                                         "rectangleBannerHide()"};
  ASSERT_GE(calls.size(), leaving.size());
  EXPECT_TRUE(std::equal(leaving.begin(), leaving.end(), calls.begin()));
  // Seven seconds after opening, the bar's own exit at 5.6 s is long past; a bar still ticking
  // after the tap would have brought up LevelScreen.
  runFor(6);
  EXPECT_NE(runningName(), "LevelScreen");
}

INSTANTIATE_TEST_SUITE_P(Tiles, LoadingTileTest,
                         ::testing::Values(TileCase{"SinglePlayAfterABattle", 1, true,
                                                    "MakeUpDressUp", false},
                                           TileCase{"Battle", 2, false, "Battle_Connecting", true}),
                         kCaseName);

TEST_F(LoadingScreenTest, OnlyTheFirstTilePressedActsAndOnlyWhenTheFingerLifts) {
  open();
  // Three events reach the handler with no frame between them. The touch on tile 1 has only begun,
  // so it must not claim the press; lifting on tile 2 does, and the later lift on tile 1 is
  // dropped, which its start count of 0 confirms.
  screen().OnButtonClick(&tile(1), engine::TouchEventType::kBegan);
  screen().OnButtonClick(&tile(2), engine::TouchEventType::kEnded);
  screen().OnButtonClick(&tile(1), engine::TouchEventType::kEnded);
  director().step();
  EXPECT_EQ(stack(), std::vector<std::string>{"Battle_Connecting"});
  EXPECT_EQ(store().getInt("LevelPlay1"), 0);
  EXPECT_EQ(store().getInt("LevelPlay2"), 1);
  EXPECT_TRUE(isBattleView);
}

// A tile pressed in the very frame that completes the bar still starts the chosen play: the
// finger lifts in each frame up to the one that runs the last tick.
TEST_F(LoadingScreenTest, ATileWinsOverTheBarCompletingInTheSameFrame) {
  for (int frames = 0; frames <= 4; ++frames) {
    SCOPED_TRACE(frames);
    open();
    ASSERT_TRUE(
        automation_.runUntil([this] { return percent() == 100; }, engine::Time::seconds(10)));
    automation_.advanceFrames(static_cast<std::uint64_t>(frames));
    // The tile's position is relative to the game layer, so the layer's offset is added to get the
    // point to touch.
    const engine::Vec2 at = tile(1).position();
    automation_.touch({at.x + GameLayerPositionX, at.y + GameLayerPositionY});
    EXPECT_EQ(stack(), std::vector<std::string>{"MakeUpDressUp"});
  }
}

TEST_F(LoadingScreenTest, PromotionsPlayTheirSoundsWithOrWithoutTheirHostMethods) {
  struct Case {
    const char* button;
    const char* sound;
    const char* call;
    const char* method;
  };
  for (const Case& c : {Case{"New_Youtube_Btn.png", "chat.mp3", "showVideoSponsorAdsMethod()",
                             "showVideoSponsorAdsMethod"},
                        Case{"New_more-game.png", "tap.mp3", "moreApps()", "moreApps"}}) {
    for (const bool present : {true, false}) {
      SCOPED_TRACE(std::string(c.button) + (present ? " present" : " missing"));
      // Set before the screen opens. With the method missing, the sound must still play, no call
      // may reach the host and the screen must stay.
      host().setMethodPresent(c.method, present);
      open();
      mark();
      automation_.tap("\"" + std::string(c.button) + "\"");
      EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{c.sound});
      EXPECT_EQ(callsSinceMark(),
                present ? std::vector<std::string>{c.call} : std::vector<std::string>{});
      EXPECT_EQ(runningName(), "LoadingScreen");
    }
  }
}

TEST_F(LoadingScreenTest, TheWobbleStartsAfterFourSeconds) {
  open();
  // Adds up the running actions of the three candidates, so a total of 1 after four seconds means
  // that just one of them wobbles.
  const auto busy = [this] {
    return std::stoi(property("\"New_more-game.png\"", "actions")) +
           std::stoi(property("\"New_Youtube_Btn.png\"", "actions")) +
           std::stoi(property("\"Icon_Frame.png\"", "actions"));
  };
  runFor(3.9);
  EXPECT_EQ(busy(), 0);
  runFor(0.2);
  EXPECT_EQ(busy(), 1);
}

}  // namespace
