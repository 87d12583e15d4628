// The dress-up screen's build order, frame and entry animation, and the view tests read it by.
#include "gameplay/MakeUpDressUp.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "app/StoredKeys.h"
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

// The mean of the design's two stretch factors, taken with the design's short side across, so a
// landscape window scales the play as a portrait one would.
float baseScale() {
  // The 640 x 1136 design gives 1; a 768 x 1024 window gives (1.2 + 0.90) / 2, about 1.05, and so
  // does 1024 x 768.
  const float across = std::min(screenSize.width, screenSize.height);
  const float along = std::max(screenSize.width, screenSize.height);
  return (across / 640 + along / 1136) / 2;
}

// The move is relative, so a node must already wait off its place by the opposite of `delta`; a
// second run would carry it past.
engine::FiniteTimeActionPtr slideBy(engine::Vec2 delta) {
  return engine::EaseExponentialOut::create(engine::MoveBy::create(kSlideSeconds, delta));
}

}  // namespace

MakeUpDressUp::LockKind MakeUpDressUp::lockKindOf(int slot) {
  if (slot < kFirstLockedSlot) {
    return LockKind::kNone;
  }
  // Slot 5 is a video slot, 6 a coin slot. The coin slots must be the ones coinPrices() gives a
  // price.
  return slot % 2 == 1 ? LockKind::kVideo : LockKind::kCoin;
}

MakeUpDressUp::PerSlot<int> MakeUpDressUp::coinPrices() {
  // Zero-filled first, so the slots not set below read as 0; the price rises by 50 per coin slot.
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

  controls_.contentLayer = createContentLayer();
  controls_.contentLayer->setScale(baseScale());
  addChild(controls_.contentLayer);

  controls_.background =
      addSprite(*controls_.contentLayer, "Makeup_Background.png", kBackgroundPlace);
  // Covers the wait for ViewStart (0.5 s) and the item panel's slide (0.6 s). That slide's end, at
  // about 1.1 s, blocks input again before these 1.2 s run out.
  blockInput(*controls_.background, 1.2f);

  controls_.light = addSprite(*controls_.contentLayer, "WinLight.png", kLightPlace);
  controls_.light->setAnchorPoint({0.5f, 1});
  controls_.light->setOpacity(0);
  buildCoinPanel();
  buildTopButtons();
  buildInfoPopup();

  if (isBattleView) {
    setAnalyticsScreen("BettlePlayScreen");
    buildBattleClock();
  } else {
    setAnalyticsScreen("NormalPlayScreen");
  }

  // The character goes in before the category and item panels: they share its z order, so being
  // added later is what draws them over it.
  buildCharacter();
  buildPreviewPanel();
  buildCategoryPanel();
  controls_.previewButton =
      addSprite(*controls_.contentLayer, "preview_Btn.png", kPreviewButtonPlace, 2);
  controls_.previewButton->setVisible(false);
  buildItemPanel();
  buildMoreCoinPopup();
  buildScorePopup();
  if (isBattleView) {
    buildTimePopups();
    buildOpponentPopups();
    buildReveal();
  }
  buildEffects();
  controls_.star = addSprite(*controls_.contentLayer, "ScoreStar.png", kBackgroundPlace, 30);
  controls_.star->setVisible(false);

  scheduleOnce(
      "ViewStart", [this](float) { ViewStart(); }, 0.5f);
  // Anchored by its top middle at y 0, the strip hangs below the screen layer's bottom edge, and
  // the content layer's scale does not reach it.
  controls_.bottomStrip = engine::Sprite::create("DDBlack_Part.png");
  controls_.bottomStrip->setAnchorPoint({0.5f, 1});
  controls_.bottomStrip->setPosition(ViewResolutionSize.width / 2, 0);
  controls_.bottomStrip->setGlobalZOrder(5);
  addChild(controls_.bottomStrip, 10);
  scheduleUIBtnRandomScale(*this, {wobbleCandidate(*controls_.moreGameButton, WobbleKind::kJelly),
                                   wobbleCandidate(*controls_.sponsorButton, WobbleKind::kJelly),
                                   wobbleCandidate(*controls_.playGameButton, WobbleKind::kJelly)});

  listenForTouches(
      *this, [this](const engine::Touch& touch) { onTouchBegan(touch); },
      [this](const engine::Touch& touch) { onTouchMoved(touch); },
      [this](const engine::Touch& touch) { onTouchEnded(touch); });
  listenForBackKey(*this, [this] { onBackKey(); });
  engine::Director::instance().eventDispatcher().setEnabled(true);
  return true;
}

