#pragma once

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
