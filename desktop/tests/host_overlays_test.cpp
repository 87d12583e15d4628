/*
 * Exercises the ads, dialogs and toasts shown over the game, with time passed in as plain seconds
 * so that no test waits. A test asks for something through Bannerly or NativeBridge, calls
 * update() to let the overlays take it up, then closes it by click, back key, dismiss() or a later
 * update(). What the game hears is counted by a listener, and arrives only once frame() has
 * stepped the director.
 */
#include "desktop/host_overlays.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "engine/director.h"
#include "host/SimHost.h"

namespace desktop {
namespace {

// The device's screen letterboxed in a wider window: bars of 100 pixels left and right.
constexpr SDL_Rect kScreen{100, 0, 540, 960};
// The centre of the device's screen in window pixels: 100 + 540 / 2 = 370 across and 0 + 960 / 2 =
// 480 down.
constexpr int kMidX = kScreen.x + kScreen.w / 2;
constexpr int kMidY = kScreen.y + kScreen.h / 2;

// Counts the two outcomes the tests tell apart, a paid reward and a failed request; a loaded ad is
// ignored.
class EarnedListener : public BannerlyRewardListener {
 public:
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override { ++earned; }
  int earned = 0;
  int failed = 0;
};

// The director and the registered listener outlive a single test, so both are put back around each
// one. The listener is registered by address and has to be removed in TearDown(), before the
// fixture that holds it is destroyed. Each test gets a new fixture, so the counts start at zero.
class HostOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    Bannerly::setBannerlyRewardListener(&listener_);
  }
  void TearDown() override {
    Bannerly::removeBannerlyRewardListener();
    engine::Director::instance().reset();
  }
  // The SDK's events reach the game at its next frame.
  void frame() { engine::Director::instance().step(); }

  simhost::SimHost host_;
  EarnedListener listener_;
};

TEST_F(HostOverlaysTest, ARewardVideoPaysAtTheEndOfItsCountdown) {
  HostOverlays overlays(host_, {});
  Bannerly::showRewardAds();
  // Starting at 10 rather than 0 shows that the countdown runs from when the video appears, not
  // from time zero.
  overlays.update(10);
  EXPECT_TRUE(overlays.isModal());
  overlays.update(10 + HostOverlays::kRewardVideoSeconds - 0.1);
  // Without this step a reward paid too early would still be undelivered, and the zero below would
  // prove nothing.
  frame();
  EXPECT_EQ(listener_.earned, 0);
  overlays.update(10 + HostOverlays::kRewardVideoSeconds);
  frame();
  EXPECT_EQ(listener_.earned, 1);
  EXPECT_FALSE(overlays.isModal());
}

TEST_F(HostOverlaysTest, AVideoClosedEarlyPaysNothing) {
  HostOverlays overlays(host_, {});
  Bannerly::showRewardAds();
  overlays.update(0);
  // The layout is computed from the same screen rectangle that click() receives, so the centre of
  // the button is a sure hit.
  const SDL_Rect close = HostOverlays::layout(kScreen).close;
  EXPECT_TRUE(overlays.click(close.x + close.w / 2, close.y + close.h / 2, kScreen));
  EXPECT_FALSE(overlays.isModal());
  // Moves past the end of the countdown, to show that a closed video does not go on to pay.
  overlays.update(HostOverlays::kRewardVideoSeconds + 1);
  frame();
  EXPECT_EQ(listener_.earned, 0);
}

TEST_F(HostOverlaysTest, WithoutRewardVideosARequestFailsAtOnce) {
  HostOverlays overlays(host_, {.interstitial = true, .rewardVideo = false});
  Bannerly::showRewardAds();
  overlays.update(0);
  frame();
  EXPECT_FALSE(overlays.isModal());
  EXPECT_EQ(listener_.failed, 1);
}

// When none is offered, the same click returns false and is left to the game.
TEST_F(HostOverlaysTest, AnInterstitialCoversTheGameUntilClosedUnlessNoneIsOffered) {
  for (const bool offered : {true, false}) {
    HostOverlays overlays(host_, {.interstitial = offered, .rewardVideo = true});
    Bannerly::showInterstitialAds();
    overlays.update(0);
    EXPECT_EQ(overlays.isModal(), offered);
    // A click away from the close button is swallowed while the ad shows.
    EXPECT_EQ(overlays.click(kMidX, kMidY, kScreen), offered);
    EXPECT_EQ(overlays.isModal(), offered);
  }
}

TEST_F(HostOverlaysTest, TheExitDialogsYesEndsTheProgramAndNoGoesBack) {
  struct Case {
    bool yes;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    // New overlays for each answer, so a quit requested by Yes cannot carry over into the No case.
    HostOverlays overlays(host_, {});
    NativeBridge::ExitGame();
    overlays.update(0);
    ASSERT_TRUE(overlays.isModal());
    const HostOverlays::Layout layout = HostOverlays::layout(kScreen);
    const SDL_Rect button = c.yes ? layout.yes : layout.no;
    overlays.click(button.x + button.w / 2, button.y + button.h / 2, kScreen);
    EXPECT_FALSE(overlays.isModal());
    EXPECT_EQ(overlays.quitRequested(), c.yes);
  }
}

