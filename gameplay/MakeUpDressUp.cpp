#include "gameplay/MakeUpDressUp.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/GameState.h"
#include "bridge/Analytics.h"
#include "gameplay/DressUpLayout.h"
#include "gameplay/DressUpText.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/InputGuard.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/Sprites.h"
#include "screens/common/TouchInput.h"

using namespace dressup;

namespace {

// Makeup layer z-orders in the body; tools not named sit at 0.
int makeupLayerZ(int tool) {
  switch (tool) {
    case 2:
      return -1;
    case 6:
    case 8:
      return 5;
    case 7:
      return 3;
    default:
      return 0;
  }
}

constexpr MakeUpDressUp::PerCategory<int> kDressLayerZ{0, 2, 3, 2, 1, 4, 4, 3, 2, 2, -5};

// Tools whose layer shows a start texture from the build on.
bool hasStartTexture(int tool) {
  return tool == 2 || tool == 4 || tool == 5 || tool == 6;
}

// The mean of the design's two stretch factors, taken with the design's short side across, so a
// landscape window scales the play as a portrait one would.
float baseScale() {
  const float across = std::min(screenSize.width, screenSize.height);
  const float along = std::max(screenSize.width, screenSize.height);
  return (across / 640 + along / 1136) / 2;
}

engine::FiniteTimeActionPtr slideBy(engine::Vec2 delta) {
  return engine::EaseExponentialOut::create(engine::MoveBy::create(kSlideSeconds, delta));
}

}  // namespace

MakeUpDressUp::LockKind MakeUpDressUp::lockKindOf(int slot) {
  if (slot < kFirstLockedSlot) {
    return LockKind::kNone;
  }
  return slot % 2 == 1 ? LockKind::kVideo : LockKind::kCoin;
}

MakeUpDressUp::PerSlot<int> MakeUpDressUp::coinPrices() {
  PerSlot<int> prices{};
  prices[6] = 100;
  prices[8] = 150;
  prices[10] = 200;
  prices[12] = 250;
  prices[14] = 300;
  return prices;
}

engine::ScenePtr MakeUpDressUp::createScene() {
  return createScreenScene<MakeUpDressUp>();
}

bool MakeUpDressUp::init() {
  isBattleView = ::isBattleView;
  viewScale(this);
  Bannerly::removeBannerlyRewardListener();
  Bannerly::showBannerAdsTop();
  Bannerly::hideIconAd();
  IscomeFromMS = false;

  compareIndex = 1;
  itemPrice = coinPrices();
  currentDressCategory = 1;
  currentTool = 1;
  itemsPerPanel = kLastSlot;
  timerMinutes = 2;
  timerSeconds = 60;

  contentLayer = createContentLayer();
  contentLayer->setScale(baseScale());
  addChild(contentLayer);

  background = addSprite(*contentLayer, "Makeup_Background.png", kBackgroundPlace);
  blockInput(*background, 1.2f);

  light = addSprite(*contentLayer, "WinLight.png", kLightPlace);
  light->setAnchorPoint({0.5f, 1});
  light->setOpacity(0);
  buildCoinPanel();
  buildTopButtons();
  buildInfoPopup();

  if (isBattleView) {
    setAnalyticsScreen("BettlePlayScreen");
    buildBattleClock();
  } else {
    setAnalyticsScreen("NormalPlayScreen");
  }

  buildCharacter();
  buildPreviewPanel();
  buildCategoryPanel();
  previewButton = addSprite(*contentLayer, "preview_Btn.png", kPreviewButtonPlace, 2);
  previewButton->setVisible(false);
  buildItemPanel();
  buildMoreCoinPopup();
  buildScorePopup();
  if (isBattleView) {
    buildTimePopups();
    buildOpponentPopups();
    buildReveal();
  }
  buildEffects();

  scheduleOnce(
      "ViewStart", [this](float) { ViewStart(); }, 0.5f);
  bottomStrip = engine::Sprite::create("DDBlack_Part.png");
  bottomStrip->setAnchorPoint({0.5f, 1});
  bottomStrip->setPosition(ViewResolutionSize.width / 2, 0);
  bottomStrip->setGlobalZOrder(5);
  addChild(bottomStrip, 10);
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*moreGameButton, WobbleKind::kJelly),
                                   wobbleCandidate(*sponsorButton, WobbleKind::kJelly),
                                   wobbleCandidate(*playGameButton, WobbleKind::kJelly)});

  listenForTouches(
      *this, [this](const engine::Touch& touch) { onTouchBegan(touch); },
      [this](const engine::Touch& touch) { onTouchMoved(touch); },
      [this](const engine::Touch& touch) { onTouchEnded(touch); });
  listenForBackKey(*this, [this] { onBackKey(); });
  engine::Director::instance().eventDispatcher().setEnabled(true);
  return true;
}

