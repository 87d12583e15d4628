/*
 * Runs the title scene as a chain of actions in which each step starts the next from its end
 * callback: the characters slide in, the play button pops up, the idle loops begin and, a second
 * later, the title loop. The bottom light is a separate chain that keeps restarting itself.
 * Touches on the sprites are tested by hand in touchBegan, which ignores them while the background
 * carries an input block. Pressing play turns input off, drops the scheduled callbacks and
 * replaces the scene after a bounce and a short pause.
 */
#include "screens/front/MainScreen.h"

#include <string>

#include "app/GameState.h"
#include "bridge/AdSponsor.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "screens/common/BottomMask.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/IconAd.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/Sprites.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/LevelScreen.h"

namespace {

constexpr float kBottomRowY = 95;
// The bottom row stands in front of the two characters, whose feet reach down to it.
constexpr int kBottomRowZ = 15;
// Used twice for each character: as the offset it is built with and as the distance viewStart
// moves it back. Both uses must agree, or the characters stop in the wrong place.
constexpr float kSlide = 1000;
constexpr engine::Vec2 kIconFrameInView{565, kBottomRowY};
constexpr engine::Vec2 kPlayPlace{320, 300};
constexpr engine::Vec2 kTitlePlace{320, 900};
// Additive glow: the picture brightens what is below it.
constexpr engine::BlendFunc kGlow{engine::BlendFactor::kDestinationColor,
                                  engine::BlendFactor::kOne};

std::shared_ptr<engine::Sprite> addGlow(engine::Node& parent, const std::string& picture,
                                        engine::Vec2 position) {
  auto sprite = addSprite(parent, picture, position);
  // Invisible until a caller fades it in or sets its opacity.
  sprite->setOpacity(0);
  // Each colour channel becomes below * (1 + picture): 0.4 under a picture value of 0.5 gives 0.6,
  // and black parts of the picture change nothing.
  sprite->setBlendFunc(kGlow);
  return sprite;
}

engine::FiniteTimeActionPtr call(std::function<void()> function) {
  return engine::CallFunc::create(std::move(function));
}

}  // namespace

engine::ScenePtr MainScreen::createScene() {
  return createScreenScene<MainScreen>();
}

bool MainScreen::init() {
  setAnalyticsScreen("Mainscreen");
  IscomeFromMS = true;
  isLevelScreenOpn = false;
  buildElements();
  // Covers the entrance, which needs 0.5 s for the slide, 0.8 s for the play button and 1 s before
  // the title loop, 2.3 s in all. The background must exist by now, as it carries the block that
  // touchBegan checks.
  blockInput(*background_, 2.5f);
  showIconAd();
  viewStart();
  BottomLight();
  scheduleOnce(
      "LoadBgMusic", [this](float) { LoadBgMusic(); }, 0.5f);
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*moreButton_, WobbleKind::kJelly),
                                   wobbleCandidate(*videoButton_, WobbleKind::kJelly),
                                   wobbleCandidate(*shareButton_, WobbleKind::kJelly),
                                   wobbleCandidate(*iconFrame_, WobbleKind::kPulse)});
  listenForTouches(*this, [this](const engine::Touch& touch) { touchBegan(touch); });
  listenForBackKey(*this, NativeBridge::ExitGame);
  enableInput(true);
  return true;
}

