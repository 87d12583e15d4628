#include <cmath>
#include <span>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"

using namespace dressup;

namespace {

// Where a category's item lands and sparkles, by category (element 0 unused). Category 6 has
// a target per slot (see flyInTarget).
constexpr MakeUpDressUp::PerCategory<engine::Vec2> kDressSpots{{
    {},
    {181, 450},
    {188, 672},
    {185, 369},
    {178, 142},
    {71, 721},
    {32, 740},
    {180, 714},
    {180, 655},
    {368, 550},
    {181, 700},
}};

constexpr MakeUpDressUp::PerTool<engine::Vec2> kToolSpots{{
    {},
    {202, 565},
    {198, 638},
    {198, 638},
    {198, 638},
    {202, 506},
    {188, 904},
    {214, 293},
    {52, 569},
}};

constexpr engine::Vec2 kToolCompleteParticleSpot{342, 566};
constexpr engine::Vec2 kCategory10Sparkle{181, 637};

engine::Vec2 flyInTarget(int category, int slot) {
  if (category != 6) {
    return kDressSpots[category];
  }
  switch (slot) {
    case 1:
    case 8:
    case 10:
    case 14:
      return {33, 683};
    case 2:
    case 4:
      return {88, 560};
    case 3:
    case 12:
      return {16, 686};
    default:
      return kDressSpots[6];
  }
}

// Tools whose layer falls back to a start texture when their item is taken off; the others
// hide their layer.
bool hasStartTexture(int tool) {
  return tool == 2 || tool == 4 || tool == 5 || tool == 6;
}

void resetThumb(engine::Sprite& thumb) {
  thumb.stopAllActions();
  makeActive(thumb);
  thumb.setColor(kWhite);
}

// A chosen thumbnail turns over: its width folds to nothing and opens again.
engine::FiniteTimeActionPtr flip() {
  return engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0, 1)),
                                  engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1, 1)));
}

engine::ActionPtr selectedPulse() {
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::TintTo::create(0.5f, kSelectedTint), engine::TintTo::create(0.5f, kWhite)));
}

engine::FiniteTimeActionPtr squash() {
  return engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.98f, 1.05f),
                                  engine::ScaleTo::create(0.15f, 1.05f, 0.98f),
                                  engine::ScaleTo::create(0.15f, 1, 1));
}

engine::FiniteTimeActionPtr bounce(float factor) {
  return engine::Sequence::create(engine::ScaleTo::create(0.3f, factor),
                                  engine::ScaleTo::create(0.3f, 1));
}

// The first thumbnail of `thumbs[first..last]` under the touch that can be hit.
template <class Thumbs>
int hitThumb(const Thumbs& thumbs, int first, int last, engine::Vec2 location) {
  for (int i = first; i <= last; ++i) {
    if (isTouchOnActive(*thumbs[i], location)) {
      return i;
    }
  }
  return -1;
}

bool isInList(const engine::ScrollView& list, engine::Vec2 location) {
  return list.viewRect().contains(location);
}

}  // namespace

void MakeUpDressUp::onTouchEnded(const engine::Touch& touch) {
  if (isInputClosed() || isPreviewMode || isScorePopupOpen || isInfoPopupOpen ||
      isMoreCoinPopupOpen) {
    return;
  }
  if (isTimeCompletePopupOpen || isTimesUpPopupOpen) {
    return;
  }
  const engine::Vec2 end = convertToNodeSpace(touch.location);
  const engine::Vec2 moved = end - touchBeganPoint;
  if (std::hypot(moved.x, moved.y) >= kTapRadius) {
    return;
  }
  const engine::Vec2 location = touch.location;
  if (isInList(*categoryList, location) && !isInputBlocked(*background)) {
    const int n = isMakeupMode ? hitThumb(toolThumbs, 1, kTools, location)
                               : hitThumb(categoryThumbs, 1, kDressCategories, location);
    if (n > 0) {
      chooseCategory(n);
    }
  }
  for (ItemList* list : {&dressItems, &makeupItems}) {
    if (isInList(*list->view, location) && !isInputBlocked(*background)) {
      const int k = hitThumb(list->thumbs, 0, kLastSlot, location);
      if (k >= 0) {
        list == &dressItems ? chooseDressSlot(k, location) : chooseToolSlot(k);
      }
    }
  }
}

