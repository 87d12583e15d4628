// The dress-up screen's category and item lists: what is shown, chosen, locked and taken off.
#include <cmath>
#include <span>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "screens/common/InputGuard.h"
#include "screens/common/Sprites.h"
#include "screens/common/TapSound.h"
#include "screens/common/TouchInput.h"

using namespace dressup;

namespace {

// Stopping the actions can catch a thumbnail part way through selectedPulse, so its colour has to
// be put back to white as well.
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

// One cycle takes 1 second, half towards the tint and half back. It has no end of its own: it runs
// until the thumbnail's actions are stopped, as resetThumb does.
engine::ActionPtr selectedPulse() {
  return engine::RepeatForever::create(engine::Sequence::create(
      engine::TintTo::create(0.5f, kSelectedTint), engine::TintTo::create(0.5f, kWhite)));
}

// Three steps of 0.15 s make a wobble of 0.45 s that ends at scale 1, so a tap on a locked slot
// leaves the thumbnail its normal size.
engine::FiniteTimeActionPtr squash() {
  return engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.98f, 1.05f),
                                  engine::ScaleTo::create(0.15f, 1.05f, 0.98f),
                                  engine::ScaleTo::create(0.15f, 1, 1));
}

// A factor below 1 dips and one above 1 swells: 0.9 shrinks to 90% in 0.3 s and returns to full
// size in another 0.3 s.
engine::FiniteTimeActionPtr bounce(float factor) {
  return engine::Sequence::create(engine::ScaleTo::create(0.3f, factor),
                                  engine::ScaleTo::create(0.3f, 1));
}

// The first thumbnail of `thumbs[first..last]` under the touch that can be hit.
template <class Thumbs>
int hitThumb(const Thumbs& thumbs, int first, int last, engine::Vec2 location) {
  // Both ends are included and the lowest index wins where thumbnails overlap. A miss is -1 rather
  // than 0, because 0 is a real slot in the item lists.
  for (int i = first; i <= last; ++i) {
    if (isTouchOnActive(*thumbs[i], location)) {
      return i;
    }
  }
  return -1;
}

// Thumbnails are longer lists than their window, so a touch must first fall inside the visible
// rectangle before any thumbnail is tested.
bool isInList(const engine::ScrollView& list, engine::Vec2 location) {
  return list.viewRect().contains(location);
}

}  // namespace

// Routes one touch to the category list or an item list. Input blocking is read again before each
// list, so a block set by a choice made earlier in the same touch counts for the lists that
// follow.
void MakeUpDressUp::chooseFromLists(engine::Vec2 location) {
  if (isInList(*wardrobe_.categoryList, location) && !isInputBlocked(*controls_.background)) {
    const int n = wardrobe_.isMakeupMode
                      ? hitThumb(wardrobe_.toolThumbs, 1, kTools, location)
                      : hitThumb(wardrobe_.categoryThumbs, 1, kDressCategories, location);
    if (n > 0) {
      chooseCategory(n);
    }
  }
  // Both lists are tested whatever the mode; SubPanelcome moves the one not in use to
  // kHiddenItemListX. Slot 0, the remove thumbnail, is a valid hit here, hence k >= 0.
  for (ItemList* list : {&wardrobe_.dressItems, &wardrobe_.makeupItems}) {
    if (isInList(*list->view, location) && !isInputBlocked(*controls_.background)) {
      const int k = hitThumb(list->thumbs, 0, kLastSlot, location);
      if (k >= 0) {
        list == &wardrobe_.dressItems ? chooseDressSlot(k, location) : chooseToolSlot(k);
      }
    }
  }
}

