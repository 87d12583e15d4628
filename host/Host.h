#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/CallLog.h"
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

  // The host calls received and URLs opened since the host was created, as "METHOD(ARGS)" and
  // "openURL(URL)": how often each was made, and the latest ones in order.
  const CallLog& callLog() const;
  // The latest calls of callLog(), oldest first: every one while there are no more than its
  // window holds.
  std::vector<std::string> calls() const;

  const RecordingAnalytics& analytics() const { return *analytics_; }

 protected:
  // Adds the calls received since the last time to the log, for a host that learns of them
  // later than they are made.
  virtual void catchUp() const {}
  void record(std::string call) const { log_.add(std::move(call)); }

 private:
  mutable CallLog log_;
  const RecordingAnalytics* analytics_ = nullptr;  // owned by the platform's slot
};

}  // namespace simhost
