#include "bridge/Bannerly.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/DecimalText.h"
#include "app/GameState.h"
#include "platform/ProductSettings.h"
#include "platform/host.h"
#include "platform/natives.h"

namespace {

void callAdBridge(const char* name, const char* signature = "()V",
                  const std::vector<engine::HostArg>& args = {}) {
  platform::callHostMethod(product::kAdBridgeClassPath, name, signature, args);
}

std::string askAdBridge(const char* name) {
  return platform::callHostTextMethod(product::kAdBridgeClassPath, name);
}

// Loaded-state answers: exactly "YES" means loaded.
bool answersYes(const char* name) {
  return askAdBridge(name) == "YES";
}

std::int32_t truncated(float value) {
  return static_cast<std::int32_t>(value);
}

void callRegisteredListener(void (BannerlyRewardListener::*event)()) {
  if (bannerlyRewardListener != nullptr) {
    (bannerlyRewardListener->*event)();
  }
}

void postToMainThread(std::function<void()> work) {
  engine::Director::instance().tasks().post(std::move(work));
}

}  // namespace

BannerlyRewardListener::~BannerlyRewardListener() {
  if (bannerlyRewardListener == this) {
    bannerlyRewardListener = nullptr;
  }
}

bool Bannerly::isIconADLoaded() {
  return answersYes("isIconLoaded");
}

bool Bannerly::isInterstitalADLoaded() {
  return answersYes("isLoadinterstitialAd");
}

void Bannerly::ShowOverlayAD() {
  callAdBridge("ShowAlertAD");
}

void Bannerly::showInterstitialAds() {
  callAdBridge("interstitialAd");
}

void Bannerly::showRewardAds() {
  callAdBridge("RewardVideoAD");
}

void Bannerly::showMoreApps() {
  callAdBridge("moreApps");
}

void Bannerly::showBannerAdsTop() {
  callAdBridge("bannerAdTop");
}

void Bannerly::hideBannerAds() {
  callAdBridge("hideBanner");
}

int Bannerly::getBannerHeight() {
  // A number past the int range reads as no number, like one past the int64 range.
  const std::int64_t height = leadingDecimal(askAdBridge("bannerHeight"));
  return height <= std::numeric_limits<int>::max() ? static_cast<int>(height) : 0;
}

void Bannerly::showRectangleBanner(int position) {
  callAdBridge("showRectangleBanner", "(I)V", {position});
}

void Bannerly::hideRectangleBanner() {
  callAdBridge("rectangleBannerHide");
}

void Bannerly::showIconAd(float x, float y, float w, float h) {
  // A transparent stand-in for the native view, never added to a scene, gives the rectangle
  // in window pixels exactly as the engine converts any node.
  const auto placeholder = engine::Node::create();
  placeholder->setOpacity(0);
  placeholder->setAnchorPoint({0.5f, 0.5f});
  placeholder->setContentSize({w, h});
  placeholder->setPosition(x, y);
  const engine::Rect r = engine::Director::instance().nodeToWindowRect(*placeholder);
  callAdBridge("showIconAd", "(IIII)V",
               {truncated(r.origin.x), truncated(r.origin.y), truncated(r.size.width),
                truncated(r.size.height)});
}

void Bannerly::hideIconAd() {
  showIconAd(0, 0, 0, 0);
}

void Bannerly::setBannerlyRewardListener(BannerlyRewardListener* listener) {
  bannerlyRewardListener = listener;
}

void Bannerly::removeBannerlyRewardListener() {
  bannerlyRewardListener = nullptr;
}

void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded(JNIEnv*, jclass) {
  postToMainThread([] {
    LockManage = true;
    callRegisteredListener(&BannerlyRewardListener::onRewardAdLoaded);
  });
}

void Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad(JNIEnv*, jclass) {
  postToMainThread([] { callRegisteredListener(&BannerlyRewardListener::onRewardAdFailedToLoad); });
}

void Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward(JNIEnv*, jclass) {
  postToMainThread([] { callRegisteredListener(&BannerlyRewardListener::onUserEarnedReward); });
}