// Puts every thumbnail of the current mode back to its plain picture, highlights number n and
// refills the item list for it. The thumbnail arrays count from 1, in step with the numbers in the
// picture names.
void MakeUpDressUp::chooseCategory(int n) {
  tapSound();
  const char* plain = wardrobe_.isMakeupMode ? "MP_MainThumb_%d.png" : "DP_MainThumb_%d.png";
  const int count = wardrobe_.isMakeupMode ? kTools : kDressCategories;
  const std::span<std::shared_ptr<engine::Sprite>> thumbs =
      wardrobe_.isMakeupMode ? std::span<std::shared_ptr<engine::Sprite>>(wardrobe_.toolThumbs)
                             : std::span<std::shared_ptr<engine::Sprite>>(wardrobe_.categoryThumbs);
  for (int i = 1; i <= count; ++i) {
    thumbs[i]->setTexture(printfText(plain, i));
    makeActive(*thumbs[i]);
  }
  engine::Sprite& hit = *thumbs[n];
  // The chosen category is made inert after the loop has made them all active, so only the others
  // answer the next tap.
  makeInert(hit);
  blockInput(*controls_.background, 1.2f);
  (wardrobe_.isMakeupMode ? wardrobe_.currentTool : wardrobe_.currentDressCategory) = n;
  hit.runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 0.85f),
                                         engine::ScaleTo::create(0.4f, 1)));
  hit.setTexture(printfText(
      wardrobe_.isMakeupMode ? "MP_MainThumb_Select_%d.png" : "DP_MainThumb_Select_%d.png", n));
  hit.runAction(flip());
  SubPanelcome();
}

// Refills the single item list of the current mode for its current category or tool. The
// thumbnails and locks are reused between categories, so pictures, locks, tints and the selected
// mark are all set afresh. isMakeupMode and the current index must be up to date before the call.
void MakeUpDressUp::SubPanelcome() {
  wardrobe_.itemsPerPanel = kLastSlot;
  ItemList& list = wardrobe_.isMakeupMode ? wardrobe_.makeupItems : wardrobe_.dressItems;
  ItemList& other = wardrobe_.isMakeupMode ? wardrobe_.dressItems : wardrobe_.makeupItems;
  const char* thumbPattern =
      wardrobe_.isMakeupMode ? "MP_SubThumb_%d_%d.png" : "DP_SubThumb_%d_%d.png";
  const int owner = wardrobe_.isMakeupMode ? wardrobe_.currentTool : wardrobe_.currentDressCategory;
  const int selection = wardrobe_.isMakeupMode
                            ? wardrobe_.selectedToolItem[wardrobe_.currentTool]
                            : wardrobe_.selectedDressItem[wardrobe_.currentDressCategory];

  other.view->setPositionX(kHiddenItemListX);
  if (wardrobe_.isMakeupMode) {
    list.view->setPosition(0, 0);
  } else {
    list.view->setPositionX(0);
  }
  list.view->setTouchEnabled(false);
  list.view->setContentOffset({0, 0});

  auto& store = engine::settings();
  // Lock visibility decides access as well as looks, since tapLockedSlot lets a tap through when
  // the lock is hidden. A coin lock shows until bought, a video lock only while LockManage is set,
  // and a stored purchase for this owner and slot hides either. Slots below kFirstLockedSlot are
  // skipped because the makeup list has no lock sprites there.
  for (int k = 1; k <= wardrobe_.itemsPerPanel; ++k) {
    list.thumbs[k]->setVisible(false);
    if (k >= kFirstLockedSlot) {
      list.locks[k]->setVisible(lockKindOf(k) == LockKind::kCoin || LockManage);
      if (store.getBool(purchaseKey(wardrobe_.isMakeupMode, owner, k))) {
        list.locks[k]->setVisible(false);
      }
    }
  }
  for (int k = 1; k <= wardrobe_.itemsPerPanel; ++k) {
    engine::Sprite& thumb = *list.thumbs[k];
    thumb.stopAllActions();
    thumb.setTexture(printfText(thumbPattern, owner, k));
    thumb.setVisible(true);
    // Clears the pulse and inert state left by the category shown before, which may have had
    // another slot selected.
    resetThumb(thumb);
  }
  // 0 means nothing is chosen for this category, so no slot is marked. Otherwise the worn item
  // pulses and cannot be tapped again.
  if (selection != 0) {
    makeInert(*list.thumbs[selection]);
    list.thumbs[selection]->runAction(selectedPulse());
  }
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  // The callback runs a second later, after this method has returned, so it captures its own copy
  // of the view handle.
  auto view = list.view;
  scrollToTop(*view);
  controls_.background->runAction(engine::Sequence::create(
      engine::Delay::create(1), engine::CallFunc::create([view] { view->setTouchEnabled(true); })));
}

