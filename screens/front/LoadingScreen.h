#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine.h"

// The level loading screen between a finished play and the level screen. While its bar fills
// it shows the ads of the break and, when allowed, the rating request; its tiles start the next
// play at once.
class LoadingScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "LoadingScreen";
  static engine::ScenePtr createScene();
  bool init();

  // Every 0.1 s once the bar has slid in: 2 % more, and the level screen at 100 %.
  void progress_done(float dt);
  // A level tile's touch handler.
  void OnButtonClick(engine::Button* sender, engine::TouchEventType type);

 private:
  void addProgressBar();
  void addTiles();
  void addPromotions();
  void placeIconAd();
  void touchBegan(const engine::Touch& touch);

  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Sprite> progressBack_;
  std::shared_ptr<engine::ProgressBar> progress_;
  std::shared_ptr<engine::TextLabel> percentLabel_;
  std::vector<std::shared_ptr<engine::Button>> tiles_;
  std::shared_ptr<engine::Sprite> moreGames_;
  std::shared_ptr<engine::Sprite> video_;
  std::shared_ptr<engine::Sprite> iconFrame_;
  bool tilePressed_ = false;
  int pressedTile_ = 0;
  bool rateRequested_ = false;
};
