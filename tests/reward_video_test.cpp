/*
 * Follows a reward video from request to payout on one small screen. While LockManage is set, a
 * request makes the screen the listener, calls the host and starts a poll on the screen. The
 * host's callback reaches onUserEarnedReward(), which records the payment in the store; the poll
 * finds it there, pays, and drops both itself and the listener. Time moves only through runFor(),
 * so the checks can fall between two polls.
 */
#include <gtest/gtest.h>

#include "bridge/Bannerly.h"
#include "game_fixture.h"
#include "platform/ProductSettings.h"
#include "platform/natives.h"
#include "screens/common/RewardVideo.h"

// The screen's side of a reward video: asked for only while one is loaded, one poll however
// often it is asked for, one payout per payment, found on the main thread.
namespace {

struct PayingScreen : engine::Layer, BannerlyRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override { recordRewardEarned(); }
  bool request(PendingPayout pending = PendingPayout::kKeep) {
    // The screen hands itself over twice: as the node that carries the poll and as the listener
    // for the host's callbacks.
    return requestRewardVideo(
        *this, *this, [this] { ++paid; }, pending);
  }
  int paid = 0;
};

class RewardVideoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    offerHostMethod(product::kAdBridgeClassPath, "RewardVideoAD", "()V");
    auto scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director::instance().runWithScene(scene);
  }
  static void earn() { Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward(); }
  std::shared_ptr<PayingScreen> screen = std::make_shared<PayingScreen>();
};

TEST_F(RewardVideoTest, NothingHappensWhileNoVideoIsLoaded) {
  store().setBool("IsVideoComplated", true);
  // kClear is passed, yet the stored payment survives: a refused request leaves the store as it
  // was.
  EXPECT_FALSE(screen->request(PendingPayout::kClear));
  EXPECT_EQ(countRewardVideo, 0);
  EXPECT_FALSE(IsAdsPlay);
  EXPECT_TRUE(store().getBool("IsVideoComplated"));
  EXPECT_FALSE(screen->isScheduled("CheckVideoComplete"));
  EXPECT_TRUE(hostCallsMade().empty());
}

TEST_F(RewardVideoTest, RequestsCountModuloTwoAndShowTheVideoEachTime) {
  LockManage = true;
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(screen->request());
    counts.push_back(countRewardVideo);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(IsAdsPlay);
  EXPECT_EQ(bannerlyRewardListener, screen.get());
  // The count merely alternates between 1 and 0; the video is shown on both values.
  EXPECT_EQ(hostCallsMade().size(), 3u);
}

TEST_F(RewardVideoTest, APaymentIsPaidOnceByThePollWhichThenStops) {
  LockManage = true;
  screen->request();
  earn();
  runFor(0.4);
  EXPECT_EQ(screen->paid, 0) << "the poll runs every 0.5 s";
  runFor(0.2);
  EXPECT_EQ(screen->paid, 1);
  EXPECT_FALSE(store().getBool("IsVideoComplated"));
  EXPECT_FALSE(screen->isScheduled("CheckVideoComplete"));
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  earn();  // no listener now: nothing is recorded
  runFor(1);
  EXPECT_EQ(screen->paid, 1);
}

TEST_F(RewardVideoTest, AskingAgainKeepsTheRunningPollAndItsTiming) {
  LockManage = true;
  screen->request();
  runFor(0.3);
  screen->request();
  earn();
  runFor(0.25);
  EXPECT_EQ(screen->paid, 1) << "paid at 0.5 s from the first request, not 0.8 s";
}

TEST_F(RewardVideoTest, ClearingDropsAPaymentRaisedBeforeTheRequest) {
  LockManage = true;
  store().setBool("IsVideoComplated", true);
  screen->request(PendingPayout::kClear);
  runFor(1);
  EXPECT_EQ(screen->paid, 0);

  // The same flag under kKeep counts, although it was raised before the request, and the next poll
  // pays it.
  store().setBool("IsVideoComplated", true);
  screen->request(PendingPayout::kKeep);
  runFor(0.6);
  EXPECT_EQ(screen->paid, 1);
}

}  // namespace
