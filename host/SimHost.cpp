/*
 * Registers a handler for each entry of kHostMethods with the engine's host-call registry, so a
 * call from the game ends in a lambda that records it and answers from this object's settings. The
 * settings are read when a call arrives, so a setter takes effect at the next call. Traffic the
 * other way, rewards and sound, goes straight into the game's exported native functions. Handlers
 * keep a pointer to the object, so they are registered in the constructor and removed in the
 * destructor.
 */
#include "host/SimHost.h"

#include <algorithm>
#include <thread>

#include "engine/host_calls.h"
#include "platform/HostMethods.h"
#include "platform/natives.h"

namespace simhost {

namespace {

enum class Answer { kNothing, kOpenMode, kInterstitial, kIcon, kBannerHeight };

// What the simulated host answers each method with; the rest return nothing.
Answer answerOf(const HostMethod& method) {
  // The entries refer to the constants in hostmethods, which live as long as the program, so
  // nothing is copied.
  const struct {
    const HostMethod& method;
    Answer answer;
  } answers[] = {
      {hostmethods::isOpenFromList, Answer::kOpenMode},
      {hostmethods::isLoadinterstitialAd, Answer::kInterstitial},
      {hostmethods::isIconLoaded, Answer::kIcon},
      {hostmethods::bannerHeight, Answer::kBannerHeight},
  };
  // Matching is by name alone, which suffices because no two entries of kHostMethods share a name.
  // bannerHeight gives kBannerHeight; moreApps is not listed and falls through to kNothing.
  for (const auto& [answered, answer] : answers) {
    if (answered.name == method.name) {
      return answer;
    }
  }
  return Answer::kNothing;
}

engine::HostMethodId idOf(const HostMethod& method) {
  return {std::string(method.classPath()), std::string(method.name), std::string(method.signature)};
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
  for (std::size_t i = 0; i < std::size(kHostMethods); ++i) {
    registerMethod(i);
  }
}

// Each handler captured `this`, so none may stay in the registry once the settings are gone. The
// loop covers the whole table, including methods setMethodPresent took out earlier.
SimHost::~SimHost() {
  for (const HostMethod& entry : kHostMethods) {
    engine::hostCalls().unregisterMethod(idOf(entry));
  }
}

void SimHost::registerMethod(std::size_t index) {
  const HostMethod& entry = kHostMethods[index];
  // The captured name is a view of a string literal, so it outlives the handler. The kind of
  // answer is settled here, its value only at the call.
  engine::hostCalls().registerMethod(
      idOf(entry), [this, name = entry.name,
                    answer = answerOf(entry)](const std::vector<engine::HostArg>& args) {
        record(std::string(name) + "(" + engine::formatHostArgs(args) + ")");
        switch (answer) {
          case Answer::kOpenMode:
            // The game's side reads this result as std::int32_t, so the type is spelt out.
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

// Setting a mode also registers isOpenFromList again, so it undoes an earlier
// setMethodPresent("isOpenFromList", false).
void SimHost::setOpenMode(int mode) {
  openMode_ = mode;
  setMethodPresent(hostmethods::isOpenFromList.name, true);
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
  for (const HostMethod& entry : kHostMethods) {
    ids.push_back(idOf(entry));
  }
  return ids;
}

bool SimHost::knowsMethod(std::string_view name) {
  return std::any_of(std::begin(kHostMethods), std::end(kHostMethods),
                     [&](const HostMethod& entry) { return entry.name == name; });
}

// The result says whether the table has the name, not whether the method is now present: taking
// out bannerHeight returns true, an unknown name changes nothing and returns false.
bool SimHost::setMethodPresent(std::string_view name, bool present) {
  for (std::size_t i = 0; i < std::size(kHostMethods); ++i) {
    if (kHostMethods[i].name != name) {
      continue;
    }
    if (present) {
      registerMethod(i);
    } else {
      engine::hostCalls().unregisterMethod(idOf(kHostMethods[i]));
    }
  }
  return knowsMethod(name);
}

void SimHost::deliverReward(RewardEvent event) {
#ifdef __EMSCRIPTEN__
  // A page has one thread: a browser's ad SDK calls back on it.
  kRewardEntryPoints[static_cast<std::size_t>(event)]();
#else
  // Runs the entry point off the caller's thread, as the game must expect of an SDK, and joins, so
  // it has finished when deliverReward returns.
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
