#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/RecordingAnalytics.h"

namespace simhost {

enum class RewardEvent { kLoaded, kFailedToLoad, kEarned };

// The outside world of the game while it lives: the host activity, the ad SDK's bridge and
// the analytics service, with answers a driver sets and a record of what the game asked.
// Analytics and the URLs the game opens are recorded here whatever answers the host calls.
class Host {
 public:
  Host();
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // What "isOpenFromList" answers (0 until set); makes the method present.
  virtual void setOpenMode(int mode) = 0;
  // Texts of "isLoadinterstitialAd", "isIconLoaded" (both "" until set) and "bannerHeight"
  // ("0" until set).
  virtual void setInterstitialAnswer(std::string text) = 0;
  virtual void setIconAnswer(std::string text) = 0;
  virtual void setBannerHeightAnswer(std::string text) = 0;

  // Whether methods can still be taken away from the host's classes and put back once the
  // game has launched.
  virtual bool changesMethodsAfterLaunch() const = 0;
  // Takes the method away, or puts it back; false for a method the host does not know.
  virtual bool setMethodPresent(std::string_view name, bool present) = 0;

  // The game is about to launch: the host must be ready for its calls.
  virtual void launching() {}

  // Calls the game's native entry point for `event` from a thread of its own, as the ad SDK
  // does, and returns once that thread has finished.
  virtual void deliverReward(RewardEvent event) = 0;
  // The host activity mutes or unmutes the game through its natives.
  virtual void setGameSound(bool on) = 0;

  // Every host call received and URL opened since the host was created, oldest first, as
  // "METHOD(ARGS)" and "openURL(URL)".
  std::vector<std::string> calls() const;

  const RecordingAnalytics& analytics() const { return *analytics_; }

 protected:
  // Every host call received since the host was created, as "METHOD(ARGS)", oldest first.
  virtual std::vector<std::string> hostCalls() const = 0;

 private:
  struct OpenedUrl {
    std::size_t hostCallsBefore;
    std::string url;
  };

  std::vector<OpenedUrl> urls_;
  const RecordingAnalytics* analytics_ = nullptr;  // owned by the platform's slot
};

}  // namespace simhost
