#pragma once

#include <org_stylegame_ads_RewardVideo.h>

#include "platform/engine.h"

// Hears the reward-video events of the ad SDK, always on the main thread. A listener that is
// destroyed while registered leaves the slot empty, so a late event never reaches it.
class BannerlyRewardListener {
 public:
  virtual ~BannerlyRewardListener();
  virtual void onRewardAdLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;
};

// The ad SDK's host-side bridge. An SDK method that cannot be found makes the call do nothing;
// the queries then answer false or 0.
class Bannerly {
 public:
  static bool isIconADLoaded();
  static bool isInterstitalADLoaded();
  static void ShowOverlayAD();
  static void showInterstitialAds();
  // The SDK plays a reward video and later reports through the registered listener.
  static void showRewardAds();
  static void showMoreApps();
  static void showBannerAdsTop();
  static void hideBannerAds();
  // Height of the top banner in device pixels; 0 when there is none.
  static int getBannerHeight();
  static void showRectangleBanner(int position);
  static void hideRectangleBanner();
  // Shows an icon ad centred at (x, y) with size (w, h), in design units.
  static void showIconAd(float x, float y, float w, float h);
  static void hideIconAd();

  // The slot holds one listener, not owned; registering replaces the previous one.
  static void setBannerlyRewardListener(BannerlyRewardListener* listener);
  static void removeBannerlyRewardListener();
};

// Squeezes `node` vertically so that the top banner does not cover it: now, and every second
// until the banner reports a height. `node` keeps the squeeze for its life.
void viewScale(engine::Node* node);

// The ad SDK's reward-video class (product::kAdRewardClassPath) calls its three native
// methods, declared from that class by javac, on a thread of its own. Each hands its work to
// the main thread, where the events are delivered in the order they arrived. A host in C++
// calls them by the same names without the JNI arguments, which they do not use.
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded(nullptr, nullptr);
}
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad(nullptr, nullptr);
}
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward(nullptr, nullptr);
}