void MakeUpDressUp::chooseCategory(int n) {
  tapSound();
  const char* plain = isMakeupMode ? "MP_MainThumb_%d.png" : "DP_MainThumb_%d.png";
  const int count = isMakeupMode ? kTools : kDressCategories;
  const std::span<std::shared_ptr<engine::Sprite>> thumbs =
      isMakeupMode ? std::span<std::shared_ptr<engine::Sprite>>(toolThumbs)
                   : std::span<std::shared_ptr<engine::Sprite>>(categoryThumbs);
  for (int i = 1; i <= count; ++i) {
    thumbs[i]->setTexture(printfText(plain, i));
    makeActive(*thumbs[i]);
  }
  engine::Sprite& hit = *thumbs[n];
  makeInert(hit);
  blockInput(*background, 1.2f);
  (isMakeupMode ? currentTool : currentDressCategory) = n;
  hit.runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 0.85f),
                                         engine::ScaleTo::create(0.4f, 1)));
  hit.setTexture(
      printfText(isMakeupMode ? "MP_MainThumb_Select_%d.png" : "DP_MainThumb_Select_%d.png", n));
  hit.runAction(flip());
  SubPanelcome();
}

void MakeUpDressUp::SubPanelcome() {
  itemsPerPanel = kLastSlot;
  ItemList& list = isMakeupMode ? makeupItems : dressItems;
  ItemList& other = isMakeupMode ? dressItems : makeupItems;
  const char* thumbPattern = isMakeupMode ? "MP_SubThumb_%d_%d.png" : "DP_SubThumb_%d_%d.png";
  const int owner = isMakeupMode ? currentTool : currentDressCategory;
  const int selection =
      isMakeupMode ? selectedToolItem[currentTool] : selectedDressItem[currentDressCategory];

  other.view->setPositionX(kHiddenItemListX);
  if (isMakeupMode) {
    list.view->setPosition(0, 0);
  } else {
    list.view->setPositionX(0);
  }
  list.view->setTouchEnabled(false);
  list.view->setContentOffset({0, 0});

  auto& store = engine::settings();
  for (int k = 1; k <= itemsPerPanel; ++k) {
    list.thumbs[k]->setVisible(false);
    if (k >= kFirstLockedSlot) {
      list.locks[k]->setVisible(lockKindOf(k) == LockKind::kCoin || LockManage);
      if (store.getBool(purchaseKey(isMakeupMode, owner, k))) {
        list.locks[k]->setVisible(false);
      }
    }
  }
  for (int k = 1; k <= itemsPerPanel; ++k) {
    engine::Sprite& thumb = *list.thumbs[k];
    thumb.stopAllActions();
    thumb.setTexture(printfText(thumbPattern, owner, k));
    thumb.setVisible(true);
    resetThumb(thumb);
  }
  if (selection != 0) {
    makeInert(*list.thumbs[selection]);
    list.thumbs[selection]->runAction(selectedPulse());
  }
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  auto view = list.view;
  scrollToTop(*view);
  background->runAction(engine::Sequence::create(
      engine::Delay::create(1), engine::CallFunc::create([view] { view->setTouchEnabled(true); })));
}

bool MakeUpDressUp::tapLockedSlot(ItemList& list, int owner, int k) {
  engine::Sprite* lock = list.locks[k].get();
  if (k < kFirstLockedSlot || lock == nullptr || !lock->isVisible()) {
    return false;
  }
  PassPnlIsMakeup = &list == &makeupItems;
  PassPnlNumber = owner;
  HideValue = k;
  list.thumbs[k]->runAction(squash());
  if (lockKindOf(k) == LockKind::kCoin) {
    coinUnlock(k);
  } else {
    videoUnlock();
  }
  return true;
}

void MakeUpDressUp::markChosen(ItemList& list, int k) {
  for (auto& thumb : list.thumbs) {
    resetThumb(*thumb);
  }
  engine::Sprite& hit = *list.thumbs[k];
  makeInert(hit);
  hit.runAction(
      engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.3f, 0.8f)),
                               engine::ScaleTo::create(0.3f, 1)));
  hit.runAction(selectedPulse());
  hit.runAction(flip());
  previewButton->setVisible(true);
  makeActive(*previewButton);
}

void MakeUpDressUp::chooseDressSlot(int k, engine::Vec2 location) {
  const int c = currentDressCategory;
  tapSound();
  blockInput(*background, 1);
  if (k == 0) {
    removeDressItem(c);
    return;
  }
  if (tapLockedSlot(dressItems, c, k)) {
    return;
  }
  markChosen(dressItems, k);
  selectedDressItem[c] = k;
  wearDress(c, k, location);
}

