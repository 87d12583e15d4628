#include "screens/common/RewardVideo.h"

#include <utility>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"

namespace {

constexpr const char* kPaidFlag = keys::IsVideoComplated;
constexpr const char* kPollKey = "CheckVideoComplete";
constexpr float kPollSeconds = 0.5f;

}  // namespace

bool requestRewardVideo(engine::Node& screen, BannerlyRewardListener& listener,
                        std::function<void()> onPaid, PendingPayout pending) {
  if (!LockManage) {
    return false;
  }
  if (pending == PendingPayout::kClear) {
    NativeBridge::SetKeystashBool(kPaidFlag, false);
  }
  IsAdsPlay = true;
  if (++countRewardVideo == 2) {
    countRewardVideo = 0;
  }
  Bannerly::setBannerlyRewardListener(&listener);
  Bannerly::showRewardAds();
  // A poll already running keeps running, on its own timing: there is one poll at most.
  if (screen.isScheduled(kPollKey)) {
    return true;
  }
  screen.schedule(
      kPollKey,
      [&screen, onPaid = std::move(onPaid)](float) {
        if (!NativeBridge::GetKeystashBool(kPaidFlag)) {
          return;
        }
        NativeBridge::SetKeystashBool(kPaidFlag, false);
        // Stopped before paying, so that a payout which asks for another video keeps its poll.
        auto paid = onPaid;
        screen.unschedule(kPollKey);
        paid();
      },
      kPollSeconds);
  return true;
}

void recordRewardEarned() {
  engine::settings().setBool(kPaidFlag, true);
  Bannerly::removeBannerlyRewardListener();
}