// Runs as a chain: the item panel's slide ends at 0.6 s and starts the category panel's, whose end
// at 1.2 s calls showCharacterAndLists(). The buttons and the coin panel slide beside it from the
// start.
void MakeUpDressUp::ViewStart() {
  engine::audio().playEffect("Tool Entry & Exit 1.mp3");
  purse_.coinPanel->runAction(slideBy({-kOffstage, 0}));
  for (auto* button : {&controls_.levelButton, &controls_.moreGameButton, &controls_.playGameButton,
                       &controls_.sponsorButton}) {
    (*button)->runAction(slideBy({kOffstage, 0}));
  }
  controls_.infoButton->runAction(slideBy({0, -kOffstage}));
  if (isBattleView) {
    slideClockBoxIn();
  }
  wardrobe_.itemPanel->runAction(engine::Sequence::create(
      slideBy({-kOffstage, 0}), engine::CallFunc::create([this] {
        engine::audio().playEffect("EntrySFX.mp3");
        controls_.modeSwitchButton->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::ScaleTo::create(kSlideSeconds, 1)),
            engine::CallFunc::create([this] { makeActive(*controls_.modeSwitchButton); })));
        if (isBattleView) {
          controls_.previewButton->setVisible(true);
        }
        blockInput(*controls_.background, 1.5f);
        // Offset 0 is the end opposite to where scrollToTop() leads, so the list has a way to
        // roll; touch is off so that a drag cannot disturb it.
        wardrobe_.categoryList->setContentOffset({0, 0});
        wardrobe_.categoryList->setTouchEnabled(false);
        wardrobe_.categoryPanel->runAction(engine::Sequence::create(
            slideBy({-kOffstage, 0}),
            engine::CallFunc::create([this] { showCharacterAndLists(); })));
      })));
  // Timed apart from the chain, to outlast it: the lists start rolling at 1.2 s and take 1 s, so
  // 2.25 s falls just after their end. Longer slides need a longer delay here.
  scheduleOnce(
      "ViewStartTouches",
      [this](float) {
        wardrobe_.dressItems.view->setTouchEnabled(true);
        wardrobe_.categoryList->setTouchEnabled(true);
      },
      2.25f);
}

void MakeUpDressUp::showCharacterAndLists() {
  engine::audio().playEffect("NewExtrySFX.mp3");
  character_.character->runAction(slideBy({kOffstage, 0}));
  // Category 1 is left out because it starts as the open one: it gets the selected picture and
  // fades to kInertOpacity instead of 255.
  for (int c = 2; c <= kDressCategories; ++c) {
    wardrobe_.categoryThumbs[c]->runAction(engine::FadeTo::create(0.5f, 255));
  }
  wardrobe_.categoryThumbs[1]->setTexture("DP_MainThumb_Select_1.png");
  wardrobe_.categoryThumbs[1]->runAction(engine::FadeTo::create(0.5f, kInertOpacity));
  scrollToTop(*wardrobe_.dressItems.view);
  scrollToTop(*wardrobe_.categoryList);
}

// Writes the flag alone: the body's layers stay as they are and `dressApplied` keeps its value.
// `category` is not range-checked and must be 1 to 10.
void MakeUpDressUp::View::setDressUsed(int category, bool used) const {
  screen_->character_.dressUsed[category] = used;
}

void MakeUpDressUp::View::setDressApplied(int category, bool applied) const {
  screen_->character_.dressApplied[category] = applied;
}

void MakeUpDressUp::View::setToolUsed(int tool, bool used) const {
  screen_->character_.toolUsed[tool] = used;
}

void MakeUpDressUp::View::setToolApplied(int tool, bool applied) const {
  screen_->character_.toolApplied[tool] = applied;
}

void MakeUpDressUp::View::setSelectedDressItem(int category, int item) const {
  screen_->wardrobe_.selectedDressItem[category] = item;
}

void MakeUpDressUp::View::setBattleSubmitPressed(bool pressed) const {
  screen_->clock_.isBattleSubmitPressed = pressed;
}

// Starts nothing by itself; ScoreBoxEffect() reveals the comparison set here, 1 to 3.
void MakeUpDressUp::View::setCompareIndex(int index) const {
  screen_->reveal_.compareIndex = index;
}

// Only the two numbers change: the label keeps its text and a pending tick stays as scheduled.
void MakeUpDressUp::View::setClockTime(int minutes, int seconds) const {
  screen_->clock_.timerMinutes = minutes;
  screen_->clock_.timerSeconds = seconds;
}
