/*
 * Turns the game's ad calls into host calls and brings the reward-video events back. Outgoing
 * calls take the class path from the method entry itself, and the queries read the host's answer
 * as text. Incoming JNI callbacks touch no game state themselves: each posts a task to the
 * director's queue, and that task looks up the one registered listener when it runs.
 */
#include "bridge/Bannerly.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/DecimalText.h"
#include "app/GameState.h"
#include "platform/host.h"
#include "platform/natives.h"

namespace {

void callAdBridge(const HostMethod& method, const std::vector<engine::HostArg>& args = {}) {
  platform::callHostMethod(method.classPath(), method, args);
}

std::string askAdBridge(const HostMethod& method) {
  return platform::callHostTextMethod(method.classPath(), method.name);
}

// Loaded-state answers: exactly "YES" means loaded.
bool answersYes(const HostMethod& method) {
  return askAdBridge(method) == "YES";
}

// The cast drops the fraction toward zero, so 10.9 becomes 10 and -0.5 becomes 0; the value must
// fit 32 bits.
std::int32_t truncated(float value) {
  return static_cast<std::int32_t>(value);
}

// The slot is read when the posted task runs, not when the event arrived, so an event whose
// listener has gone by then is dropped.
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
  // Only the listener still in the slot clears it; destroying an old one after its replacement
  // registered must not unhook the new one.
  if (bannerlyRewardListener == this) {
    bannerlyRewardListener = nullptr;
  }
}

bool Bannerly::isIconADLoaded() {
  return answersYes(hostmethods::isIconLoaded);
}

bool Bannerly::isInterstitalADLoaded() {
  return answersYes(hostmethods::isLoadinterstitialAd);
}

void Bannerly::ShowOverlayAD() {
  callAdBridge(hostmethods::ShowAlertAD);
}

void Bannerly::showInterstitialAds() {
  callAdBridge(hostmethods::interstitialAd);
}

void Bannerly::showRewardAds() {
  callAdBridge(hostmethods::RewardVideoAD);
}

void Bannerly::showMoreApps() {
  callAdBridge(hostmethods::moreApps);
}

void Bannerly::showBannerAdsTop() {
  callAdBridge(hostmethods::bannerAdTop);
}

void Bannerly::hideBannerAds() {
  callAdBridge(hostmethods::hideBanner);
}

int Bannerly::getBannerHeight() {
  // A number past the int range reads as no number, like one past the int64 range.
  const std::int64_t height = leadingDecimal(askAdBridge(hostmethods::bannerHeight));
  return height <= std::numeric_limits<int>::max() ? static_cast<int>(height) : 0;
}

void Bannerly::showRectangleBanner(int position) {
  callAdBridge(hostmethods::showRectangleBanner, {position});
}

void Bannerly::hideRectangleBanner() {
  callAdBridge(hostmethods::rectangleBannerHide);
}

void Bannerly::showIconAd(float x, float y, float w, float h) {
  // A transparent stand-in for the native view, never added to a scene, gives the rectangle
  // in window pixels exactly as the engine converts any node.
  const auto placeholder = engine::Node::create();
  placeholder->setOpacity(0);
  // With the anchor in the middle, (x, y) is the centre: a 100 by 50 ad at (200, 300) covers x 150
  // to 250 and y 275 to 325 before the conversion to window pixels.
  placeholder->setAnchorPoint({0.5f, 0.5f});
  placeholder->setContentSize({w, h});
  placeholder->setPosition(x, y);
  const engine::Rect r = engine::Director::instance().nodeToWindowRect(*placeholder);
  callAdBridge(hostmethods::showIconAd, {truncated(r.origin.x), truncated(r.origin.y),
                                         truncated(r.size.width), truncated(r.size.height)});
}

void Bannerly::hideIconAd() {
  // Hiding sends the same host method as showing, with a rectangle of zero width and height.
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
    // Set before the listener is called, so its handler already sees it true, and set even when no
    // listener is registered.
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