void MakeUpDressUp::buildCoinPanel() {
  coinPanel = engine::Sprite::create("Makeup_CoinPanel.png");
  coinPanel->setPosition(coinPanelPlace() + engine::Vec2{kOffstage, 0});
  addChild(coinPanel, 15);
  const engine::Size size = coinPanel->contentSize();
  coinLabel = engine::TextLabel::create(printfText("%d", CountCoin), kFont, 22);
  coinLabel->setPosition(size.width / 2, size.height / 2);
  coinPanel->addChild(coinLabel, 1);
  auto coin = addSprite(*coinPanel, "CoinAnimation_1.png", {size.height / 2, size.height / 2}, 1);
  coin->setScale(1.5f);
  engine::FrameAnimation spin;
  spin.frameDelay = 0.1f;
  for (int frame = 1; frame <= 6; ++frame) {
    spin.frames.push_back(printfText("CoinAnimation_%d.png", frame));
  }
  coin->runAction(engine::RepeatForever::create(engine::Animate::create(std::move(spin))));
}

void MakeUpDressUp::buildTopButtons() {
  const std::pair<std::shared_ptr<engine::Sprite>*, const char*> column[] = {
      {&levelButton, "New_level_btn.png"},
      {&moreGameButton, "New_more-game.png"},
      {&playGameButton, "New_play-game.png"},
      {&sponsorButton, "New_youtube-button-.png"},
  };
  float y = kTopButtonsTop;
  for (const auto& [field, picture] : column) {
    *field = addSprite(*contentLayer, picture, {kTopButtonsX - kOffstage, y}, 10);
    y -= kTopButtonsGap;
  }
  infoButton =
      addSprite(*contentLayer, "MK_InfoBtn.png", kInfoButtonPlace + engine::Vec2{0, kOffstage}, 10);
}

void MakeUpDressUp::buildInfoPopup() {
  infoPopup = engine::Layer::create();
  infoPopup->setPosition(GameLayerPositionX, GameLayerPositionY);
  infoPopup->setScale(0);
  addChild(infoPopup, 50);
  infoBackdrop = addSprite(*infoPopup, "Transprant.png", kBackgroundPlace, 18);
  infoBackdrop->setOpacity(0);
  addSprite(*infoPopup, "InfoPopup.png", kPopupBoardPlace, 18);
  infoCloseButton = addSprite(*infoPopup, "InfoPopBtn.png", kInfoCloseButtonPlace, 18);
}

void MakeUpDressUp::buildCharacter() {
  // Below the side panels, which are built later at the same z, and the buttons on them: an
  // item held out or the face enlarged in makeup mode passes behind a panel, never over it.
  character = addSprite(*contentLayer, "MD_Body.png",
                        kDressCharacterPlace - engine::Vec2{kOffstage, 0}, kCharacterZ);
  character->setScale(kDressCharacterScale);
  addSprite(*character, "DP_Char_Shadow.png", kShadowPoint, -1)->setScale(2);
  addSprite(*character, "MD_WhitePart.png", kWhitePartPoint, -1);
  for (int t = 1; t <= kTools; ++t) {
    makeupLayer[t] = addSprite(*character, printfText("MP_UseItmes_%d_1.png", t),
                               kMakeupLayerPoints[t], makeupLayerZ(t));
    if (hasStartTexture(t)) {
      makeupLayer[t]->setTexture(printfText("MP_UseItmes_%d_0.png", t));
    } else {
      makeupLayer[t]->setVisible(false);
    }
  }
  frontHair = addSprite(*character, "MP_UseHair_Front_1.png", kFrontHairPoint, 5);
  frontHair->setVisible(false);
  for (int c = 1; c <= kDressCategories; ++c) {
    dressLayer[c] = addSprite(*character, printfText("DP_UseItmes_%d_1.png", c),
                              kDressLayerPoints[c], kDressLayerZ[c]);
    dressLayer[c]->setVisible(c == 1 || c == 4);
  }
  dressLayer[1]->setTexture("DP_UseItmes_1_0.png");
}

