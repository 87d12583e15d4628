/*
 * Shows the player's profile with level, statistics and coins, and lets the player pick an avatar
 * from a popup. init() first draws the level from the loaded globals, then corrects it from the
 * battle wins, and after that plays a waiting level-up effect on the same label. The avatar popup
 * is built once and parked above the view; while it is open it takes the touches of the whole
 * screen. A tapped avatar is stored at once, so the save button has only to close the popup.
 * Closing the profile brings the icon ad back to where the level screen had it and pops the scene.
 */
#include "screens/meta/UserProfile.h"

#include <algorithm>
#include <string>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "screens/common/BottomMask.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/InputGuard.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"
#include "screens/meta/MetaWidgets.h"

namespace {

constexpr float kParkedHeight = 1500;
// Tags shown are held to 1 through 13, while the level number itself has no upper limit here.
constexpr int kHighestTag = 13;
constexpr engine::Vec2 kSelectionOffset{40, -40};

std::string avatarPicture(int avatar) {
  return "Avatar_" + std::to_string(avatar) + ".png";
}

// There is no picture for tag 0, which the first win stores; it shows as tag 1.
std::string tagPicture(int tag) {
  return "Profile_Tag_" + std::to_string(std::max(tag, 1)) + ".png";
}

std::string levelText(int level) {
  return "Level: " + std::to_string(level);
}

// Lays avatars out in rows of three, counted from 1: avatar 5 has column index 4 % 3 = 1 and row
// index 4 / 3 = 1, which gives {320, 635}. The number must lie in 1 to 12, as 0 or 13 would index
// outside the tables.
engine::Vec2 avatarPosition(int avatar) {
  constexpr float kColumns[] = {110, 320, 530};
  constexpr float kRows[] = {785, 635, 485, 335};
  return {kColumns[(avatar - 1) % 3], kRows[(avatar - 1) / 3]};
}

std::shared_ptr<engine::TextLabel> addLabel(engine::Node& parent, const std::string& text,
                                            engine::Vec2 position, float fontSize) {
  auto label = engine::TextLabel::create(text, kScoreFont, fontSize);
  label->setPosition(position);
  parent.addChild(label);
  return label;
}

// The tag number equals the level here, so both keys get the same value.
void storeLevel(int level) {
  auto& store = engine::settings();
  store.setInt(keys::CountLevel, level);
  store.setInt(keys::AvatarTag, level);
}

// Both globals are overwritten from the store, which undoes the clamping that buildLevel() applied
// to the tag.
void loadLevel() {
  CurrentLevel = engine::settings().getInt(keys::CountLevel);
  AvatarTagSelected = engine::settings().getInt(keys::AvatarTag);
}

engine::Vec2 gameLayerOrigin() {
  return {GameLayerPositionX, GameLayerPositionY};
}

engine::Vec2 parkedPopupPosition() {
  return {GameLayerPositionX, GameLayerPositionY + kParkedHeight};
}

// The squash takes 0.45 s in all and ends at scale 1, so the button is left undistorted.
constexpr std::array<SquashStep, 3> kButtonSquash{
    {{1.05f, 0.98f, 0.15f}, {0.98f, 1.05f, 0.15f}, {1, 1, 0.15f}}};

}  // namespace

engine::ScenePtr UserProfile::createScene() {
  return createScreenScene<UserProfile>();
}

bool UserProfile::init() {
  setAnalyticsScreen("UserProfile");
  Bannerly::hideIconAd();

  contentLayer = createContentLayer();
  contentLayer->setScale(meanScreenScale());
  addChild(contentLayer);
  background = addSprite(*contentLayer, "Makeup_Background.png", {320, 568});
  coverVisibleArea(*background);
  // Touches are ignored for the first second. The guard sits on the background, which therefore
  // has to exist before it.
  blockInput(*background, 1);

  buildBoard();
  buildLevel();
  // This changes the label and tag made by buildLevel() and has to come after it; playLevelUp()
  // needs the same label.
  deriveLevelFromBattleWins();
  playLevelUp();
  buildStatistics();
  buildAvatarPopup();

  addBottomMask(*this);
  listenForTouches(*this, [this](const engine::Touch& touch) { onTouchBegan(touch); });
  // Keys are heard but do nothing, the back key included.
  listenForKeys(*this, [](int /*keyCode*/) {});
  enableInput(true);
  return true;
}

void UserProfile::buildBoard() {
  auto stars = engine::ParticleSystem::create("LvlStarParticle1.plist");
  stars->setPosition(320, 568);
  contentLayer->addChild(stars, 30);
  addSprite(*contentLayer, "Profile_Popup.png", {320, 568});
  addSpinningCoin(*contentLayer, {215, 715});
  closeButton = addSprite(*contentLayer, "Popup_CloseBtn.png", {564, 889});
  // The leading :: picks the helper at the top, because inside the class the member of the same
  // name hides it.
  avatarPicture = addSprite(*contentLayer, ::avatarPicture(AvatarSelected), {315, 831});
  const engine::Size avatar = avatarPicture->contentSize();
  addSprite(*avatarPicture, "Avatar_Edit.png", {avatar.width / 2, avatar.height / 2});

  auto coins = engine::TextLabel::create(std::to_string(CountCoin), kScoreFont, 25, 90);
  coins->setPosition(230, 670);
  contentLayer->addChild(coins);
}

