/*
 * Runs one set of tests over both roles of the level choice screen, the stand-alone unlock screen
 * and the popup pushed over a play, and adds separate tests for the points where the roles differ.
 * A typical test opens the screen, waits out the entry guard, sets a mark, taps a picture and then
 * checks the sounds and host calls since the mark and the scenes left on the stack. Globals such
 * as isBattleView and the stored level counters carry state between screens, so a test sets the
 * ones it relies on before opening.
 */
#include <string>
#include <vector>

#include "app/GameState.h"
#include "bridge/Bannerly.h"
#include "gameplay/MakeUpDressUp.h"
#include "gameplay/PlayArea_NewScreen.h"
#include "gameplay/UnLockNewLevelScreen.h"
#include "tests/screens/screen_fixture.h"

namespace {

using ::PrintTo;
using Role = LevelChoiceScreen::Role;

const std::vector<std::string> kTapSounds{"TapSFX2.mp3", "TapSFX3.mp3", "TapSFX7.mp3"};

struct SilentListener : BannerlyRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

// The tap sound is drawn at random, so a test can only ask whether it is one of the three.
bool isTapSound(const std::string& sound) {
  return std::find(kTapSounds.begin(), kTapSounds.end(), sound) != kTapSounds.end();
}

// The screen the app opens on from the host's list stands alone; the popup is pushed over a
// play.
class LevelChoiceTest : public ScreenTest {
 protected:
  void open(Role role) {
    if (role == Role::kUnlockScreen) {
      show(&UnLockNewLevelScreen::createScene);
      return;
    }
    show(&MakeUpDressUp::createScene);
    // Remembers the covered scene, so that closing the popup can be checked to return to this very
    // scene. The unlock branch returns earlier and leaves play_ unchanged.
    play_ = director().runningScene();
    push(&PlayArea_NewScreen::createScene);
  }

  // Past the background's entry guard.
  void openAndSettle(Role role) {
    open(role);
    // The guard still refuses touches after 1.0 s and has ended by 1.3 s. Marking after the wait
    // keeps the sounds and calls of the opening out of the later checks.
    runFor(1.3);
    mark();
  }

  static std::string screenName(Role role) {
    return role == Role::kUnlockScreen ? "UnLockNewLevelScreen" : "PlayArea_NewScreen";
  }