void MakeUpDressUp::removeDressItem(int c) {
  dressItems.thumbs[0]->runAction(bounce(0.9f));
  dressApplied[c] = false;
  engine::Sprite& worn = *dressItems.thumbs[selectedDressItem[c]];
  worn.stopAllActions();
  worn.runAction(engine::TintTo::create(0.5f, kWhite));
  makeActive(worn);
  selectedDressItem[c] = 0;
  if (c <= 3) {
    dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
    dressLayer[1]->setVisible(true);
    dressLayer[2]->setVisible(false);
    dressLayer[3]->setVisible(false);
  } else {
    // Layer 4 stays on in its first texture; the others go.
    dressLayer[c]->setTexture(printfText("DP_UseItmes_%d_1.png", c));
    dressLayer[c]->setVisible(c == 4);
  }
  dressUsed[c] = false;
}

void MakeUpDressUp::wearDress(int c, int k, engine::Vec2 location) {
  if (c == 1) {
    selectedDressItem[2] = 0;
    selectedDressItem[3] = 0;
    dressLayer[1]->setVisible(true);
    dressLayer[2]->setVisible(false);
    dressLayer[3]->setVisible(false);
    dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
    revealDress(c, k, 2);
  } else if (c <= 3) {
    // Layers 2 and 3 are worn together, each in the texture it last had.
    selectedDressItem[1] = 0;
    dressLayer[1]->setVisible(false);
    dressLayer[2]->setVisible(true);
    dressLayer[3]->setVisible(true);
    revealDress(c, k, 3);
  } else {
    flyInDress(c, k, location);
  }
}

// The item's picture rolls down over its layer from the top, then the layer takes it.
void MakeUpDressUp::revealDress(int c, int k, int z) {
  const std::string picture = printfText("DP_UseItmes_%d_%d.png", c, k);
  auto bar = engine::ProgressBar::create(picture);
  bar->setMidpoint({0, 1});
  bar->setBarChangeRate({0, 1});
  bar->setPercentage(0);
  bar->setPosition(dressLayer[c]->position());
  bar->setScale(1.2f);
  character->addChild(bar, z);
  bar->runAction(
      engine::Sequence::create(engine::Spawn::create(engine::ProgressFromTo::create(0.5f, 0, 100),
                                                     engine::ScaleTo::create(0.5f, 1)),
                               engine::CallFunc::create([this, c, picture] {
                                 if (c == 2 || c == 3) {
                                   dressLayer[1]->setVisible(false);
                                 }
                                 finishDress(c, picture, kDressSpots[c]);
                               }),
                               engine::RemoveSelf::create()));
}

// The item's picture flies from the list onto the character.
void MakeUpDressUp::flyInDress(int c, int k, engine::Vec2 location) {
  const std::string picture = printfText("DP_UseItmes_%d_%d.png", c, k);
  const engine::Vec2 target = flyInTarget(c, k);
  auto flying = engine::Sprite::create(picture);
  flying->setScale(0.2f);
  flying->setPosition(itemPanel->position().x, contentLayer->convertToNodeSpace(location).y + 200);
  contentLayer->addChild(flying, 10);
  flying->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(0.3f, target),
                            engine::ScaleTo::create(0.3f, 0.3f)),
      engine::CallFunc::create([this, c, picture, target] { finishDress(c, picture, target); }),
      engine::RemoveSelf::create()));
}

void MakeUpDressUp::finishDress(int c, const std::string& picture, engine::Vec2 effectSpot) {
  dressLayer[c]->setTexture(picture);
  dressLayer[c]->setVisible(true);
  Tool_Complete_Particle(effectSpot, false);
  dressUsed[c] = true;
  dressApplied[c] = true;
}

void MakeUpDressUp::chooseToolSlot(int k) {
  const int t = currentTool;
  tapSound();
  blockInput(*background, 1);
  if (k == 0) {
    removeToolItem(t);
    return;
  }
  if (tapLockedSlot(makeupItems, t, k)) {
    return;
  }
  markChosen(makeupItems, k);
  selectedToolItem[t] = k;
  applyMakeup(t, k);
}

