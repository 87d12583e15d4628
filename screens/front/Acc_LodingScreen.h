#pragma once

#include <memory>
#include <string_view>

#include "platform/engine.h"

// The start loading screen, the first scene of every run: the title plays, a bar fills slowly
// while the ad SDK loads an interstitial and quickly once it has one, and at 100 % the screen
// records the first completed start and hands over by the open mode the host reported.
class Acc_LodingScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Acc_LodingScreen";
  static engine::ScenePtr createScene();
  bool init();

  // One percent more; at 100 the hand-over.
  void progress_done(float dt);
  // Polls the SDK for an interstitial; once it has one the bar fills quickly.
  void AdLoad(float dt);

 private:
  void buildElements();
  // The pictures arrive in one step, once.
  void ChngeTextures();
  void animateTitle();
  void startFilling();
  void recordFirstStart();
  void handOver();

  engine::Size winSize_;
  engine::Vec2 titleScale_;
  int count_;
  bool texturesAssigned_;
  std::shared_ptr<engine::Sprite> background_;
  std::shared_ptr<engine::Sprite> title_;
  std::shared_ptr<engine::Sprite> progressFrame_;
  std::shared_ptr<engine::ProgressBar> progressBar_;
  std::shared_ptr<engine::TextLabel> percentLabel_;
};
