#pragma once

#include <memory>
#include <vector>

#include "bridge/Bannerly.h"
#include "platform/engine.h"

// The level-choice screen: card 1 starts a single play, card 2 a battle through matchmaking,
// with the promotional buttons of the front screens around them. It serves twice: as the
// screen the app opens on from the host's list, whose close button is parked out of view, and
// as the popup a play pushes over itself, which can be closed and treats its video button as a
// plain link.
class LevelChoiceScreen : public engine::Layer, public BannerlyRewardListener {
 public:
  enum class Role { kUnlockScreen, kPlayAreaPopup };

  // The screen never asks for a video itself; these only matter when another screen left it
  // registered.
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

 protected:
  bool build(Role role);

 private:
  void setCustomScale();
  void addPromotions();
  void placeIconAd();
  void touchBegan(const engine::Touch& touch);
  // The promotional buttons before the cards; false when the touch is used up.
  bool promotionTouched(engine::Vec2 at);
  void chooseLevel(int choice);
  void close();
  void share();

  Role role_ = Role::kUnlockScreen;
  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Sprite> background_;
  std::shared_ptr<engine::Sprite> close_;
  std::vector<std::shared_ptr<engine::Sprite>> cards_;
  std::shared_ptr<engine::Sprite> video_;
  std::shared_ptr<engine::Sprite> moreGames_;
  std::shared_ptr<engine::Sprite> share_;
  std::shared_ptr<engine::Sprite> iconFrame_;
  int choice_ = 0;
};