void MainScreen::buildElements() {
  content_ = createContentLayer();
  addChild(content_);
  engine::Node& content = *content_;
  background_ = addSprite(content, "MS_BG.png", {320, 568});
  coverVisibleArea(*background_);
  // The curtains frame the whole visible area, however tall or wide it is.
  auto curtain = addSprite(content, "MS_Cartain.png", {320, 568});
  const engine::Size visible = engine::Director::instance().visibleSize();
  curtain->setScale(visible.width / curtain->contentSize().width,
                    visible.height / curtain->contentSize().height);

  const float rowY = kBottomRowY - LongdeviceScaleYDiff;
  moreButton_ = addSprite(content, "New_more-game.png", {75, rowY}, kBottomRowZ);
  videoButton_ = addSprite(content, "New_Youtube_Btn.png", {195, rowY}, kBottomRowZ);
  shareButton_ = addSprite(content, "New_Whatsapp.png", {315, rowY}, kBottomRowZ);
  // Built one slide to the right of its place, at x = 1565, and hidden; showIconAd passes on the
  // place where it belongs.
  iconFrame_ = addSprite(content, "Icon_Frame.png", {kIconFrameInView.x + kSlide, rowY}, 300);
  iconFrame_->setVisible(false);

  glitters_[0] = addGlow(content, "MS_Glitter_1.png", kTitlePlace);
  glitters_[1] = addGlow(content, "MS_Glitter_2.png", kTitlePlace);
  auto stars = engine::ParticleSystem::create("StarParticle.plist");
  stars->setPosition(320, 568);
  content.addChild(stars);
  for (auto& light : lights_) {
    light = addGlow(content, "MS_Light.png", {320, 130});
  }
  girls_[0] = addSprite(content, "MS_Girl_1.png", {170 - kSlide, 560});
  girls_[1] = addSprite(content, "MS_Girl_2.png", {470 + kSlide, 560});
  title_ = addSprite(content, "MS_Title.png", kTitlePlace);
  playButton_ = addSprite(content, "MS_Play.png", kPlayPlace);
  playButton_->setScale(0);
  playParticles_ = engine::ParticleSystem::create("PlayBtnParticle.plist");
  playParticles_->setPosition(kPlayPlace);
  // Kept silent until play restarts the system, so the particles burst only on a press.
  playParticles_->stopSystem();
  content.addChild(playParticles_, 20);

  addBottomMask(*this);
}

void MainScreen::showIconAd() {
  // The y is worked out again with the long-device shift, because the constant holds the row's
  // unshifted height.
  showIconAdInFrame(*iconFrame_, {kIconFrameInView.x, kBottomRowY - LongdeviceScaleYDiff});
}

void MainScreen::viewStart() {
  engine::audio().playEffect("EntrySFX.mp3");
  // Moves by a distance, not to a point: this character goes from 1470 to 470 while the other goes
  // from -830 to 170. They take equally long, so only one of them needs the callback that
  // continues the entrance.
  girls_[1]->runAction(
      engine::EaseExponentialOut::create(engine::MoveBy::create(0.5f, {-kSlide, 0})));
  girls_[0]->runAction(engine::Sequence::create(
      engine::EaseExponentialOut::create(engine::MoveBy::create(0.5f, {kSlide, 0})),
      call([this] { popInPlayButton(); })));
}

void MainScreen::popInPlayButton() {
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  // Grows from the scale 0 set in buildElements. The pulse starts only from the callback, so two
  // scale actions do not work on the button at once.
  playButton_->runAction(engine::Sequence::create(
      engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, 1), 0.3f),
      call([this] { startIdleLoops(); })));
}

void MainScreen::startIdleLoops() {
  // One pulse takes 2 s: a second of rest, then half a second up to 1.2 and half a second back.
  playButton_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::Delay::create(1), engine::ScaleTo::create(0.5f, 1.2f),
                               engine::ScaleTo::create(0.5f, 1))));
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  for (const auto& glitter : glitters_) {
    glitter->runAction(engine::FadeIn::create(0.5f));
  }
  // The 1 s wait outlasts the glitters' 0.5 s fade-in, so the title loop's first fade-out of
  // glitter 2 does not collide with it.
  title_->runAction(
      engine::Sequence::create(engine::Delay::create(1), call([this] { loopTitle(); })));
}

