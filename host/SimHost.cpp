#include "host/SimHost.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "app/ProductSettings.h"
#include "bridge/Bannerly.h"
#include "engine/application.h"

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

SimHost::SimHost() : hostLogStart_(engine::hostCalls().log().size()), adCallsSeen_(hostLogStart_) {
  for (std::size_t i = 0; i < std::size(kMethods); ++i) {
    registerMethod(i);
  }
  auto analytics = std::make_unique<RecordingAnalytics>();
  analytics_ = analytics.get();
  platform::setAnalytics(std::move(analytics));
  engine::setUrlHandler([this](const std::string& url) {
    urls_.push_back({engine::hostCalls().log().size(), url});
  });
}

SimHost::~SimHost() {
  engine::setUrlHandler({});
  platform::setAnalytics(nullptr);
  for (const MethodEntry& entry : kMethods) {
    engine::hostCalls().unregisterMethod(idOf(entry));
  }
}

void SimHost::registerMethod(std::size_t index) {
  const MethodEntry& entry = kMethods[index];
  engine::hostCalls().registerMethod(
      idOf(entry), [this, answer = entry.answer](const std::vector<engine::HostArg>&) {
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
  std::thread sdkThread(kRewardEntryPoints[static_cast<std::size_t>(event)]);
  sdkThread.join();
}

AdState SimHost::adState() const {
  const std::vector<engine::HostCalls::Call> log = engine::hostCalls().log();
  for (; adCallsSeen_ < log.size(); ++adCallsSeen_) {
    const engine::HostCalls::Call& call = log[adCallsSeen_];
    const std::string& name = call.method.name;
    if (name == "bannerAdTop" || name == "hideBanner") {
      adState_.banner = name == "bannerAdTop";
    } else if (name == "showRectangleBanner" || name == "rectangleBannerHide") {
      adState_.rectangle = name == "showRectangleBanner";
    } else if (name == "showIconAd" && call.args.size() == 4) {
      std::array<int, 4> box{};
      for (std::size_t i = 0; i < box.size(); ++i) {
        const auto* value = std::get_if<std::int32_t>(&call.args[i]);
        box[i] = value != nullptr ? *value : 0;
      }
      adState_.icon = box[2] > 0 && box[3] > 0 ? std::optional(box) : std::nullopt;
    }
  }
  return adState_;
}

int SimHost::bannerHeight() const {
  int height = 0;
  for (const char c : bannerHeight_) {
    if (c < '0' || c > '9' || height > 100000) {
      break;
    }
    height = height * 10 + (c - '0');
  }
  return height;
}

std::vector<std::string> SimHost::calls() const {
  const std::vector<engine::HostCalls::Call> log = engine::hostCalls().log();
  std::vector<std::string> calls;
  auto url = urls_.begin();
  for (std::size_t i = hostLogStart_; i <= log.size(); ++i) {
    for (; url != urls_.end() && url->hostCallsBefore == i; ++url) {
      calls.push_back("openURL(" + url->url + ")");
    }
    if (i < log.size()) {
      calls.push_back(log[i].method.name + "(" + engine::formatHostArgs(log[i].args) + ")");
    }
  }
  return calls;
}

}  // namespace simhost