TEST_F(HostOverlaysTest, ToastsNameTheCallAndLeaveInputToTheGame) {
  HostOverlays overlays(host_, {});
  Bannerly::showMoreApps();
  overlays.update(0);
  EXPECT_FALSE(overlays.isModal());
  EXPECT_FALSE(overlays.click(kMidX, kMidY, kScreen));
}

// Separates two states: the exit dialog is modal, so it takes input, yet it does not count as
// covering the game.
TEST_F(HostOverlaysTest, FullScreenAdsCoverTheGameUntilClosedAndTheExitDialogDoesNot) {
  struct Case {
    const char* what;
    void (*ask)();
    bool covers;
  };
  for (const Case c : {Case{"interstitial", [] { Bannerly::showInterstitialAds(); }, true},
                       Case{"overlay ad", [] { Bannerly::ShowOverlayAD(); }, true},
                       Case{"reward video", [] { Bannerly::showRewardAds(); }, true},
                       Case{"exit dialog", [] { NativeBridge::ExitGame(); }, false}}) {
    HostOverlays overlays(host_, {});
    std::vector<bool> heard;
    // Keeps the whole sequence of reports, not just the last, so a repeated or missing one shows
    // up. A covering ad must give true then false, the exit dialog nothing.
    overlays.setCoverListener([&](bool covering) { heard.push_back(covering); });
    c.ask();
    overlays.update(0);
    ASSERT_TRUE(overlays.isModal()) << c.what;
    EXPECT_EQ(overlays.isCovering(), c.covers) << c.what;
    // The back key closes it as its No or Close button, and is not the game's.
    EXPECT_TRUE(overlays.back()) << c.what;
    EXPECT_FALSE(overlays.isModal()) << c.what;
    EXPECT_FALSE(overlays.quitRequested()) << c.what;
    const std::vector<bool> expected =
        c.covers ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(heard, expected) << c.what;
    EXPECT_FALSE(overlays.back()) << c.what << ": nothing left for the back key to close";
    // Delivers what this case left for the game before the next one starts, so a wrongly paid
    // reward is counted in the check after the loop.
    frame();
  }
  EXPECT_EQ(listener_.earned, 0);
}

TEST_F(HostOverlaysTest, UnderAScriptAVideoNeverPaysAndWhatShowsClosesAfterABeat) {
  HostOverlays overlays(host_, {}, Answering::kScript);
  bool covered = false;
  // Holds the latest report; it starts false, so the first check needs a real call.
  overlays.setCoverListener([&](bool covering) { covered = covering; });
  Bannerly::showRewardAds();
  overlays.update(0);
  EXPECT_TRUE(covered);
  overlays.update(HostOverlays::kScriptBeatSeconds - 0.01);
  EXPECT_TRUE(covered);
  // Late enough for both the beat and the full countdown to have passed, so the missing reward is
  // not just a matter of time.
  overlays.update(HostOverlays::kScriptBeatSeconds + HostOverlays::kRewardVideoSeconds);
  EXPECT_FALSE(covered);
  frame();
  EXPECT_EQ(listener_.earned, 0);

  // The exit dialog holds nothing up: it waits for the script's next touch.
  NativeBridge::ExitGame();
  overlays.update(100);
  // A hundred seconds later the dialog is still up, though an ad would have closed by itself after
  // the beat.
  overlays.update(200);
  EXPECT_TRUE(overlays.isModal());
  overlays.dismiss();
  EXPECT_FALSE(overlays.isModal());
  EXPECT_FALSE(overlays.quitRequested());
}

// The address is shown for openURL but left out of the share text.
TEST(HostOverlaysText, ToastsSayInWordsWhatWasAsked) {
  // Only the first entry spells out std::pair; it fixes the element type that the braced entries
  // after it are converted to.
  for (const auto& [call, text] :
       {std::pair{"shareLink()", "Share"},
        {"ShareGameLink(https://example.test/app)", "Share"},
        {"Review_Popup()", "Rate the game"},
        {"moreApps()", "More games"},
        {"showVideoSponsorAdsMethod()", "Sponsor video"},
        {"openURL(https://example.test/x)", "Open https://example.test/x"},
        {"interstitialAd()", ""},
        {"bannerAdTop()", ""}}) {
    EXPECT_EQ(HostOverlays::toastText(call), text) << call;
  }
}

// Part seconds round up, so 4.2 reads as 5 and 0.5 as 1, in the singular. A time already past the
// end, such as -1, reads as 0 rather than a negative number.
TEST(HostOverlaysText, TheRewardVideoSaysWhatIsLeftAndThatClosingForfeitsTheReward) {
  EXPECT_NE(HostOverlays::rewardVideoText(4.2).find("5 seconds left"), std::string::npos);
  EXPECT_NE(HostOverlays::rewardVideoText(0.5).find("1 second left"), std::string::npos);
  EXPECT_NE(HostOverlays::rewardVideoText(-1).find("0 seconds left"), std::string::npos);
  EXPECT_NE(HostOverlays::rewardVideoText(3).find("no reward"), std::string::npos);
}

}  // namespace
}  // namespace desktop
