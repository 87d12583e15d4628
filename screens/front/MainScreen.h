#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine.h"

// The title screen after the start loading: two characters slide in, the title and the play
// button bounce, glitter and lights keep it alive, and four buttons work: play (to the level
// screen), a sponsor video, sharing and more games. The back key asks the host to confirm
// leaving.
class MainScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "MainScreen";
  static engine::ScenePtr createScene();
  bool init();

  // The entrance: the characters, then the play button, the glitter and the title loop.
  void viewStart();
  // Flashes one of the lights at a random point, then the next.
  void BottomLight();
  // Starts the background music, once per process.
  void LoadBgMusic();

 private:
  void buildElements();
  void showIconAd();
  void popInPlayButton();
  void startIdleLoops();
  void loopTitle();
  void touchBegan(const engine::Touch& touch);
  void play();

  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Sprite> background_;
  std::shared_ptr<engine::Sprite> videoButton_;
  std::shared_ptr<engine::Sprite> shareButton_;
  std::shared_ptr<engine::Sprite> moreButton_;
  std::shared_ptr<engine::Sprite> iconFrame_;
  std::array<std::shared_ptr<engine::Sprite>, 2> glitters_;
  std::array<std::shared_ptr<engine::Sprite>, 3> lights_;
  std::array<std::shared_ptr<engine::Sprite>, 2> girls_;
  std::shared_ptr<engine::Sprite> title_;
  std::shared_ptr<engine::Sprite> playButton_;
  std::shared_ptr<engine::ParticleSystem> playParticles_;
};