  engine::Scene* play_ = nullptr;
};

struct RoleCase {
  const char* name;
  Role role;
};

const auto kRoles = ::testing::Values(RoleCase{"UnlockScreen", Role::kUnlockScreen},
                                      RoleCase{"PlayAreaPopup", Role::kPlayAreaPopup});

class LevelChoiceRoleTest : public LevelChoiceTest,
                            public ::testing::WithParamInterface<RoleCase> {};

TEST_P(LevelChoiceRoleTest, CreationClearsTheAdsAndTheListenerAndLaysOutTheCards) {
  // Without a listener registered beforehand, the null check below would pass even if creation
  // cleared nothing.
  SilentListener other;
  Bannerly::setBannerlyRewardListener(&other);
  open(GetParam().role);
  // No icon ad is loaded here, so the question to the host is followed by a second hide instead of
  // a show.
  EXPECT_EQ(callsSinceMark(), (std::vector<std::string>{"hideBanner()", hideIconAdCall(),
                                                        "isIconLoaded()", hideIconAdCall()}));
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  EXPECT_FLOAT_EQ(CustomScaleX, 640.0f / 768.0f);
  EXPECT_FLOAT_EQ(CustomScaleY, 1136.0f / 1024.0f);
  EXPECT_NEAR(number("\"PlayArea_popup.png\"", "y"), GameLayerPositionY + 480, 0.01);
  EXPECT_NEAR(number("\"LevelScreenLevel_1.png\"", "y"), GameLayerPositionY + 670, 0.01);
  EXPECT_NEAR(number("\"LevelScreenLevel_2.png\"", "y"), GameLayerPositionY + 270, 0.01);
  // On the unlock screen the close button lies 1000 units further right than on the popup.
  EXPECT_NEAR(number("\"New_close.png\"", "x"), GetParam().role == Role::kUnlockScreen ? 1576 : 576,
              0.01);
}

// A card leaves for its play and drops whatever the popup covered.
TEST_P(LevelChoiceRoleTest, EachCardStartsItsPlayAloneOnTheStack) {
  struct Card {
    const char* picture;
    bool battleBefore;
    bool battleAfter;
    const char* next;
  };
  // Each card starts with isBattleView at the opposite of the value it should leave, so the check
  // fails if the card does not set it. The two flags below are preset the same way.
  for (const Card& card : {Card{"LevelScreenLevel_1.png", true, false, "MakeUpDressUp"},
                           Card{"LevelScreenLevel_2.png", false, true, "Battle_Connecting"}}) {
    SCOPED_TRACE(card.picture);
    isBattleView = card.battleBefore;
    IscomeFromLS = false;
    isLevelScreenOpn = true;
    openAndSettle(GetParam().role);
    automation_.tap("\"" + std::string(card.picture) + "\"");
    EXPECT_EQ(stack(), std::vector<std::string>{card.next});
    EXPECT_EQ(isBattleView, card.battleAfter);
    EXPECT_TRUE(IscomeFromLS);
    EXPECT_FALSE(isLevelScreenOpn);
    const auto calls = callsSinceMark();
    const std::vector<std::string> leaving{hideIconAdCall(), "interstitialAd()", "bannerAdTop()"};
    // The three calls must come in this order with nothing between them, but other calls may stand
    // before or after, such as those of the screen being opened.
    EXPECT_TRUE(std::search(calls.begin(), calls.end(), leaving.begin(), leaving.end()) !=
                calls.end());
    // Choosing a card does not count its level as started; both counters are still zero.
    EXPECT_EQ(store().getInt("LevelPlay1") + store().getInt("LevelPlay2"), 0);
  }
}

TEST_P(LevelChoiceRoleTest, IgnoresTouchesWhileTheBackgroundEnters) {
  open(GetParam().role);
  runFor(1.0);
  automation_.tap("\"LevelScreenLevel_2.png\"");
  EXPECT_EQ(runningName(), screenName(GetParam().role));
  // Brings the total to 1.3 s. The same tap that was ignored before now works, so it was the guard
  // that stopped it and not a wrong target.
  runFor(0.3);
  automation_.tap("\"LevelScreenLevel_2.png\"");
  EXPECT_EQ(runningName(), "Battle_Connecting");
}

TEST_P(LevelChoiceRoleTest, ShowsTheNewTagOnlyOnLevelsNeverStarted) {
  // Set before opening, because the screen decides on its tags while it is being built and copies
  // the counter into LevelValue.
  store().setInt("LevelPlay2", 1);
  open(GetParam().role);
  EXPECT_EQ(property("\"NewTag_*\" in \"LevelScreenLevel_1.png\"", "visible"), "true");
  EXPECT_EQ(property("\"NewTag_*\" in \"LevelScreenLevel_2.png\"", "visible"), "false");
  EXPECT_EQ(LevelValue[2], 1);
  // Long enough for the tag's animation to reach its second picture.
  runFor(0.17);
  EXPECT_EQ(property("\"NewTag_*\" in \"LevelScreenLevel_1.png\"", "picture"), "NewTag_2.png");
}

TEST_P(LevelChoiceRoleTest, MoreGamesGuardsTheNextTouchForHalfASecond) {
  openAndSettle(GetParam().role);
  automation_.tap("\"New_more-game.png\"");
  EXPECT_EQ(calledSinceMark("moreApps()"), 1);
  ASSERT_EQ(soundsSinceMark().size(), 1u);
  EXPECT_TRUE(isTapSound(soundsSinceMark().front()));
  // This tap falls inside the guard started by the button and is dropped, not kept for later: the
  // screen changes only after a new tap.
  automation_.tap("\"LevelScreenLevel_1.png\"");
  EXPECT_EQ(runningName(), screenName(GetParam().role));
  runFor(0.5);
  automation_.tap("\"LevelScreenLevel_1.png\"");
  EXPECT_EQ(runningName(), "MakeUpDressUp");
}

TEST_P(LevelChoiceRoleTest, ShareSendsTheEventThenSharesEvenWithoutTheEventMethod) {
  for (const bool eventMethod : {true, false}) {
    SCOPED_TRACE(eventMethod);
    // Taking the method away imitates a host without event support. The share must go ahead all
    // the same.
    host().setMethodPresent("firebaseEvent", eventMethod);
    openAndSettle(GetParam().role);
    automation_.tap("\"New_Whatsapp.png\"");
    EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{"bubble pop.mp3"});
    std::vector<std::string> expected{"shareLink()"};
    if (eventMethod) {
      // The event goes to the front because it has to reach the host before the share does.
      expected.insert(expected.begin(), "firebaseEvent(WhatsappClick)");
    }
    EXPECT_EQ(callsSinceMark(), expected);
    EXPECT_EQ(runningName(), screenName(GetParam().role));
  }
}

