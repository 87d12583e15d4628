#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"

// The battle matchmaking screen: a short staged search that draws the opponent's avatar and
// flag, then hands over to the dress-up screen in battle mode. It takes no input.
class Battle_Connecting : public engine::Layer {
 public:
  static constexpr std::string_view kClassName = "Battle_Connecting";
  static engine::ScenePtr createScene();
  bool init();

  // Starts the animation chain; the hand-over comes 5.3 s later.
  void viewStart();
  // The background drawn again everywhere but through the stencil's shape: the window the
  // avatar reel shows through. Replaces an earlier window.
  void MaskSprite(const std::string& stencilImage, engine::Vec2 stencilPosition,
                  const std::string& contentImage, engine::Vec2 contentPosition);

 private:
  void addAvatarReel();
  std::shared_ptr<engine::Sprite> addProgressPlate(engine::Vec2 position, int bar);
  void drawOpponentAvatar();

  // The steps of the chain, each started by the end of the one before.
  void showAvatars();
  void showOpponent();
  void startSearch();
  void fillAndSpin();
  void showConnected();
  void handOver();

  std::shared_ptr<engine::Layer> content_;
  std::shared_ptr<engine::Sprite> background_;
  std::shared_ptr<engine::Sprite> banner_;
  std::shared_ptr<engine::Sprite> bannerText_;
  std::shared_ptr<engine::TextLabel> status_;
  std::shared_ptr<engine::ParticleSystem> vsParticles_;
  std::shared_ptr<engine::ParticleSystem> vsStars_;
  std::shared_ptr<engine::Sprite> vsLight_;
  std::shared_ptr<engine::Sprite> vsBadge_;
  std::shared_ptr<engine::Sprite> playerAvatar_;
  std::shared_ptr<engine::Sprite> opponentAvatar_;
  std::shared_ptr<engine::Sprite> opponentFlag_;
  std::shared_ptr<engine::ClippingNode> avatarWindow_;
  std::shared_ptr<engine::Sprite> reelPanel_;
  std::shared_ptr<engine::ScrollView> reel_;
  std::shared_ptr<engine::Sprite> firstPlate_;
  std::shared_ptr<engine::Sprite> secondPlate_;
  int flagCounter_ = 0;
};
