#include "gameplay/Battle_Connecting.h"

#include <utility>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/Sprites.h"

namespace {

// Portrait and flag pictures are numbered from 1, so these counts are also the highest valid
// numbers in the file names.
constexpr int kAvatarCount = 12;
constexpr int kFlagCount = 7;
// Used both as the starting offset and as the distance of the entry move, so the two cancel: the
// player's portrait starts at x 320 - 1000 = -680 and moves by +1000 back to 320.
constexpr float kOffStage = 1000;
constexpr engine::Vec2 kBannerPlace{320, 961};
constexpr engine::Vec2 kVsPlace{321, 411};
constexpr engine::Vec2 kAvatarStart{320, 405};
constexpr engine::Vec2 kPlayerPlace{105, 647};
constexpr engine::Vec2 kOpponentPlace{516, 238};
constexpr engine::Vec2 kBackgroundPlace{320, 568};
constexpr float kFlourishSeconds = 0.3f;
constexpr float kFlourishJump = 150;
constexpr float kReelViewHeight = 663;
constexpr float kReelContentHeight = 1900;
constexpr float kFlagCycleSeconds = 0.16f;
// One less than kFlagCount, because the counter starts at 1 and is raised before each picture: six
// cycles show flags 2 to 7. A larger value would ask for a flag picture beyond kFlagCount.
constexpr unsigned kFlagCycles = 6;
// Stencil pixels more opaque than this shape the window, not the picture's whole box.
constexpr float kStencilAlphaThreshold = 0.05f;

// Layering: the window covers everything beneath it but the reel, so the rest stands above it.
constexpr int kReelZ = 1;
constexpr int kWindowZ = 2;
constexpr int kLightZ = 3;
constexpr int kVsParticlesZ = 4;
constexpr int kStageZ = 5;
constexpr int kAvatarZ = 6;
constexpr int kMaskZ = 10;
constexpr int kSparkleZ = 30;

std::string avatarPicture(int avatar) {
  return "Avatar_" + std::to_string(avatar) + ".png";
}

std::string flagPicture(int flag) {
  return "Avatar_Flag_" + std::to_string(flag) + ".png";
}

std::shared_ptr<engine::ParticleSystem> addParticles(engine::Node& parent, const char* file,
                                                     engine::Vec2 position, int z) {
  auto particles = engine::ParticleSystem::create(file);
  particles->setPosition(position);
  parent.addChild(particles, z);
  return particles;
}

// Scale back to 1 with a single hop to `place` and a full turn, all at once.
engine::FiniteTimeActionPtr flourish(engine::Vec2 place, float turn) {
  // Spawn runs the three together, so the portrait reaches its place, normal size and upright
  // angle at the same moment. The turn is relative, so it should be a multiple of 360 to leave the
  // portrait straight.
  return engine::Spawn::create(engine::ScaleTo::create(kFlourishSeconds, 1),
                               engine::JumpTo::create(kFlourishSeconds, place, kFlourishJump, 1),
                               engine::RotateBy::create(kFlourishSeconds, turn));
}

engine::FiniteTimeActionPtr then(std::function<void()> step) {
  return engine::CallFunc::create(std::move(step));
}

}  // namespace

engine::ScenePtr Battle_Connecting::createScene() {
  return createScreenScene<Battle_Connecting>();
}