// Returns true when the tap was spent on a locked slot; the caller must then stop without choosing
// the item. The owner is the dress category or the tool, by which list it is.
bool MakeUpDressUp::tapLockedSlot(ItemList& list, int owner, int k) {
  engine::Sprite* lock = list.locks[k].get();
  // Lock pointers can be null in the makeup list, where buildItemList creates none below
  // kFirstLockedSlot.
  if (k < kFirstLockedSlot || lock == nullptr || !lock->isVisible()) {
    return false;
  }
  // The list, owner and slot are recorded before either unlock starts, as coinUnlock receives only
  // the slot and videoUnlock nothing.
  PassPnlIsMakeup = &list == &wardrobe_.makeupItems;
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

// Moves the selected mark to slot k. Every thumbnail is reset first, so the earlier choice stops
// pulsing and can be tapped again, while the new one becomes inert.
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
  controls_.previewButton->setVisible(true);
  makeActive(*controls_.previewButton);
}

// Handles a tap on slot k of the current dress category: 0 takes the item off, a locked slot
// starts its unlock, and any other slot is marked, stored and worn. Selections change only after
// the lock check, so a locked tap leaves the outfit as it was.
void MakeUpDressUp::chooseDressSlot(int k, engine::Vec2 location) {
  const int c = wardrobe_.currentDressCategory;
  tapSound();
  blockInput(*controls_.background, 1);
  if (k == 0) {
    removeDressItem(c);
    return;
  }
  if (tapLockedSlot(wardrobe_.dressItems, c, k)) {
    return;
  }
  markChosen(wardrobe_.dressItems, k);
  wardrobe_.selectedDressItem[c] = k;
  // The dress (1) is worn instead of the top and skirt (2 and 3), which are worn together.
  if (c == 1) {
    wardrobe_.selectedDressItem[2] = 0;
    wardrobe_.selectedDressItem[3] = 0;
  } else if (c <= 3) {
    // Reached for 2 and 3 only. Choosing item 5 as the top, for example, sets entry 2 to 5 and
    // entry 1 to 0, but leaves the skirt in entry 3.
    wardrobe_.selectedDressItem[1] = 0;
  }
  wearDress(c, k, location);
}

void MakeUpDressUp::removeDressItem(int c) {
  wardrobe_.dressItems.thumbs[0]->runAction(bounce(0.9f));
  // The stored selection finds the thumbnail to unmark, so it must be read before it is cleared
  // below.
  engine::Sprite& worn = *wardrobe_.dressItems.thumbs[wardrobe_.selectedDressItem[c]];
  worn.stopAllActions();
  // The pulse may have stopped at a half tint; here the colour fades back to white over 0.5 s
  // instead of jumping as in resetThumb.
  worn.runAction(engine::TintTo::create(0.5f, kWhite));
  makeActive(worn);
  wardrobe_.selectedDressItem[c] = 0;
  takeOffDress(c);
}

// The makeup counterpart of chooseDressSlot. Each tool keeps its own selection, and choosing for
// one tool clears no other.
void MakeUpDressUp::chooseToolSlot(int k) {
  const int t = wardrobe_.currentTool;
  tapSound();
  blockInput(*controls_.background, 1);
  if (k == 0) {
    removeToolItem(t);
    return;
  }
  if (tapLockedSlot(wardrobe_.makeupItems, t, k)) {
    return;
  }
  markChosen(wardrobe_.makeupItems, k);
  wardrobe_.selectedToolItem[t] = k;
  applyMakeup(t, k);
}