void MakeUpDressUp::buildPreviewPanel() {
  previewPanel = addSprite(*contentLayer, "MD_Preview_Panel.png", kPreviewPanelPlace, 11);
  previewBack = addSprite(*contentLayer, "preview_Back.png", kPreviewBackPlace, 12);
  previewShare = addSprite(*contentLayer, "preview_Share.png", kPreviewSharePlace, 12);
  previewSubmit = addSprite(*contentLayer, "preview_Submit.png", kPreviewSubmitPlace, 12);
  for (auto* part : {&previewPanel, &previewBack, &previewShare, &previewSubmit}) {
    (*part)->setVisible(false);
  }
  modeSwitchButton = addSprite(*contentLayer, "MD_RedirectBtn_1.png", kModeSwitchPlace, 2);
  modeSwitchButton->setScale(0);
  makeInert(*modeSwitchButton);
}

void MakeUpDressUp::buildCategoryPanel() {
  categoryPanel = addSprite(*contentLayer, "MD_SubSide_Panel.png",
                            kCategoryPanelPlace + engine::Vec2{kOffstage, 0}, kCharacterZ);
  categoryList = engine::ScrollView::create(kCategoryListView);
  categoryList->setContentSize({kCategoryListView.width, kDressCategoryContent});
  categoryList->setPosition(kCategoryListPlace);
  categoryPanel->addChild(categoryList);
  const float x = kCategoryListView.width / 2;
  for (int c = 1; c <= kDressCategories; ++c) {
    categoryThumbs[c] = addSprite(categoryList->container(), printfText("DP_MainThumb_%d.png", c),
                                  {x, categoryThumbY(c)});
    categoryThumbs[c]->setOpacity(0);
  }
  for (int t = 1; t <= kTools; ++t) {
    toolThumbs[t] = addSprite(categoryList->container(), printfText("MP_MainThumb_%d.png", t),
                              {x, toolThumbY(t)});
    toolThumbs[t]->setOpacity(0);
  }
}

void MakeUpDressUp::buildItemPanel() {
  itemPanel = addSprite(*contentLayer, "MD_MainSide_Panel.png",
                        kItemPanelPlace + engine::Vec2{kOffstage, 0}, kCharacterZ);
  buildItemList(dressItems, "DP_SubThumb_1_%d.png", "DP_PurchaseItem_1_%d", 0);
  buildItemList(makeupItems, "MP_SubThumb_1_%d.png", "MK_PurchaseItem_1_%d", kFirstLockedSlot);
  makeupItems.view->setPositionX(kHiddenItemListX);
}

void MakeUpDressUp::buildItemList(ItemList& list, const char* thumbPattern, const char* keyPattern,
                                  int firstLock) {
  list.view = engine::ScrollView::create(kItemListView);
  list.view->setContentSize({kItemListView.width, kItemListContent});
  list.view->setPosition(kItemListPlace);
  list.view->setTouchEnabled(false);
  itemPanel->addChild(list.view);
  auto& store = engine::settings();
  for (int k = 0; k <= kLastSlot; ++k) {
    const std::string picture = k == 0 ? std::string(kRemoveThumb) : printfText(thumbPattern, k);
    list.thumbs[k] =
        addSprite(list.view->container(), picture, {kItemListView.width / 2, slotY(k)});
    if (k < firstLock) {
      continue;
    }
    const engine::Size size = list.thumbs[k]->contentSize();
    const bool video = k % 2 == 1;
    list.locks[k] =
        addSprite(*list.thumbs[k], video ? kVideoLock : kCoinLock, {size.width - 18, 18}, 1);
    if (video) {
      list.locks[k]->setVisible(LockManage);
    } else {
      const engine::Size lockSize = list.locks[k]->contentSize();
      auto price = engine::TextLabel::create(printfText("%d", itemPrice[k]), kFont, 23);
      price->setPosition(lockSize.width / 2, lockSize.height / 2);
      list.locks[k]->addChild(price, 1);
    }
    if (k < kFirstLockedSlot || store.getBool(printfText(keyPattern, k))) {
      list.locks[k]->setVisible(false);
    }
  }
}

