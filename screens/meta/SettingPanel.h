#pragma once

#include "bridge/Bannerly.h"
#include "platform/engine.h"

// The level screen's reward-video layer: asks for the more-coins video, hears the SDK as the
// reward listener, polls for the payment and grants it on the level screen. Draws nothing.
class SettingPanel : public engine::Layer, public BannerlyRewardListener {
 public:
  bool init();

  void callRewardVideo();
  void HideItemParent();

  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  // A payment still waiting when the level screen goes away is dropped.
  void onExit() override;
};