TEST_P(LevelChoiceRoleTest, AnEarnedRewardLeftRegisteredIsRecordedAndUnregisters) {
  open(GetParam().role);
  auto& screen = running<LevelChoiceScreen>();
  // Creation leaves the listener slot empty, so the screen is registered by hand here.
  Bannerly::setBannerlyRewardListener(&screen);
  host().deliverReward(simhost::RewardEvent::kEarned);
  // A frame is stepped before the checks, after the host has delivered its event.
  director().step();
  EXPECT_TRUE(store().getBool("IsVideoComplated"));
  EXPECT_EQ(bannerlyRewardListener, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roles, LevelChoiceRoleTest, kRoles, kCaseName);

// The screen the app opens on guards its video button like the more-games button; the popup
// treats it as a plain link that is never guarded.
TEST_F(LevelChoiceTest, TheVideoButtonIsGuardedOnlyOnTheUnlockScreen) {
  openAndSettle(Role::kUnlockScreen);
  automation_.tap("\"New_Youtube_Btn.png\"");
  EXPECT_EQ(calledSinceMark("showVideoSponsorAdsMethod()"), 1);
  ASSERT_EQ(soundsSinceMark().size(), 1u);
  EXPECT_TRUE(isTapSound(soundsSinceMark().front()));
  // Comes straight after the video button's tap, so the guard swallows it and the unlock screen
  // stays.
  automation_.tap("\"LevelScreenLevel_1.png\"");
  EXPECT_EQ(runningName(), "UnLockNewLevelScreen");

  // Opening again sets a new mark, so the count below is 1 and not 2.
  openAndSettle(Role::kPlayAreaPopup);
  automation_.tap("\"New_Youtube_Btn.png\"");
  EXPECT_EQ(calledSinceMark("showVideoSponsorAdsMethod()"), 1);
  EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{"chat.mp3"});
  // The same quick second tap goes through here, since the popup's video button starts no guard.
  automation_.tap("\"LevelScreenLevel_1.png\"");
  EXPECT_EQ(runningName(), "MakeUpDressUp");
}

TEST_F(LevelChoiceTest, AMissingSponsorMethodLeavesTheVideoButtonSilentForTheHost) {
  host().setMethodPresent("showVideoSponsorAdsMethod", false);
  openAndSettle(Role::kPlayAreaPopup);
  automation_.tap("\"New_Youtube_Btn.png\"");
  EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{"chat.mp3"});
  // The button still plays its sound, but a missing method means no call is made and the screen
  // stays as it is.
  EXPECT_TRUE(callsSinceMark().empty());
  EXPECT_EQ(runningName(), "PlayArea_NewScreen");
}

TEST_F(LevelChoiceTest, CloseReturnsToTheSamePlayUnderneath) {
  openAndSettle(Role::kPlayAreaPopup);
  automation_.tap("\"New_close.png\"");
  EXPECT_EQ(stack(), std::vector<std::string>{"MakeUpDressUp"});
  // The name on the stack would also match a newly built play; comparing the pointers shows that
  // the old one was uncovered.
  EXPECT_EQ(director().runningScene(), play_);
  EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{"bubble pop.mp3"});
  EXPECT_EQ(callsSinceMark(), (std::vector<std::string>{hideIconAdCall(), "bannerAdTop()"}));
}

TEST_F(LevelChoiceTest, ALoadedIconAdShowsOverItsFrameInTheTopLeft) {
  const float x = 80 * ViewResolutionSize.width / 640;
  const float y = 1040 * ViewResolutionSize.height / 1136;
  mark();
  // Makes the expected call directly and keeps its logged text, so the test need not know how the
  // host writes it down. The ad is 100 by 100 and its y lies 10 above the frame's. Opening the
  // screen sets a new mark, which keeps this call out of the list compared below.
  Bannerly::showIconAd(x, y + 10, 100, 100);
  const std::string iconAd = callsSinceMark().back();
  // The answer has to be set before opening, since the screen asks during creation.
  host().setIconAnswer("YES");
  open(Role::kUnlockScreen);
  EXPECT_NEAR(number("\"Icon_Frame.png\"", "x"), x, 0.01);
  EXPECT_NEAR(number("\"Icon_Frame.png\"", "y"), y, 0.01);
  EXPECT_EQ(callsSinceMark(),
            (std::vector<std::string>{"hideBanner()", hideIconAdCall(), "isIconLoaded()", iconAd}));
}

TEST_F(LevelChoiceTest, TheWobbleRunsEveryFourSecondsOverItsFourCandidates) {
  open(Role::kPlayAreaPopup);
  runFor(3.9);
  // Adds up the running actions of the four candidates. At 3.9 s none has any, and at 4.1 s a
  // total of 1 means that a single candidate was picked by the wobble due at 4 s.
  const auto busy = [this] {
    int running = 0;
    for (const char* picture : {"\"New_more-game.png\"", "\"New_Youtube_Btn.png\"",
                                "\"New_Whatsapp.png\"", "\"Icon_Frame.png\""}) {
      running += std::stoi(property(picture, "actions"));
    }
    return running;
  };
  EXPECT_EQ(busy(), 0);
  runFor(0.2);
  EXPECT_EQ(busy(), 1);
}

}  // namespace