void MakeUpDressUp::buildMoreCoinPopup() {
  moreCoinPopup = engine::Layer::create();
  moreCoinPopup->setPosition(GameLayerPositionX, GameLayerPositionY + kParked);
  addChild(moreCoinPopup, 60);
  moreCoinBackdrop = addSprite(*moreCoinPopup, "Transprant.png", kBackgroundPlace);
  moreCoinBackdrop->setOpacity(0);
  addSprite(*moreCoinPopup, "MoreCoin_Popup.png", kPopupBoardPlace);
  moreCoinRays = addSprite(*moreCoinPopup, "Popup_Rays.png", kMoreCoinRaysPlace);
  moreCoinRays->setOpacity(0);
  moreCoinRays->setScale(0.7f);
  moreCoinRays->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Spawn::create(engine::RotateBy::create(10, 360), engine::ScaleTo::create(10, 0.6f)),
      engine::Spawn::create(engine::RotateBy::create(10, 360),
                            engine::ScaleTo::create(10, 0.7f)))));
  addSprite(*moreCoinPopup, "MorePop_Coin.png", kMoreCoinCoinPlace, 1);
  moreCoinCloseButton = addSprite(*moreCoinPopup, "Popup_CloseBtn.png", kMoreCoinClosePlace, 1);
  moreCoinVideoButton =
      addSprite(*moreCoinPopup, "MoreCoin_WatchVideo_Buttob.png", kMoreCoinVideoPlace, 1);
  moreCoinVideoButton->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.1f)),
                               engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 1.0f)))));
}

void MakeUpDressUp::buildEffects() {
  const std::pair<std::shared_ptr<engine::ParticleSystem>*, const char*> effects[] = {
      {&toolCompltPart, "ToolCompltPart.plist"},
      {&mkToolCompltPart, "MKToolCompltPart.plist"},
      {&toolCompleteParticle, "ToolCompleteParticle.plist"},
      {&fallingStar, "fallingstar.plist"},
      {&charDressParticle, "CharDressParticle.plist"},
  };
  for (const auto& [field, file] : effects) {
    *field = engine::ParticleSystem::create(file);
    (*field)->stopSystem();
    (*field)->setPosition(kBackgroundPlace);
    contentLayer->addChild(*field, 30);
  }
  star = addSprite(*contentLayer, "ScoreStar.png", kBackgroundPlace, 30);
  star->setVisible(false);
}

void MakeUpDressUp::ViewStart() {
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  coinPanel->runAction(slideBy({-kOffstage, 0}));
  for (auto* button : {&levelButton, &moreGameButton, &playGameButton, &sponsorButton}) {
    (*button)->runAction(slideBy({kOffstage, 0}));
  }
  infoButton->runAction(slideBy({0, -kOffstage}));
  if (isBattleView) {
    slideClockBoxIn();
  }
  itemPanel->runAction(engine::Sequence::create(
      slideBy({-kOffstage, 0}), engine::CallFunc::create([this] {
        engine::audio().playEffect("EntrySFX.mp3");
        modeSwitchButton->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::ScaleTo::create(kSlideSeconds, 1)),
            engine::CallFunc::create([this] { makeActive(*modeSwitchButton); })));
        if (isBattleView) {
          previewButton->setVisible(true);
        }
        blockInput(*background, 1.5f);
        categoryList->setContentOffset({0, 0});
        categoryList->setTouchEnabled(false);
        categoryPanel->runAction(engine::Sequence::create(
            slideBy({-kOffstage, 0}),
            engine::CallFunc::create([this] { showCharacterAndLists(); })));
      })));
  scheduleOnce(
      "ViewStartTouches",
      [this](float) {
        dressItems.view->setTouchEnabled(true);
        categoryList->setTouchEnabled(true);
      },
      2.25f);
}

void MakeUpDressUp::showCharacterAndLists() {
  engine::audio().playEffect("NewExtrySFX.mp3");
  character->runAction(slideBy({kOffstage, 0}));
  for (int c = 2; c <= kDressCategories; ++c) {
    categoryThumbs[c]->runAction(engine::FadeTo::create(0.5f, 255));
  }
  categoryThumbs[1]->setTexture("DP_MainThumb_Select_1.png");
  categoryThumbs[1]->runAction(engine::FadeTo::create(0.5f, kInertOpacity));
  scrollToTop(*dressItems.view);
  scrollToTop(*categoryList);
}
