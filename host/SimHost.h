#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_calls.h"
#include "host/RecordingAnalytics.h"

namespace simhost {

enum class RewardEvent { kLoaded, kFailedToLoad, kEarned };

// Stands in, for as long as it lives, for the host activity, the ad SDK's bridge class and the
// analytics service: every static method the game looks up is registered under its class path,
// name and signature and answers from the settings below; URLs the game opens are recorded.
class SimHost {
 public:
  SimHost();
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // What "isOpenFromList" answers (0 until set); makes the method present.
  void setOpenMode(int mode);
  // Texts of "isLoadinterstitialAd", "isIconLoaded" (both "" until set) and "bannerHeight"
  // ("0" until set).
  void setInterstitialAnswer(std::string text);
  void setIconAnswer(std::string text);
  void setBannerHeightAnswer(std::string text);

  // Whether the host offers a method of that name.
  static bool knowsMethod(std::string_view name);
  // Takes the method away from the host's classes, or puts it back; false for a method the
  // host does not know.
  bool setMethodPresent(std::string_view name, bool present);

  // Calls the game's native entry point for `event` from a thread of its own, as the ad SDK
  // does, and returns once that thread has finished.
  void deliverReward(RewardEvent event);

  // Every host call received and URL opened since the host was created, oldest first, as
  // "METHOD(ARGS)" and "openURL(URL)". The host records the engine's host calls while it lives.
  std::vector<std::string> calls() const;

  const RecordingAnalytics& analytics() const { return *analytics_; }

 private:
  struct OpenedUrl {
    std::size_t hostCallsBefore;  // position in the engine's host-call log
    std::string url;
  };

  // Registers the method at `index` of the host's method table.
  void registerMethod(std::size_t index);

  engine::HostCallRecorder recorder_;
  int openMode_ = 0;
  std::string interstitial_;
  std::string icon_;
  std::string bannerHeight_ = "0";
  std::size_t hostLogStart_ = 0;
  std::vector<OpenedUrl> urls_;
  const RecordingAnalytics* analytics_ = nullptr;  // owned by the platform's slot
};

}  // namespace simhost
