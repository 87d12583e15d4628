/*
 * Drives the game's bridge classes against a live SimHost and compares the log of calls, the
 * answers and the analytics events with what is expected. Most tests share a fixture that gives
 * each one a new host and a reset game state. The lifetime test builds its own hosts, because it
 * checks what is left after one is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "bridge/AdSponsor.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/host_calls.h"
#include "host/SimHost.h"
#include "platform/ProductSettings.h"
#include "platform/analytics.h"
#include "platform/host.h"

namespace {

// The host is a member, so it is built, and its methods registered, before the constructor body
// resets the director and the game state.
class SimHostTest : public ::testing::Test {
 protected:
  SimHostTest() {
    engine::Director::instance().reset();
    resetGameState();
  }

  simhost::SimHost host;
};

// The bridge's names often differ from the host's: ExitGame arrives as AlertDialougeBox(0). A
// method missing from the registry would leave no line in the log, so comparing the whole list
// catches a wrong name, signature, argument or order.
TEST_F(SimHostTest, TheGameFindsEveryMethodItCalls) {
  NativeBridge::ExitGame();
  NativeBridge::openShareGameLink("https://store.example/game");
  AdSponsor::RateGame();
  AdSponsor::shareGame();
  AdSponsor::AppOpenMethod();
  AdSponsor::setFirebaseEvent("WhatsappClick");
  AdSponsor::showVideoSponsorAds();
  // Called directly by name rather than through one of the bridge classes.
  platform::callHostIntMethod(AppActivityPath1, "isOpenFromList");
  Bannerly::isIconADLoaded();
  Bannerly::isInterstitalADLoaded();
  Bannerly::ShowOverlayAD();
  Bannerly::showInterstitialAds();
  Bannerly::showRewardAds();
  Bannerly::showMoreApps();
  Bannerly::showBannerAdsTop();
  Bannerly::hideBannerAds();
  Bannerly::getBannerHeight();
  Bannerly::showRectangleBanner(1);
  Bannerly::hideRectangleBanner();
  Bannerly::hideIconAd();

  const std::vector<std::string> expected = {
      "AlertDialougeBox(0)",
      "ShareGameLink(https://store.example/game)",
      "Review_Popup()",
      "shareLink()",
      "AppOpenMethod()",
      "firebaseEvent(WhatsappClick)",
      "showVideoSponsorAdsMethod()",
      "isOpenFromList()",
      "isIconLoaded()",
      "isLoadinterstitialAd()",
      "ShowAlertAD()",
      "interstitialAd()",
      "RewardVideoAD()",
      "moreApps()",
      "bannerAdTop()",
      "hideBanner()",
      "bannerHeight()",
      "showRectangleBanner(1)",
      "rectangleBannerHide()",
      "showIconAd(0,1136,0,0)",  // no view: the window is the design, top measured downwards
  };
  EXPECT_EQ(host.calls(), expected);
}

TEST_F(SimHostTest, AnswersComeFromItsSettings) {
  const auto text = [](const char* name) {
    return platform::callHostTextMethod(product::kAdBridgeClassPath, name);
  };
  // The call returns an optional, so comparing with 0 also proves the method was found; a missing
  // one would give an empty optional, which is not equal to 0.
  EXPECT_EQ(platform::callHostIntMethod(product::kHostActivityClassPath, "isOpenFromList"), 0);
  EXPECT_EQ(text("isLoadinterstitialAd"), "");
  EXPECT_EQ(text("isIconLoaded"), "");
  EXPECT_EQ(text("bannerHeight"), "0");

  // The second round uses the same host without registering anything by hand, showing that
  // handlers read the settings at call time. Texts must come back unaltered, "50px" included.
  host.setOpenMode(3);
  host.setInterstitialAnswer("YES");
  host.setIconAnswer("yes");
  host.setBannerHeightAnswer("50px");
  EXPECT_EQ(platform::callHostIntMethod(product::kHostActivityClassPath, "isOpenFromList"), 3);
  EXPECT_EQ(text("isLoadinterstitialAd"), "YES");
  EXPECT_EQ(text("isIconLoaded"), "yes");
  EXPECT_EQ(text("bannerHeight"), "50px");
}

// Takes a method out of the registry and puts it back, checking both what the game gets and what
// is logged.
TEST_F(SimHostTest, AMissingMethodCannotBeFoundUntilItIsPresentAgain) {
  const engine::HostMethodId banner{product::kAdBridgeClassPath, "bannerHeight",
                                    "()Ljava/lang/String;"};
  host.setBannerHeightAnswer("90");
  ASSERT_TRUE(host.setMethodPresent("bannerHeight", false));
  EXPECT_FALSE(engine::hostCalls().exists(banner));
  // With the method gone the text call gives an empty string, which the bridge turns into 0,
  // although the answer was set to "90". Nothing is logged either, since the handler that records
  // never ran.
  EXPECT_EQ(Bannerly::getBannerHeight(), 0);
  EXPECT_TRUE(host.calls().empty());

  ASSERT_TRUE(host.setMethodPresent("bannerHeight", true));
  EXPECT_EQ(Bannerly::getBannerHeight(), 90);

  // No setMethodPresent(..., true) follows: setOpenMode alone has to bring the method back.
  host.setMethodPresent("isOpenFromList", false);
  host.setOpenMode(2);
  EXPECT_EQ(platform::callHostIntMethod(AppActivityPath1, "isOpenFromList"), 2);

  // False because the table has no such name, not because of the `false` passed in.
  EXPECT_FALSE(host.setMethodPresent("noSuchMethod", false));
  EXPECT_FALSE(simhost::SimHost::knowsMethod("noSuchMethod"));
}

TEST_F(SimHostTest, OpenedUrlsTakeTheirPlaceAmongTheCalls) {
  engine::openUrl("https://first.example");
  Bannerly::hideBannerAds();
  engine::openUrl("https://second.example");
  Bannerly::showMoreApps();
  const std::vector<std::string> expected = {"openURL(https://first.example)", "hideBanner()",
                                             "openURL(https://second.example)", "moreApps()"};
  EXPECT_EQ(host.calls(), expected);
}

// Makes several times more calls than the log keeps, then checks that the totals cover all of them
// while the list holds only the last kWindow.
TEST_F(SimHostTest, AnyNumberOfCallsIsCountedExactlyAndOnlyTheLatestAreKept) {
  // The expected counts below divide this by 2 and by 64, so it has to be a multiple of 64 for
  // them to be exact. With 192 rounds, URLs would open at i = 0, 64 and 128, which is 192 / 64 =
  // 3.
  constexpr std::uint64_t kRounds = 3 * simhost::CallLog::kWindow;
  const simhost::CallLog& log = host.callLog();
  // The log's position before the test's own calls; later positions are measured from it.
  const std::uint64_t mark = log.since(0).next;
  for (std::uint64_t i = 0; i < kRounds; ++i) {
    Bannerly::hideBannerAds();
    Bannerly::showRectangleBanner(static_cast<int>(i % 2));
    if (i % 64 == 0) {
      engine::openUrl("https://store.example");
    }
  }
  Bannerly::showMoreApps();

  const simhost::CallCounts counts = log.counts();
  // A count can be asked for by bare method name or by the full text with its arguments. Only odd
  // rounds pass 1, hence half of them for showRectangleBanner(1).
  EXPECT_EQ(counts.of("hideBanner"), kRounds);
  EXPECT_EQ(counts.of("hideBanner()"), kRounds);
  EXPECT_EQ(counts.of("showRectangleBanner"), kRounds);
  EXPECT_EQ(counts.of("showRectangleBanner(1)"), kRounds / 2);
  EXPECT_EQ(counts.of("openURL(https://store.example)"), kRounds / 64);
  EXPECT_EQ(counts.of("moreApps"), 1u);
  EXPECT_EQ(counts.of("hide"), 0u) << "a method's name is matched whole";

  // Two calls a round, one URL every 64 rounds and the closing moreApps.
  const std::uint64_t made = 2 * kRounds + kRounds / 64 + 1;
  const simhost::CallLog::Recent recent = log.since(mark);
  EXPECT_EQ(recent.next, mark + made);
  ASSERT_EQ(recent.calls.size(), simhost::CallLog::kWindow) << "the window stays bounded";
  // Reading from the mark asks for every call made since, so those that no longer fit in the
  // window are reported as dropped.
  EXPECT_EQ(recent.dropped, made - simhost::CallLog::kWindow);
  EXPECT_EQ(recent.calls.back(), "moreApps()");
  // The last round has an odd index, so it passed 1, and it is not a multiple of 64, so no URL
  // stands between it and moreApps.
  EXPECT_EQ(recent.calls[recent.calls.size() - 2], "showRectangleBanner(1)");
  EXPECT_EQ(host.calls(), recent.calls);
  // Starting two before the end stays inside the window: both calls are returned and none is
  // dropped. Starting at `next` itself returns nothing.
  const simhost::CallLog::Recent latest = log.since(recent.next - 2);
  EXPECT_EQ(latest.dropped, 0u);
  EXPECT_EQ(latest.calls, (std::vector<std::string>{"showRectangleBanner(1)", "moreApps()"}));
  EXPECT_TRUE(log.since(recent.next).calls.empty());
}

// The first expected event is built from the product setting while the call passes the game's
// global, so the test also holds the two paths equal.
TEST_F(SimHostTest, RecordsWhatTheGameReportsToAnalytics) {
  platform::analytics().createApp(AppActivityPath1);
  platform::analytics().initialise();
  platform::analytics().setCurrentScreen("Mainscreen", "Mainscreen");
  EXPECT_EQ(host.analytics().screenName(), "Mainscreen");
  const std::vector<std::string> expected = {
      "createApp(" + std::string(product::kHostActivityClassPath) + ")", "initialise()",
      "setCurrentScreen(Mainscreen,Mainscreen)"};
  EXPECT_EQ(host.analytics().events(), expected);
}

TEST_F(SimHostTest, RewardEventsComeFromAnotherThreadAndActAtTheNextFrame) {
  host.deliverReward(simhost::RewardEvent::kLoaded);
  // The entry point has already returned on its own thread, yet the flag is unchanged; it flips
  // only when the director runs a frame.
  EXPECT_FALSE(LockManage);
  engine::Director::instance().step();
  EXPECT_TRUE(LockManage);
}

// Uses plain TEST because a fixture's host would keep the methods registered throughout. The inner
// scope ends the first host's life at a known point.
TEST(SimHostLifetime, LeavesNothingBehind) {
  const engine::HostMethodId openMode{product::kHostActivityClassPath, "isOpenFromList", "()I"};
  {
    simhost::SimHost host;
    EXPECT_TRUE(engine::hostCalls().exists(openMode));
    engine::openUrl("https://example.org");
    EXPECT_EQ(host.calls().size(), 1u);
  }
  EXPECT_FALSE(engine::hostCalls().exists(openMode));
  // Reported while no SimHost exists, so the next host must start with an empty screen name and an
  // empty log.
  platform::analytics().setCurrentScreen("LevelScreen", "LevelScreen");
  simhost::SimHost next;
  EXPECT_TRUE(next.calls().empty());
  EXPECT_EQ(next.analytics().screenName(), "");
}

}  // namespace