// Each round of the title's loop flashes glitter 2 with it, so both keep the title's 4.5 s beat.
void MainScreen::loopTitle() {
  glitters_[0]->runAction(engine::RepeatForever::create(engine::RotateBy::create(15, 360)));
  engine::Sprite& glitter = *glitters_[1];
  // This lambda is copied into the repeating action and outlives the method. What it refers to is
  // the sprite itself, which glitters_ keeps alive, not a local.
  const auto flashGlitter = [&glitter] {
    // The jump to scale 3 falls between the fade-out and the fade-in, when the sprite is
    // invisible, so it seems to shrink into place from a large size. The flash takes 1.3 s and is
    // over well before the next 4.5 s round.
    glitter.runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(1), engine::ScaleTo::create(1, 0.5f)),
        call([&glitter] { glitter.setScale(3); }),
        engine::Spawn::create(engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1))));
  };
  title_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      call(flashGlitter), engine::ScaleTo::create(1, 0.5f),
      engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)), engine::Delay::create(3))));
}

void MainScreen::BottomLight() {
  // randomInt includes both ends, so 1 to 3 less 1 gives the indexes 0 to 2 of lights_.
  engine::Sprite& light = *lights_[static_cast<std::size_t>(engine::randomInt(1, 3) - 1)];
  // A light used before was left at full size and faded out, so both values are reset before it
  // grows again.
  light.setScale(0);
  light.setOpacity(255);
  // Whole design units in [80, 539) x [55, 218), drawn as every random number of the game is.
  const int x = engine::randomInt(80, 538);
  const int y = engine::randomInt(55, 217);
  light.setPosition(static_cast<float>(x), static_cast<float>(y));
  // A round lasts 0.5 + 1 + 2 + 1 = 4.5 s, and the next light is chosen only at its end, so one
  // light shows at a time. The callback comes from the action, so the calls do not nest.
  light.runAction(engine::Sequence::create(
      engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1), 0.3f),
      engine::Delay::create(1), engine::FadeOut::create(2), engine::Delay::create(1),
      call([this] { BottomLight(); })));
}

void MainScreen::LoadBgMusic() {
  // Read the flag against its name: true means the music has already been started, so coming back
  // to this screen does not start it again.
  if (isFirstTime) {
    return;
  }
  isFirstTime = true;
  engine::audio().playBackgroundMusic("BGMusic.mp3", true);
  engine::audio().setBackgroundMusicVolume(MusicSound);
}

void MainScreen::touchBegan(const engine::Touch& touch) {
  if (isInputBlocked(*background_)) {
    return;
  }
  const engine::Vec2 at = touch.location;
  // The first sprite hit takes the touch and the rest are not tested, so the order decides if two
  // of them overlap.
  if (isTouchOn(*videoButton_, at)) {
    engine::audio().playEffect("chat.mp3");
    AdSponsor::showVideoSponsorAds();
    return;
  }
  if (isTouchOn(*shareButton_, at)) {
    engine::audio().playEffect("bubble pop.mp3");
    AdSponsor::setFirebaseEvent("WhatsappClick");
    AdSponsor::shareGame();
    return;
  }
  if (isTouchOn(*playButton_, at)) {
    play();
    return;
  }
  if (isTouchOn(*moreButton_, at)) {
    engine::audio().playEffect("tap.mp3");
    Bannerly::showMoreApps();
  }
}

void MainScreen::play() {
  engine::audio().playEffect("Sparkle_4.mp3");
  // Keeps a second tap from starting another hand-over during the bounce and the pause.
  enableInput(false);
  // Done before the bounce and the delayed scene change are set up, so it cannot cancel them.
  unscheduleAllCallbacks();
  playParticles_->resetSystem();
  // The scene is replaced half a second after the bounce calls back, which leaves time for the
  // particles to be seen.
  pressBounce(*playButton_, 1, [this] {
    runAction(engine::Sequence::create(
        engine::Delay::create(0.5f),
        call([] { engine::Director::instance().replaceScene(LevelScreen::createScene()); })));
  });
}