void UserProfile::buildLevel() {
  levelLabel = addLabel(*contentLayer, levelText(CurrentLevel), {367, 719}, 30);
  // A tag of 0 becomes 1 and one above 13 becomes 13, in memory only; the store is not touched.
  AvatarTagSelected = std::clamp(AvatarTagSelected, 1, kHighestTag);
  levelTag = addSprite(*contentLayer, tagPicture(AvatarTagSelected), {368, 678});
}

// Up to 22 wins the level follows from the win count at every opening; from 23 on the battle
// result raises the stored level itself and the profile only shows it.
void UserProfile::deriveLevelFromBattleWins() {
  const int wins = countBattleWin;
  // Without a win, the level and tag drawn by buildLevel() stay, and nothing is stored.
  if (wins <= 0) {
    return;
  }
  loadLevel();
  const int storedLevel = CurrentLevel;
  const int storedTag = AvatarTagSelected;
  int level = 0;
  if (wins == 1) {
    level = 0;  // shows tag 1, there being no tag 0
  } else if (wins <= 14) {
    // Two wins make one level, rounded down: 2 and 3 wins give 1, 9 give 4 and 14 give 7.
    level = wins / 2;
  } else if (wins <= 17) {
    // From 15 to 17 wins the stored pair is shown as it is and nothing is written.
    showLevel(storedLevel, storedTag);
    return;
  } else if (wins <= 21) {
    level = 8;
  } else if (wins == 22) {
    level = 9;
  } else {
    // Only the tag is capped: a stored level and tag of 15 show as "Level: 15" with the picture of
    // tag 13.
    showLevel(storedLevel, std::min(storedTag, kHighestTag));
    return;
  }
  showLevel(level, level);
  storeLevel(level);
  // Reading back brings CurrentLevel and AvatarTagSelected into line with what was just stored and
  // shown.
  loadLevel();
}

void UserProfile::showLevel(int level, int tag) {
  levelLabel->setText(levelText(level));
  levelTag->setPicture(tagPicture(tag));
}

void UserProfile::playLevelUp() {
  auto& store = engine::settings();
  if (!store.getBool(keys::isLevelIncrease)) {
    return;
  }
  // The flag is cleared and flushed before the effect starts, so one rise in level is celebrated
  // once. The level screen reads the same flag for its red dot.
  store.setBool(keys::isLevelIncrease, false);
  store.flush();
  // Each round tints for half a second and returns to white in another, so the label has its own
  // colour again after 2 s.
  levelLabel->runAction(engine::Repeat::create(
      engine::Sequence::create(engine::TintTo::create(0.5f, {200, 100, 150}),
                               engine::TintTo::create(0.5f, {255, 255, 255})),
      2));
  engine::audio().playEffect("LevelUpSFX.mp3");
}

void UserProfile::buildStatistics() {
  // With no single game played the average is 0, which also avoids dividing by zero. The division
  // drops the fraction: 250 points in 3 games show as 83.
  const int averageScore = SingleGamePlay1 == 0 ? 0 : AverageScoreCount / SingleGamePlay1;
  // Each pair is a height on the board and its number: the upper three rows are for single play,
  // the lower three for battles.
  const std::pair<float, int> rows[] = {
      {545, SingleGamePlay1}, {495, averageScore},   {446, SingleCoinEarn1},
      {326, BattleGamePlay1}, {276, countBattleWin}, {226, BattleCoinEarn1},
  };
  for (const auto& [y, value] : rows) {
    addLabel(*contentLayer, std::to_string(value), {465, y}, 30);
  }
}

void UserProfile::buildAvatarPopup() {
  avatarPopupLayer = createContentLayer();
  avatarPopupLayer->setScale(meanScreenScale());
  avatarPopupLayer->setPosition(parkedPopupPosition());
  addChild(avatarPopupLayer, 5);

  avatarDim = addSprite(*avatarPopupLayer, "Transprant.png", {320, 568});
  coverVisibleArea(*avatarDim);
  avatarDim->setOpacity(0);
  addSprite(*avatarPopupLayer, "Avtar_Popup.png", {320, 559});
  // Inert until the popup has opened.
  for (int avatar = 1; avatar <= kAvatarCount; ++avatar) {
    avatarChoices[avatar] =
        addSprite(*avatarPopupLayer, ::avatarPicture(avatar), avatarPosition(avatar));
    makeInert(*avatarChoices[avatar]);
  }
  // The mark sits at the lower right of the chosen avatar: for avatar 5 at {320, 635} it is placed
  // at {360, 595}. AvatarSelected must therefore be a valid avatar number here.
  selectionMark = addSprite(*avatarPopupLayer, "Avtar_Selected.png",
                            avatarPosition(AvatarSelected) + kSelectionOffset);
  saveButton = addSprite(*avatarPopupLayer, "Avtar_SaveBtn.png", {323, 175});
  makeInert(*saveButton);
}

