#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host_calls.h"
#include "host/Host.h"

namespace simhost {

// Stands in, for as long as it lives, for the host activity and the ad SDK's bridge class in
// C++: every static method the game looks up is registered with the engine's host-call
// registry under its class path, name and signature and answers from the settings below, and
// records each call it answers.
class SimHost final : public Host {
 public:
  SimHost();
  ~SimHost() override;

  void setOpenMode(int mode) override;
  void setInterstitialAnswer(std::string text) override;
  void setIconAnswer(std::string text) override;
  void setBannerHeightAnswer(std::string text) override;

  // Every static method the host offers, which the Java host offers too.
  static std::vector<engine::HostMethodId> methods();
  // Whether the host offers a method of that name.
  static bool knowsMethod(std::string_view name);
  bool changesMethodsAfterLaunch() const override { return true; }
  bool setMethodPresent(std::string_view name, bool present) override;

  void deliverReward(RewardEvent event) override;
  void setGameSound(bool on) override;

 private:
  // Registers the method at `index` of the host's method table.
  void registerMethod(std::size_t index);

  int openMode_ = 0;
  std::string interstitial_;
  std::string icon_;
  std::string bannerHeight_ = "0";
};

}  // namespace simhost
