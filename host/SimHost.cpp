#include "host/SimHost.h"

#include <algorithm>
#include <thread>

#include "app/GameApplication.h"
#include "app/ProductSettings.h"
#include "bridge/Bannerly.h"
#include "engine/host_calls.h"

namespace simhost {

namespace {

enum class Answer { kNothing, kOpenMode, kInterstitial, kIcon, kBannerHeight };

struct MethodEntry {
  const char* classPath;
  std::string_view name;
  const char* signature;
  Answer answer;
};

constexpr const char* kHost = product::kHostActivityClassPath;
constexpr const char* kAds = product::kAdBridgeClassPath;
constexpr const char* kText = "()Ljava/lang/String;";

constexpr MethodEntry kMethods[] = {
    {kHost, "AlertDialougeBox", "(I)V", Answer::kNothing},
    {kHost, "ShareGameLink", "(Ljava/lang/String;)V", Answer::kNothing},
    {kHost, "isOpenFromList", "()I", Answer::kOpenMode},
    {kHost, "Review_Popup", "()V", Answer::kNothing},
    {kHost, "shareLink", "()V", Answer::kNothing},
    {kHost, "AppOpenMethod", "()V", Answer::kNothing},
    {kHost, "firebaseEvent", "(Ljava/lang/String;)V", Answer::kNothing},
    {kHost, "showVideoSponsorAdsMethod", "()V", Answer::kNothing},
    {kAds, "isIconLoaded", kText, Answer::kIcon},
    {kAds, "isLoadinterstitialAd", kText, Answer::kInterstitial},
    {kAds, "ShowAlertAD", "()V", Answer::kNothing},
    {kAds, "interstitialAd", "()V", Answer::kNothing},
    {kAds, "RewardVideoAD", "()V", Answer::kNothing},
    {kAds, "moreApps", "()V", Answer::kNothing},
    {kAds, "bannerAdTop", "()V", Answer::kNothing},
    {kAds, "hideBanner", "()V", Answer::kNothing},
    {kAds, "bannerHeight", kText, Answer::kBannerHeight},
    {kAds, "showRectangleBanner", "(I)V", Answer::kNothing},
    {kAds, "rectangleBannerHide", "()V", Answer::kNothing},
    {kAds, "showIconAd", "(IIII)V", Answer::kNothing},
};

engine::HostMethodId idOf(const MethodEntry& entry) {
  return {entry.classPath, std::string(entry.name), entry.signature};
}

using EntryPoint = void (*)();

// Indexed by RewardEvent.
constexpr EntryPoint kRewardEntryPoints[] = {
    &Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded,
    &Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad,
    &Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward,
};

}  // namespace

SimHost::SimHost() {
  for (std::size_t i = 0; i < std::size(kMethods); ++i) {
    registerMethod(i);
  }
}

SimHost::~SimHost() {
  for (const MethodEntry& entry : kMethods) {
    engine::hostCalls().unregisterMethod(idOf(entry));
  }
}

void SimHost::registerMethod(std::size_t index) {
  const MethodEntry& entry = kMethods[index];
  engine::hostCalls().registerMethod(idOf(entry), [this, name = entry.name, answer = entry.answer](
                                                      const std::vector<engine::HostArg>& args) {
    record(std::string(name) + "(" + engine::formatHostArgs(args) + ")");
    switch (answer) {
      case Answer::kOpenMode:
        return engine::HostResult{std::int32_t{openMode_}};
      case Answer::kInterstitial:
        return engine::HostResult{interstitial_};
      case Answer::kIcon:
        return engine::HostResult{icon_};
      case Answer::kBannerHeight:
        return engine::HostResult{bannerHeight_};
      case Answer::kNothing:
        break;
    }
    return engine::HostResult{};
  });
}

void SimHost::setOpenMode(int mode) {
  openMode_ = mode;
  setMethodPresent("isOpenFromList", true);
}

void SimHost::setInterstitialAnswer(std::string text) {
  interstitial_ = std::move(text);
}
void SimHost::setIconAnswer(std::string text) {
  icon_ = std::move(text);
}
void SimHost::setBannerHeightAnswer(std::string text) {
  bannerHeight_ = std::move(text);
}

std::vector<engine::HostMethodId> SimHost::methods() {
  std::vector<engine::HostMethodId> ids;
  for (const MethodEntry& entry : kMethods) {
    ids.push_back(idOf(entry));
  }
  return ids;
}

bool SimHost::knowsMethod(std::string_view name) {
  return std::any_of(std::begin(kMethods), std::end(kMethods),
                     [&](const MethodEntry& entry) { return entry.name == name; });
}

bool SimHost::setMethodPresent(std::string_view name, bool present) {
  for (std::size_t i = 0; i < std::size(kMethods); ++i) {
    if (kMethods[i].name != name) {
      continue;
    }
    if (present) {
      registerMethod(i);
    } else {
      engine::hostCalls().unregisterMethod(idOf(kMethods[i]));
    }
  }
  return knowsMethod(name);
}

void SimHost::deliverReward(RewardEvent event) {
#ifdef __EMSCRIPTEN__
  // A page has one thread: a browser's ad SDK calls back on it.
  kRewardEntryPoints[static_cast<std::size_t>(event)]();
#else
  std::thread sdkThread(kRewardEntryPoints[static_cast<std::size_t>(event)]);
  sdkThread.join();
#endif
}

void SimHost::setGameSound(bool on) {
  if (on) {
    Java_org_stylegame_app_AppActivity_soundOn();
  } else {
    Java_org_stylegame_app_AppActivity_soundOff();
  }
}

}  // namespace simhost
