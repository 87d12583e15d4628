#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine.h"

class SettingPanel;

// The level screen: the two level cards, the coin panel with its more-coins popup, the profile
// button, the promotions and the rate popup.
class LevelScreen : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "LevelScreen";
  static engine::ScenePtr createScene();
  bool init();

  // [SECTION] Popups and the coin grant: LevelScreen_Popups.cpp
  void RatePopupOpen();
  void MoreCoinPopupOpn();
  // Flies 25 coins into the coin panel and books `amount` when they have landed.
  void AddMoreCoin(int amount);

 private:
  static constexpr int kCardCount = 2;

  void buildIconAdFrame();
  void buildPromotions();
  void buildLevelCards();
  void buildProfileButton();
  void buildCoinPanel();
  void checkRate();

  void onTouchBegan(const engine::Touch& touch);
  // Whether the touch hit a control of the level screen's own that ends the dispatch.
  bool touchProfileOrCoinPanel(engine::Vec2 at);
  bool touchPromotions(engine::Vec2 at);
  void touchLevelCards(engine::Vec2 at);
  void chooseLevel(int level);

  // LevelScreen_Popups.cpp
  void buildMoreCoinPopup();
  void touchRatePopup(engine::Vec2 at);
  void pressRateButton(engine::Sprite& button, float guardSeconds, std::function<void()> then);
  void closeRatePopup();
  void touchMoreCoinPopup(engine::Vec2 at);
  void closeMoreCoinPopup();
  void watchVideo();
  void landCoin(int amount);
  void bookCoins(int amount);

  std::shared_ptr<engine::Layer> contentLayer;
  std::shared_ptr<engine::Sprite> background;
  std::array<std::shared_ptr<engine::Sprite>, kCardCount + 1> levelCards;  // 1..kCardCount
  std::array<std::shared_ptr<engine::Sprite>, kCardCount + 1> newTags;
  int chosenLevel;
  std::shared_ptr<engine::Sprite> profileButton;
  std::shared_ptr<engine::Sprite> redDot;
  std::shared_ptr<engine::Sprite> coinPanel;
  std::shared_ptr<engine::TextLabel> coinLabel;
  std::shared_ptr<engine::Sprite> sponsorVideoButton;
  std::shared_ptr<engine::Sprite> shareButton;
  std::shared_ptr<engine::Sprite> moreGamesButton;
  std::shared_ptr<engine::Sprite> iconAdFrame;
  std::shared_ptr<SettingPanel> rewardVideoLayer;

  bool isRatePopupOpen;
  std::shared_ptr<engine::ColorLayer> rateDim;
  std::shared_ptr<engine::Layer> rateLayer;
  std::shared_ptr<engine::Sprite> rateButton;
  std::shared_ptr<engine::Sprite> laterButton;

  bool isMoreCoinPopupOpen;
  std::shared_ptr<engine::Layer> moreCoinLayer;
  std::shared_ptr<engine::Sprite> moreCoinDim;
  std::shared_ptr<engine::Sprite> moreCoinRays;
  std::shared_ptr<engine::Sprite> moreCoinPicture;
  std::shared_ptr<engine::Sprite> moreCoinClose;
  std::shared_ptr<engine::Sprite> watchVideoButton;
  int coinFlightTotal;
};
