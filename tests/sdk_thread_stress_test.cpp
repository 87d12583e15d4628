// The ad SDK calls its reward entry points from a thread of its own whenever it likes, while the
// game runs its frames. Nothing may be lost, doubled or raced on the way to the main thread.
#include <atomic>
#include <thread>

#include "bridge/Bannerly.h"
#include "game_fixture.h"
#include "platform/natives.h"

namespace {

// Counts what reaches the one registered listener; called on the main thread only.
class CountingListener : public BannerlyRewardListener {
 public:
  void onRewardAdLoaded() override { ++loaded; }
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override {
    ++earned;
    // A paying listener writes the flag its screen polls, as the game's listeners do.
    store().setBool("IsVideoComplated", true);
  }
  static engine::SettingsStore& store() { return engine::settings(); }
  int loaded = 0;
  int failed = 0;
  int earned = 0;
};

class SdkThreadStress : public GameTest {};

TEST_F(SdkThreadStress, FreeRunningCallbacksAllReachTheListenerOnTheMainThread) {
  constexpr int kRounds = 3000;
  launch();
  CountingListener listener;
  Bannerly::setBannerlyRewardListener(&listener);
  std::atomic<bool> done = false;
  std::thread sdk([&] {
    for (int i = 0; i < kRounds; ++i) {
      Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded();
      Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward();
      Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad();
    }
    done = true;
  });
  auto& director = engine::Director::instance();
  while (!done) {
    director.step();
  }
  sdk.join();
  director.step();  // what came after the last frame

  EXPECT_EQ(listener.loaded, kRounds);
  EXPECT_EQ(listener.earned, kRounds);
  EXPECT_EQ(listener.failed, kRounds);
  EXPECT_TRUE(LockManage);
  EXPECT_TRUE(store().getBool("IsVideoComplated"));
  Bannerly::removeBannerlyRewardListener();
}

}  // namespace