void MakeUpDressUp::removeToolItem(int t) {
  makeupItems.thumbs[0]->runAction(bounce(0.9f));
  resetThumb(*makeupItems.thumbs[selectedToolItem[t]]);
  selectedToolItem[t] = 0;
  toolApplied[t] = false;
  if (hasStartTexture(t)) {
    makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_0.png", t));
    makeupLayer[t]->setVisible(true);
  } else {
    makeupLayer[t]->setVisible(false);
  }
  if (t == 6) {
    frontHair->setTexture("MP_UseHair_Front_1.png");
    frontHair->setVisible(false);
  }
  toolUsed[t] = false;
}

void MakeUpDressUp::applyMakeup(int t, int k) {
  makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_%d.png", t, k));
  makeupLayer[t]->setVisible(true);
  if (t == 6) {
    frontHair->setTexture(printfText("MP_UseHair_Front_%d.png", k));
    frontHair->setVisible(true);
  }
  if (t == 7 || t == 8) {
    makeupLayer[t]->setOpacity(0);
    makeupLayer[t]->runAction(engine::FadeTo::create(0.5f, 255));
  }
  if (t == 8) {
    toolCompleteParticle->setPosition(kToolCompleteParticleSpot);
    toolCompleteParticle->resetSystem();
  }
  Tool_Complete_Particle(kToolSpots[t], false);
  toolUsed[t] = true;
  toolApplied[t] = true;
}

void MakeUpDressUp::Tool_Complete_Particle(engine::Vec2 position, bool flag) {
  if (flag) {
    ++countViewDone;
    engine::audio().playEffect("cheer.mp3");
    fallingStar->resetSystem();
    return;
  }
  static constexpr const char* kSparkles[] = {"Sparkle_4.mp3", "Sparkle_5.mp3", "particle 1.mp3",
                                              "particle 2.mp3", "BoxShow.mp3"};
  engine::audio().playEffect(kSparkles[engine::randomInt(1, 5) - 1]);
  if (isMakeupMode) {
    mkToolCompltPart->setPosition(position);
    mkToolCompltPart->resetSystem();
    return;
  }
  const int c = currentDressCategory;
  if (c == 1 || c == 3 || c == 10) {
    // These categories sparkle at their own spot whatever the caller passes.
    charDressParticle->setPosition(c == 10 ? kCategory10Sparkle : kDressSpots[c]);
    charDressParticle->resetSystem();
    return;
  }
  toolCompltPart->setPosition(position);
  toolCompltPart->resetSystem();
}

void MakeUpDressUp::switchMode() {
  makeupItems.view->setTouchEnabled(false);
  makeupItems.view->setContentOffset({0, 0});
  categoryList->setContentOffset({0, 0});
  const bool toMakeup = !isMakeupMode;
  categoryList->setContentSize(
      {kCategoryListView.width, toMakeup ? kToolCategoryContent : kDressCategoryContent});
  if (toMakeup) {
    character->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, kMakeupCharacterScale),
                              engine::MoveTo::create(0.5f, kMakeupCharacterPlace)));
    currentDressCategory = 1;
  } else {
    character->runAction(engine::Spawn::create(engine::ScaleTo::create(0.8f, kDressCharacterScale),
                                               engine::MoveTo::create(0.8f, kDressCharacterPlace)));
    currentTool = 1;
  }
  isMakeupMode = toMakeup;
  modeSwitchButton->setTexture(toMakeup ? "MD_RedirectBtn_2.png" : "MD_RedirectBtn_1.png");

  auto fadeSet = [](auto& thumbs, int count, const char* plain, std::uint8_t opacity) {
    for (int i = 1; i <= count; ++i) {
      if (plain != nullptr) {
        thumbs[i]->setTexture(printfText(plain, i));
      }
      thumbs[i]->runAction(engine::FadeTo::create(0.5f, opacity));
    }
  };
  if (toMakeup) {
    fadeSet(categoryThumbs, kDressCategories, nullptr, 0);
    fadeSet(toolThumbs, kTools, "MP_MainThumb_%d.png", 255);
    toolThumbs[currentTool]->setTexture(printfText("MP_MainThumb_Select_%d.png", currentTool));
  } else {
    fadeSet(toolThumbs, kTools, nullptr, 0);
    fadeSet(categoryThumbs, kDressCategories, "DP_MainThumb_%d.png", 255);
    categoryThumbs[currentDressCategory]->setTexture(
        printfText("DP_MainThumb_Select_%d.png", currentDressCategory));
  }

  scrollToTop(*categoryList);
  auto list = categoryList;
  background->runAction(engine::Sequence::create(
      engine::Delay::create(1), engine::CallFunc::create([list] { list->setTouchEnabled(true); })));
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  SubPanelcome();
}
