#pragma once

// The game's native methods, the calls the host side makes into the game. javac declares them
// from the host's classes, so a native whose name does not match its Java declaration fails the
// build. The game defines them; a host in C++ calls them through the forms below, without the
// JNI arguments, which they do not use.
#include <org_stylegame_ads_RewardVideo.h>
#include <org_stylegame_app_AppActivity.h>

// The host activity (product::kHostActivityClassPath) mutes and unmutes the game. The host may
// call them on any thread; the work is handed to the main thread and runs at the next frame.
inline void Java_org_stylegame_app_AppActivity_soundOn() {
  Java_org_stylegame_app_AppActivity_soundOn(nullptr, nullptr);
}
inline void Java_org_stylegame_app_AppActivity_soundOff() {
  Java_org_stylegame_app_AppActivity_soundOff(nullptr, nullptr);
}

// The ad SDK's reward-video class (product::kAdRewardClassPath) reports on a thread of its own.
// Each hands its work to the main thread, where the events are delivered in the order they
// arrived.
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded(nullptr, nullptr);
}
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad(nullptr, nullptr);
}
inline void Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward() {
  Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward(nullptr, nullptr);
}