void UserProfile::AvatarPopupOpen() {
  // The flag is set before the slide, so touches already belong to the popup, though its buttons
  // become active only when it has arrived.
  isAvatarPopupOpen = true;
  engine::audio().playEffect("pop up Window open.mp3");
  blockInput(*background, 0.6f);
  avatarPopupLayer->runAction(engine::Sequence::create(
      engine::EaseBackOut::create(engine::MoveTo::create(0.5f, gameLayerOrigin())),
      engine::CallFunc::create([this] {
        avatarDim->runAction(engine::FadeTo::create(0.5f, 255));
        for (int avatar = 1; avatar <= kAvatarCount; ++avatar) {
          // Closing does not make the choices inert again; from then on it is the cleared open
          // flag that keeps touches from reaching them.
          makeActive(*avatarChoices[avatar]);
        }
        makeActive(*saveButton);
      })));
}

void UserProfile::onTouchBegan(const engine::Touch& touch) {
  if (isInputBlocked(*background)) {
    return;
  }
  const engine::Vec2 at = touch.location;
  if (isAvatarPopupOpen) {
    touchAvatarPopup(at);
    return;
  }
  if (isTouchOnActive(*closeButton, at)) {
    engine::audio().playEffect("TapSFX4.mp3");
    blockInput(*background, 1.5f);
    squash(*closeButton, kButtonSquash, [this] { close(); });
  } else if (isTouchOnActive(*avatarPicture, at)) {
    tapSound();
    blockInput(*background, 1.5f);
    // The 0.45 s squash and the 0.5 s slide of the popup together stay inside the 1.5 s guard.
    squash(*avatarPicture, kButtonSquash, [this] { AvatarPopupOpen(); });
  }
}

void UserProfile::touchAvatarPopup(engine::Vec2 at) {
  if (isTouchOnActive(*saveButton, at)) {
    tapSound();
    // The dim fades during the 0.6 s button press and is gone when the layer starts to slide. With
    // the 0.5 s slide, closing takes 1.1 s, less than the guard.
    avatarDim->runAction(engine::FadeTo::create(0.6f, 0));
    blockInput(*background, 1.5f);
    saveButton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 0.8f), engine::ScaleTo::create(0.3f, 1),
        engine::CallFunc::create([this] { closeAvatarPopup(); })));
  }
  for (int avatar = 1; avatar <= kAvatarCount; ++avatar) {
    if (isTouchOnActive(*avatarChoices[avatar], at)) {
      chooseAvatar(avatar);
      break;
    }
  }
}

// Saves the avatar right at the tap and also changes the picture on the board behind the popup, so
// there is nothing left to confirm and no way back except choosing another.
void UserProfile::chooseAvatar(int avatar) {
  engine::audio().playEffect("TapSFX11.mp3");
  auto& choice = *avatarChoices[avatar];
  choice.runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.9f),
                                            engine::ScaleTo::create(0.3f, 1)));
  selectionMark->setPosition(choice.position() + kSelectionOffset);
  auto& store = engine::settings();
  store.setInt(keys::Avatar, avatar);
  store.flush();
  // The global is what buildBoard() reads when the profile is next opened, so it must follow the
  // store.
  AvatarSelected = store.getInt(keys::Avatar);
  avatarPicture->setPicture(::avatarPicture(AvatarSelected));
}

void UserProfile::closeAvatarPopup() {
  engine::audio().playEffect("pop up Window close.mp3");
  avatarPopupLayer->runAction(engine::Sequence::create(
      engine::EaseBackIn::create(engine::MoveTo::create(0.5f, parkedPopupPosition())),
      engine::CallFunc::create([this] { isAvatarPopupOpen = false; })));
}

void UserProfile::close() {
  if (Bannerly::isIconADLoaded()) {
    // The level screen stored the position in design units of 640 x 1136, so it is scaled to the
    // real screen: at a width of 1280, x = 90 becomes 180. The 10 is added after scaling and stays
    // the same on every screen.
    const float sx = screenSize.width / 640;
    const float sy = screenSize.height / 1136;
    Bannerly::showIconAd(StoreiconadX * sx, StoreiconadY * sy + 10, 100, 100);
  } else {
    Bannerly::hideIconAd();
  }
  // Popping returns to the level screen that pushed this one, so the ad has to be placed before
  // it.
  engine::Director::instance().popScene();
}
