#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine.h"

// The exit popup, pushed as a scene of its own over a paused play: Yes leaves for the level
// screen, No returns to the play, and the level tiles start another play at once. It also offers
// more games, a sponsor video and an icon ad, and shows a rectangle banner while open.
class Exit_PopUp_Ad_View : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Exit_PopUp_Ad_View";
  static engine::ScenePtr createScene();
  bool init();

  // The engine buttons' handlers. Yes, No, more games and the video act as the finger touches
  // them; the tiles act when it lifts; the backdrop only keeps touches from the play below.
  void Yes_touchEvent(engine::Button* sender, engine::TouchEventType type);
  void No_touchEvent(engine::Button* sender, engine::TouchEventType type);
  void More_touchEvent(engine::Button* sender, engine::TouchEventType type);
  void YoutubetouchEvent(engine::Button* sender, engine::TouchEventType type);
  void OnButtonClick(engine::Button* sender, engine::TouchEventType type);
  void touchEvent(engine::Button* sender, engine::TouchEventType type);

 private:
  void buildQuestion();
  void buildLevelTiles();
  void buildPromotions();
  void parkQuestionOutOfView();

  engine::Size winSize_;
  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Button> backdrop_;
  std::shared_ptr<engine::Sprite> question_;
  std::shared_ptr<engine::Button> yesButton_;
  std::shared_ptr<engine::Button> noButton_;
  std::shared_ptr<engine::Button> moreButton_;
  std::vector<std::shared_ptr<engine::Button>> levelTiles_;
  std::shared_ptr<engine::Button> videoButton_;
  std::shared_ptr<engine::Sprite> iconFrame_;
  bool tilePressed_;
  int pressedTile_;
};