bool Battle_Connecting::init() {
  setAnalyticsScreen("Battle_Connecting");
  viewScale(this);
  Bannerly::showBannerAdsTop();
  Bannerly::hideIconAd();
  Bannerly::removeBannerlyRewardListener();

  content_ = createContentLayer();
  addChild(content_);
  background_ = addSprite(*content_, "LS_BG.png", kBackgroundPlace, 0);
  background_->runAction(engine::Delay::create(2.5f));
  addParticles(*content_, "StarParticle.plist", {320, 568}, kSparkleZ);

  banner_ = addSprite(*content_, "Connect_Level_2.png",
                      {kBannerPlace.x + kOffStage, kBannerPlace.y}, kStageZ);
  banner_->setOpacity(254);
  const engine::Size bannerSize = banner_->contentSize();
  bannerText_ = addSprite(*banner_, "Connect_Level_Text_2.png",
                          {bannerSize.width / 2, bannerSize.height / 2}, 0);
  bannerText_->setScaleX(0);

  addSprite(*content_, "Connecting_Back.png", {320, 755}, kStageZ);
  status_ = engine::TextLabel::create("Connecting...", "BRITANIC.TTF", 40);
  status_->setTextColor({31, 182, 42, 255});
  status_->setPosition(310, 756);
  content_->addChild(status_, kStageZ);

  vsParticles_ = addParticles(*content_, "VS_Particle.plist", kVsPlace, kVsParticlesZ);
  vsStars_ = addParticles(*content_, "VS_StarParticle.plist", kVsPlace, kVsParticlesZ);
  // The systems are kept quiet here and restarted with resetSystem when the VS badge appears.
  vsParticles_->stopSystem();
  vsStars_->stopSystem();
  vsLight_ = addSprite(*content_, "BattleConn_VSLight.png", kVsPlace, kLightZ);
  vsLight_->setOpacity(0);
  vsLight_->runAction(engine::RepeatForever::create(engine::RotateBy::create(3, -360)));
  vsBadge_ = addSprite(*content_, "BattleConn_VS.png", {320, 405}, kStageZ);
  vsBadge_->setVisible(false);
  vsBadge_->setScale(0);

  playerAvatar_ = addSprite(*content_, avatarPicture(AvatarSelected),
                            {kAvatarStart.x - kOffStage, kAvatarStart.y}, kAvatarZ);
  opponentAvatar_ = addSprite(*content_, avatarPicture(1),
                              {kAvatarStart.x + kOffStage, kAvatarStart.y}, kAvatarZ);
  opponentFlag_ = addSprite(*content_, flagPicture(1), {573, 197}, kAvatarZ);
  opponentFlag_->setVisible(false);
  OppositeBattleFlag = engine::randomInt(1, kFlagCount);

  // Needs content_ to exist already, since the window is added to it.
  MaskSprite(avatarPicture(1), kOpponentPlace, "LS_BG.png", kBackgroundPlace);
  addAvatarReel();
  firstPlate_ = addProgressPlate({108, 545}, 1);
  secondPlate_ = addProgressPlate({522, 143}, 2);

  auto mask = addSprite(*content_, "DDBlack_Part.png", {320, -GameLayerPositionY}, kMaskZ);
  // With the anchor on the top edge, the picture hangs down from this height, and its layer puts
  // it over the portraits.
  mask->setAnchorPoint({0.5f, 1});

  flagCounter_ = 1;
  viewStart();
  drawOpponentAvatar();
  return true;
}

// Lays a second copy of the content picture over the scene with a hole in the stencil's shape.
// Inverting the clip draws the copy everywhere except under the stencil, so the reel below shows
// only through the hole. Given the background's own picture and position, the copy blends in with
// it. A repeated call replaces the previous window.
void Battle_Connecting::MaskSprite(const std::string& stencilImage, engine::Vec2 stencilPosition,
                                   const std::string& contentImage, engine::Vec2 contentPosition) {
  if (avatarWindow_ != nullptr) {
    avatarWindow_->removeFromParent();
  }
  auto stencil = engine::Sprite::create(stencilImage);
  stencil->setPosition(stencilPosition);
  avatarWindow_ = engine::ClippingNode::create(std::move(stencil));
  avatarWindow_->setInverted(true);
  avatarWindow_->setAlphaThreshold(kStencilAlphaThreshold);
  auto copy = engine::Sprite::create(contentImage);
  copy->setPosition(contentPosition);
  avatarWindow_->addChild(std::move(copy));
  content_->addChild(avatarWindow_, kWindowZ);
}

void Battle_Connecting::addAvatarReel() {
  reelPanel_ = addSprite(*content_, "MD_SubSide_Panel.png", {527, 255}, kReelZ);
  // The panel itself is all but transparent; it serves to place, show and hide the reel as one
  // unit.
  reelPanel_->setOpacity(1);
  reelPanel_->setVisible(false);
  const float width = reelPanel_->contentSize().width;
  reel_ = engine::ScrollView::create({width, kReelViewHeight});
  reel_->setContentSize({width, kReelContentHeight});
  reel_->setTouchEnabled(false);
  for (int k = 1; k <= kAvatarCount; ++k) {
    // Portraits run downwards 125 apart: number 1 at y 1470, number 12 at 1470 - 125 * 11 = 95,
    // all inside the 1900 of content height.
    addSprite(reel_->container(), avatarPicture(k),
              {width / 2 - 10, 1470 - 125 * static_cast<float>(k - 1)}, 0);
  }
  // The window onto the reel sits where the opponent lands.
  reel_->setPosition(
      0, kOpponentPlace.y - (255 - reelPanel_->contentSize().height / 2) - kReelViewHeight / 2);
  reel_->setContentOffset({0, 0});
  reelPanel_->addChild(reel_);
}

// Returns the plate squeezed to zero width, which also hides the bar inside it until showOpponent
// scales it up. The bar must stay the plate's first child, because fillAndSpin finds it that way.
std::shared_ptr<engine::Sprite> Battle_Connecting::addProgressPlate(engine::Vec2 position,
                                                                    int bar) {
  auto plate = addSprite(*content_, "Connect_Progress_1.png", position, kStageZ);
  plate->setScaleX(0);
  auto progress = engine::ProgressBar::create("Connect_Progress_1_" + std::to_string(bar) + ".png");
  // The midpoint on the left edge and a change rate along x only make the bar grow from left to
  // right.
  progress->setMidpoint({0, 0.5f});
  progress->setBarChangeRate({1, 0});
  progress->setPercentage(0);
  const engine::Size size = plate->contentSize();
  progress->setPosition(size.width / 2, size.height / 2);
  plate->addChild(progress);
  return plate;
}