void MakeUpDressUp::removeToolItem(int t) {
  wardrobe_.makeupItems.thumbs[0]->runAction(bounce(0.9f));
  resetThumb(*wardrobe_.makeupItems.thumbs[wardrobe_.selectedToolItem[t]]);
  wardrobe_.selectedToolItem[t] = 0;
  takeOffMakeup(t);
}

// Swaps between makeup and dressing: resizes the shared category list, moves the character,
// cross-fades the two thumbnail sets and refills the item list. Items already chosen stay stored,
// as only the current category or tool is reset.
void MakeUpDressUp::switchMode() {
  wardrobe_.makeupItems.view->setTouchEnabled(false);
  wardrobe_.makeupItems.view->setContentOffset({0, 0});
  wardrobe_.categoryList->setContentOffset({0, 0});
  const bool toMakeup = !wardrobe_.isMakeupMode;
  wardrobe_.categoryList->setContentSize(
      {kCategoryListView.width, toMakeup ? kToolCategoryContent : kDressCategoryContent});
  if (toMakeup) {
    character_.character->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, kMakeupCharacterScale),
                              engine::MoveTo::create(0.5f, kMakeupCharacterPlace)));
    // The mode being left returns to its first entry, so coming back to it starts at 1 again.
    wardrobe_.currentDressCategory = 1;
  } else {
    character_.character->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.8f, kDressCharacterScale),
                              engine::MoveTo::create(0.8f, kDressCharacterPlace)));
    wardrobe_.currentTool = 1;
  }
  // The flag flips before SubPanelcome is called at the end, which relies on it to choose the list
  // to show and the one to hide.
  wardrobe_.isMakeupMode = toMakeup;
  controls_.modeSwitchButton->setTexture(toMakeup ? "MD_RedirectBtn_2.png"
                                                  : "MD_RedirectBtn_1.png");

  // A null picture pattern means fade only, used for the set going out. The set coming in also
  // gets its plain pictures back, which removes an old highlight before the current entry is
  // highlighted again.
  auto fadeSet = [](auto& thumbs, int count, const char* plain, std::uint8_t opacity) {
    for (int i = 1; i <= count; ++i) {
      if (plain != nullptr) {
        thumbs[i]->setTexture(printfText(plain, i));
      }
      thumbs[i]->runAction(engine::FadeTo::create(0.5f, opacity));
    }
  };
  if (toMakeup) {
    fadeSet(wardrobe_.categoryThumbs, kDressCategories, nullptr, 0);
    fadeSet(wardrobe_.toolThumbs, kTools, "MP_MainThumb_%d.png", 255);
    wardrobe_.toolThumbs[wardrobe_.currentTool]->setTexture(
        printfText("MP_MainThumb_Select_%d.png", wardrobe_.currentTool));
  } else {
    fadeSet(wardrobe_.toolThumbs, kTools, nullptr, 0);
    fadeSet(wardrobe_.categoryThumbs, kDressCategories, "DP_MainThumb_%d.png", 255);
    wardrobe_.categoryThumbs[wardrobe_.currentDressCategory]->setTexture(
        printfText("DP_MainThumb_Select_%d.png", wardrobe_.currentDressCategory));
  }

  scrollToTop(*wardrobe_.categoryList);
  auto list = wardrobe_.categoryList;
  controls_.background->runAction(engine::Sequence::create(
      engine::Delay::create(1), engine::CallFunc::create([list] { list->setTouchEnabled(true); })));
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  SubPanelcome();
}

