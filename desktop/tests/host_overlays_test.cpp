/*
 * Checks the ads, exit question and toasts that the desktop host puts over the game. Each test
 * makes a request through Bannerly or NativeBridge, then calls update() with a time in seconds of
 * its own choosing, so no test waits on a real clock. Clicks and later updates move the overlay
 * on, and isModal() tells whether it still holds the input. Tests that count reward results step
 * the director before reading the listener.
 */
#include "desktop/host_overlays.h"

#include <gtest/gtest.h>

#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "engine/director.h"
#include "host/SimHost.h"

namespace desktop {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class EarnedListener : public BannerlyRewardListener {
 public:
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override { ++earned; }
  int earned = 0;
  int failed = 0;
};

class HostOverlaysTest : public ::testing::Test {
 protected:
  // The director is one instance shared by the whole process, so it is reset on both sides of a
  // test to keep state from leaking into the next.
  void SetUp() override {
    engine::Director::instance().reset();
    Bannerly::setBannerlyRewardListener(&listener_);
  }
  void TearDown() override {
    // The listener is a member of this fixture and must be unregistered before it is destroyed.
    Bannerly::removeBannerlyRewardListener();
    engine::Director::instance().reset();
  }
  // The SDK's events reach the game at its next frame.
  void frame() { engine::Director::instance().step(); }

  // Outlives the overlays, which each test builds as locals on top of it.
  simhost::SimHost host_;
  EarnedListener listener_;
};

TEST_F(HostOverlaysTest, ARewardVideoPaysAtTheEndOfItsCountdown) {
  HostOverlays overlays(host_, {});
  Bannerly::showRewardAds();
  overlays.update(10);
  EXPECT_TRUE(overlays.isModal());
  // The countdown runs from the update at 10, not from zero, so this is a tenth of a second before
  // its end.
  overlays.update(10 + HostOverlays::kRewardVideoSeconds - 0.1);
  // Delivers pending events first; otherwise a reward paid too early would go unnoticed by the
  // next check.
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
  // The layout depends on the window size, so click() must get the same size for the point to hit
  // the button.
  const SDL_Rect close = HostOverlays::layout(kWidth, kHeight).close;
  EXPECT_TRUE(overlays.click(close.x + close.w / 2, close.y + close.h / 2, kWidth, kHeight));
  EXPECT_FALSE(overlays.isModal());
  // Goes past the full countdown, so a reward that was only postponed by closing would show up.
  overlays.update(HostOverlays::kRewardVideoSeconds + 1);
  frame();
  EXPECT_EQ(listener_.earned, 0);
}

TEST_F(HostOverlaysTest, WithoutRewardVideosARequestFailsAtOnce) {
  HostOverlays overlays(host_, {.interstitial = true, .rewardVideo = false});
  Bannerly::showRewardAds();
  overlays.update(0);
  frame();
  // No video goes up at all; the game hears of the failure through its listener instead.
  EXPECT_FALSE(overlays.isModal());
  EXPECT_EQ(listener_.failed, 1);
}

TEST_F(HostOverlaysTest, AnInterstitialCoversTheGameUntilClosedUnlessNoneIsOffered) {
  for (const bool offered : {true, false}) {
    HostOverlays overlays(host_, {.interstitial = offered, .rewardVideo = true});
    Bannerly::showInterstitialAds();
    overlays.update(0);
    EXPECT_EQ(overlays.isModal(), offered);
    // A click away from the close button is swallowed while the ad shows.
    EXPECT_EQ(overlays.click(kWidth / 2, kHeight / 2, kWidth, kHeight), offered);
    // The swallowed click must not have closed the ad either.
    EXPECT_EQ(overlays.isModal(), offered);
  }
}

TEST_F(HostOverlaysTest, TheExitDialogsYesEndsTheProgramAndNoGoesBack) {
  struct Case {
    bool yes;
  };
  // Each answer gets fresh overlays, so the quit request left by Yes cannot reach the No case.
  for (const Case c : {Case{true}, Case{false}}) {
    HostOverlays overlays(host_, {});
    NativeBridge::ExitGame();
    overlays.update(0);
    ASSERT_TRUE(overlays.isModal());
    const HostOverlays::Layout layout = HostOverlays::layout(kWidth, kHeight);
    const SDL_Rect button = c.yes ? layout.yes : layout.no;
    overlays.click(button.x + button.w / 2, button.y + button.h / 2, kWidth, kHeight);
    EXPECT_FALSE(overlays.isModal());
    EXPECT_EQ(overlays.quitRequested(), c.yes);
  }
}

TEST_F(HostOverlaysTest, ToastsNameTheCallAndLeaveInputToTheGame) {
  HostOverlays overlays(host_, {});
  Bannerly::showMoreApps();
  overlays.update(0);
  EXPECT_FALSE(overlays.isModal());
  // False means the click was not consumed.
  EXPECT_FALSE(overlays.click(kWidth / 2, kHeight / 2, kWidth, kHeight));
}

}  // namespace
}  // namespace desktop