// Never the player's own face.
void Battle_Connecting::drawOpponentAvatar() {
  // Draws again until the number differs from the player's. This needs at least two portraits, or
  // the loop could never end.
  do {
    OppositeBattleAvatar = engine::randomInt(1, kAvatarCount);
  } while (OppositeBattleAvatar == AvatarSelected);
}

void Battle_Connecting::viewStart() {
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  banner_->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(0.5f, kBannerPlace)),
      then([this] { showAvatars(); })));
}

// Both portraits slide to the centre at double size in 0.5 s, and the flourish then brings them
// down to normal size. Only the opponent's sequence carries the callback to the next stage, so its
// length sets the pace.
void Battle_Connecting::showAvatars() {
  bannerText_->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.7f, 1)));
  playerAvatar_->setScale(2);
  opponentAvatar_->setScale(2);
  playerAvatar_->runAction(engine::Sequence::create(
      engine::EaseExponentialOut::create(engine::MoveBy::create(0.5f, {kOffStage, 0})),
      flourish(kPlayerPlace, -360)));
  engine::audio().playEffect("NewEntrySFX.mp3");
  opponentAvatar_->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, {-kOffStage, 0}),
                                                      then([this] { showOpponent(); })));
}

void Battle_Connecting::showOpponent() {
  opponentAvatar_->runAction(flourish(kOpponentPlace, 360));
  opponentFlag_->setVisible(true);
  for (const auto& plate : {firstPlate_, secondPlate_}) {
    plate->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)));
  }
  engine::audio().playEffect("LS_EntryEFX.mp3");
  vsParticles_->resetSystem();
  vsStars_->resetSystem();
  vsBadge_->setVisible(true);
  // The wait and the growth take 0.8 s, longer than the 0.3 s flourish, so the opponent's portrait
  // has landed before startSearch hides it.
  vsBadge_->runAction(engine::Sequence::create(
      engine::Delay::create(0.3f), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)),
      then([this] { startSearch(); })));
}

void Battle_Connecting::startSearch() {
  vsLight_->runAction(engine::FadeIn::create(0.5f));
  // The still portrait stands above the window and would cover the reel, so it goes as the reel
  // appears.
  opponentAvatar_->setVisible(false);
  reelPanel_->setVisible(true);
  flagCounter_ = 1;
  // The background only serves as a timer here: the spin starts after 1 s, the result shows at 2.5
  // s and the scene changes at 3.5 s. The spin has 1.5 s, so anything that must finish before the
  // result has to fit in that.
  background_->runAction(engine::Sequence::create(
      engine::Delay::create(1), then([this] { fillAndSpin(); }), engine::Delay::create(1.5f),
      then([this] { showConnected(); }), engine::Delay::create(1), then([this] { handOver(); })));
}

void Battle_Connecting::fillAndSpin() {
  const int first = engine::randomInt(80, 90);
  const int second = engine::randomInt(60, 80);
  for (const auto& [plate, percent] : {std::pair{firstPlate_, first}, {secondPlate_, second}}) {
    // Filling takes 2 s, so the bars are still growing when the result shows and finish 0.5 s
    // before the scene changes.
    plate->children().front()->runAction(
        engine::ProgressFromTo::create(2, 0, static_cast<float>(percent)));
  }
  // Six cycles of 0.16 s last 0.96 s, within the 1.5 s before showConnected. If they ran longer, a
  // later cycle would overwrite the opponent's real flag.
  opponentFlag_->runAction(engine::Repeat::create(
      engine::Sequence::create(
          then([this] { opponentFlag_->setPicture(flagPicture(++flagCounter_)); }),
          engine::Delay::create(kFlagCycleSeconds)),
      kFlagCycles));
  reel_->setContentOffsetInDuration(reel_->minContentOffset(), 1);
  engine::audio().stopAllEffects();
  engine::audio().playEffect("SpineSFX.mp3", true);
}

void Battle_Connecting::showConnected() {
  // Stopping comes first because it ends every effect, the spin sound included, and would also cut
  // off the one started next.
  engine::audio().stopAllEffects();
  engine::audio().playEffect("LevelUpSFX.mp3");
  opponentFlag_->setPicture(flagPicture(OppositeBattleFlag));
  status_->setText("Connected");
  reelPanel_->setVisible(false);
  opponentAvatar_->setPicture(avatarPicture(OppositeBattleAvatar));
  opponentAvatar_->setVisible(true);
}

// Reached about 5.3 s after viewStart: 0.5 for the banner, 0.5 for the portraits, 0.8 for the
// badge and 3.5 for the search.
void Battle_Connecting::handOver() {
  engine::Director::instance().replaceScene(MakeUpDressUp::createScene());
}
