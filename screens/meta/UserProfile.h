#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine.h"

// The player profile, pushed over the level screen: the avatar with its choice popup, the
// level and tag from the battle wins, the coins and six statistics.
class UserProfile : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "UserProfile";
  static constexpr int kAvatarCount = 12;

  static engine::ScenePtr createScene();
  bool init();

  void AvatarPopupOpen();

 private:
  void buildBoard();
  void buildLevel();
  void deriveLevelFromBattleWins();
  void showLevel(int level, int tag);
  void playLevelUp();
  void buildStatistics();
  void buildAvatarPopup();

  void onTouchBegan(const engine::Touch& touch);
  void touchAvatarPopup(engine::Vec2 at);
  void chooseAvatar(int avatar);
  void closeAvatarPopup();
  void close();

  std::shared_ptr<engine::Layer> contentLayer;
  std::shared_ptr<engine::Sprite> background;
  std::shared_ptr<engine::Sprite> closeButton;
  std::shared_ptr<engine::Sprite> avatarPicture;
  std::shared_ptr<engine::TextLabel> levelLabel;
  std::shared_ptr<engine::Sprite> levelTag;

  bool isAvatarPopupOpen;
  std::shared_ptr<engine::Layer> avatarPopupLayer;
  std::shared_ptr<engine::Sprite> avatarDim;
  std::array<std::shared_ptr<engine::Sprite>, kAvatarCount + 1> avatarChoices;  // 1..12
  std::shared_ptr<engine::Sprite> selectionMark;
  std::shared_ptr<engine::Sprite> saveButton;
};
