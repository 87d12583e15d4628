#pragma once

#include <functional>

#include "platform/engine.h"

class BannerlyRewardListener;

// The screen's side of the reward-video hand-over: the SDK's callback only raises the stored
// flag "IsVideoComplated"; the screen's own poll finds it on the main thread and pays there.

enum class PendingPayout {
  kKeep,   // a flag already raised stays raised and is paid by the new poll
  kClear,  // the flag is cleared (and flushed) before the video is asked for
};

// Asks the ad SDK for a reward video for `screen`, registered as the one reward listener.
// Does nothing and answers false while no video has been reported loaded (`LockManage`).
// Otherwise sets `IsAdsPlay`, counts the request in `countRewardVideo` (modulo 2), shows the
// video and polls the flag every 0.5 s as `screen`'s timer "CheckVideoComplete"; a poll that
// already runs goes on as it was, with its own `onPaid`. When the poll finds the flag raised it
// clears it (flushed), stops itself and calls `onPaid`.
bool requestRewardVideo(engine::Node& screen, BannerlyRewardListener& listener,
                        std::function<void()> onPaid, PendingPayout pending = PendingPayout::kKeep);

// What every listener's onUserEarnedReward does: raises "IsVideoComplated" (not flushed) and
// empties the listener slot.
void recordRewardEarned();
