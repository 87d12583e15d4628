#include "screens/meta/SettingPanel.h"

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "bridge/NativeBridge.h"
#include "screens/common/RewardVideo.h"
#include "screens/meta/LevelScreen.h"

namespace {

constexpr int kVideoCoins = 100;

}  // namespace

bool SettingPanel::init() {
  Bannerly::removeBannerlyRewardListener();
  return true;
}

void SettingPanel::callRewardVideo() {
  requestRewardVideo(
      *this, *this,
      [this] {
        isVideoVisible = false;
        HideItemParent();
      },
      PendingPayout::kClear);
}

void SettingPanel::onUserEarnedReward() {
  recordRewardEarned();
}

// Only a level screen that is still the running screen is paid; a payment found after a level
// was chosen is dropped, its flag already cleared by the poll.
void SettingPanel::HideItemParent() {
  if (!isLevelScreenOpn) {
    return;
  }
  if (auto* screen = dynamic_cast<LevelScreen*>(parent())) {
    screen->AddMoreCoin(kVideoCoins);
  }
}

// The level screen is leaving while this layer still waits for its video. A payment already
// flagged would otherwise stay in the store for the next screen's poll, which would pay it as
// its own reward; it belongs to this screen alone, so it is dropped with it.
void SettingPanel::onExit() {
  if (isScheduled("CheckVideoComplete") && NativeBridge::GetKeystashBool(keys::IsVideoComplated)) {
    NativeBridge::SetKeystashBool(keys::IsVideoComplated, false);
  }
  if (bannerlyRewardListener == this) {
    Bannerly::removeBannerlyRewardListener();
  }
  engine::Layer::onExit();
}
