#include <gtest/gtest.h>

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

class SimHostTest : public ::testing::Test {
 protected:
  SimHostTest() {
    engine::Director::instance().reset();
    resetGameState();
  }

  simhost::SimHost host;
};

TEST_F(SimHostTest, TheGameFindsEveryMethodItCalls) {
  NativeBridge::ExitGame();
  NativeBridge::openShareGameLink("https://store.example/game");
  AdSponsor::RateGame();
  AdSponsor::shareGame();
  AdSponsor::AppOpenMethod();
  AdSponsor::setFirebaseEvent("WhatsappClick");
  AdSponsor::showVideoSponsorAds();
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
  EXPECT_EQ(platform::callHostIntMethod(product::kHostActivityClassPath, "isOpenFromList"), 0);
  EXPECT_EQ(text("isLoadinterstitialAd"), "");
  EXPECT_EQ(text("isIconLoaded"), "");
  EXPECT_EQ(text("bannerHeight"), "0");

  host.setOpenMode(3);
  host.setInterstitialAnswer("YES");
  host.setIconAnswer("yes");
  host.setBannerHeightAnswer("50px");
  EXPECT_EQ(platform::callHostIntMethod(product::kHostActivityClassPath, "isOpenFromList"), 3);
  EXPECT_EQ(text("isLoadinterstitialAd"), "YES");
  EXPECT_EQ(text("isIconLoaded"), "yes");
  EXPECT_EQ(text("bannerHeight"), "50px");
}

TEST_F(SimHostTest, AMissingMethodCannotBeFoundUntilItIsPresentAgain) {
  const engine::HostMethodId banner{product::kAdBridgeClassPath, "bannerHeight",
                                    "()Ljava/lang/String;"};
  host.setBannerHeightAnswer("90");
  ASSERT_TRUE(host.setMethodPresent("bannerHeight", false));
  EXPECT_FALSE(engine::hostCalls().exists(banner));
  EXPECT_EQ(Bannerly::getBannerHeight(), 0);
  EXPECT_TRUE(host.calls().empty());

  ASSERT_TRUE(host.setMethodPresent("bannerHeight", true));
  EXPECT_EQ(Bannerly::getBannerHeight(), 90);

  host.setMethodPresent("isOpenFromList", false);
  host.setOpenMode(2);
  EXPECT_EQ(platform::callHostIntMethod(AppActivityPath1, "isOpenFromList"), 2);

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
  EXPECT_FALSE(LockManage);
  engine::Director::instance().step();
  EXPECT_TRUE(LockManage);
}

TEST(SimHostLifetime, LeavesNothingBehind) {
  const engine::HostMethodId openMode{product::kHostActivityClassPath, "isOpenFromList", "()I"};
  {
    simhost::SimHost host;
    EXPECT_TRUE(engine::hostCalls().exists(openMode));
    engine::openUrl("https://example.org");
    EXPECT_EQ(host.calls().size(), 1u);
  }
  EXPECT_FALSE(engine::hostCalls().exists(openMode));
  platform::analytics().setCurrentScreen("LevelScreen", "LevelScreen");
  simhost::SimHost next;
  EXPECT_TRUE(next.calls().empty());
  EXPECT_EQ(next.analytics().screenName(), "");
}

}  // namespace