// Builds the category panel shifted by kOffstage from its place. Both thumbnail sets share one
// scroll container and start fully transparent; switchMode fades one in and the other out.
void MakeUpDressUp::buildCategoryPanel() {
  wardrobe_.categoryPanel =
      addSprite(*controls_.contentLayer, "MD_SubSide_Panel.png",
                kCategoryPanelPlace + engine::Vec2{kOffstage, 0}, kCharacterZ);
  wardrobe_.categoryList = engine::ScrollView::create(kCategoryListView);
  wardrobe_.categoryList->setContentSize({kCategoryListView.width, kDressCategoryContent});
  wardrobe_.categoryList->setPosition(kCategoryListPlace);
  wardrobe_.categoryPanel->addChild(wardrobe_.categoryList);
  const float x = kCategoryListView.width / 2;
  for (int c = 1; c <= kDressCategories; ++c) {
    wardrobe_.categoryThumbs[c] =
        addSprite(wardrobe_.categoryList->container(), printfText("DP_MainThumb_%d.png", c),
                  {x, categoryThumbY(c)});
    wardrobe_.categoryThumbs[c]->setOpacity(0);
  }
  for (int t = 1; t <= kTools; ++t) {
    wardrobe_.toolThumbs[t] = addSprite(wardrobe_.categoryList->container(),
                                        printfText("MP_MainThumb_%d.png", t), {x, toolThumbY(t)});
    wardrobe_.toolThumbs[t]->setOpacity(0);
  }
}

void MakeUpDressUp::buildItemPanel() {
  wardrobe_.itemPanel = addSprite(*controls_.contentLayer, "MD_MainSide_Panel.png",
                                  kItemPanelPlace + engine::Vec2{kOffstage, 0}, kCharacterZ);
  buildItemList(wardrobe_.dressItems, "DP_SubThumb_1_%d.png", false, 0);
  // Makeup locks start at kFirstLockedSlot, while the dress list gets a lock sprite on every slot,
  // with the early ones hidden.
  buildItemList(wardrobe_.makeupItems, "MP_SubThumb_1_%d.png", true, kFirstLockedSlot);
  wardrobe_.makeupItems.view->setPositionX(kHiddenItemListX);
}

// Builds one scrolling item list, filled at first with the pictures of category or tool 1. Slot 0
// takes the common remove picture. Locks are made for slots from firstLock on; earlier entries are
// left unset.
void MakeUpDressUp::buildItemList(ItemList& list, const char* thumbPattern, bool makeup,
                                  int firstLock) {
  list.view = engine::ScrollView::create(kItemListView);
  list.view->setContentSize({kItemListView.width, kItemListContent});
  list.view->setPosition(kItemListPlace);
  list.view->setTouchEnabled(false);
  wardrobe_.itemPanel->addChild(list.view);
  auto& store = engine::settings();
  for (int k = 0; k <= kLastSlot; ++k) {
    const std::string picture = k == 0 ? std::string(kRemoveThumb) : printfText(thumbPattern, k);
    list.thumbs[k] =
        addSprite(list.view->container(), picture, {kItemListView.width / 2, slotY(k)});
    if (k < firstLock) {
      continue;
    }
    const engine::Size size = list.thumbs[k]->contentSize();
    // Odd slots carry the video lock and even ones the coin lock with its price: slot 7 gives 7 %
    // 2 == 1, so video, and slot 8 a price label.
    const bool video = k % 2 == 1;
    list.locks[k] =
        addSprite(*list.thumbs[k], video ? kVideoLock : kCoinLock, {size.width - 18, 18}, 1);
    if (video) {
      list.locks[k]->setVisible(LockManage);
    } else {
      const engine::Size lockSize = list.locks[k]->contentSize();
      auto price = engine::TextLabel::create(printfText("%d", purse_.itemPrice[k]), kFont, 23);
      price->setPosition(lockSize.width / 2, lockSize.height / 2);
      list.locks[k]->addChild(price, 1);
    }
    // Purchases are looked up for owner 1 to match the first pictures; SubPanelcome repeats the
    // lookup for whichever owner is shown later.
    if (k < kFirstLockedSlot || store.getBool(purchaseKey(makeup, 1, k))) {
      list.locks[k]->setVisible(false);
    }
  }
}

// Changes the category alone, with no sound, highlight or refill; the item list follows at the
// next SubPanelcome.
void MakeUpDressUp::openCategoryQuietly(int c) {
  wardrobe_.currentDressCategory = c;
}
