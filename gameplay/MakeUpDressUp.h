#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/Bannerly.h"
#include "platform/engine.h"

// The dress-up play screen, for a single play or a battle (`isBattleView`). One class whose
// behaviour is split over several files, one per concern; each section below lists what its
// file adds.
class MakeUpDressUp : public engine::Layer, public BannerlyRewardListener {
 public:
  static constexpr std::string_view kClassName = "MakeUpDressUp";
  static engine::ScenePtr createScene();
  bool init();

  // Whether this play is a battle, taken from the global of the same name when the screen is
  // built. Every branch of the screen reads this copy: the global can change while the screen
  // still runs (a level-2 tile of a popup pushed over the play sets it in the frame before the
  // play is dropped), and a single play must never take a battle's branch, whose nodes it lacks.
  bool isBattleView = false;

  // [SECTION] Build and entry animation: MakeUpDressUp.cpp

  // Catalogue: dress categories 1..10, makeup tools 1..8, item slots 0..15 of each (slot 0
  // takes the item off). Arrays are indexed by those numbers; element 0 of the category and
  // tool arrays is unused.
  static constexpr int kDressCategories = 10;
  static constexpr int kTools = 8;
  static constexpr int kSlots = 16;
  static constexpr int kLastSlot = kSlots - 1;
  template <class T>
  using PerCategory = std::array<T, kDressCategories + 1>;
  template <class T>
  using PerTool = std::array<T, kTools + 1>;
  template <class T>
  using PerSlot = std::array<T, kSlots>;

  enum class LockKind { kNone, kVideo, kCoin };
  // Slots 0..4 are free; from 5 on, odd slots unlock by a reward video, even ones by coins.
  static LockKind lockKindOf(int slot);
  // The coin price of each slot, 0 where it has none.
  static PerSlot<int> coinPrices();

  // The entry animation, 0.5 s after the build.
  void ViewStart();

  // One item list (dress or makeup): the scroll view and, per slot, its thumbnail and lock.
  struct ItemList {
    std::shared_ptr<engine::ScrollView> view;
    PerSlot<std::shared_ptr<engine::Sprite>> thumbs;
    PerSlot<std::shared_ptr<engine::Sprite>> locks;  // null where the slot has none
  };

  std::shared_ptr<engine::Layer> contentLayer;
  std::shared_ptr<engine::Sprite> background;  // also the input guard
  bool isMakeupMode = false;
  bool isPreviewMode = false;
  int currentDressCategory = 0;
  int currentTool = 0;
  PerCategory<int> selectedDressItem{};
  PerTool<int> selectedToolItem{};
  PerCategory<bool> dressUsed{};
  PerCategory<bool> dressApplied{};
  PerTool<bool> toolUsed{};
  PerTool<bool> toolApplied{};
  PerSlot<int> itemPrice{};
  int itemsPerPanel = 0;
  bool isInfoPopupOpen = false;
  bool isMoreCoinPopupOpen = false;
  std::shared_ptr<engine::TextLabel> coinLabel;
  int coinFlightTotal = 0;
  bool rewardRequested = false;
  bool isRewardCoinsGranted = false;
  int timerMinutes = 0;
  int timerSeconds = 0;
  int compareIndex = 0;  // the battle reveal's next comparison

  // Screen elements.
  std::shared_ptr<engine::Sprite> light;
  std::shared_ptr<engine::Sprite> coinPanel;
  std::shared_ptr<engine::Sprite> levelButton;
  std::shared_ptr<engine::Sprite> moreGameButton;
  std::shared_ptr<engine::Sprite> playGameButton;
  std::shared_ptr<engine::Sprite> sponsorButton;
  std::shared_ptr<engine::Sprite> infoButton;
  std::shared_ptr<engine::Sprite> modeSwitchButton;
  std::shared_ptr<engine::Sprite> previewButton;
  std::shared_ptr<engine::Sprite> previewPanel;
  std::shared_ptr<engine::Sprite> previewBack;
  std::shared_ptr<engine::Sprite> previewShare;
  std::shared_ptr<engine::Sprite> previewSubmit;
  std::shared_ptr<engine::Sprite> categoryPanel;
  std::shared_ptr<engine::Sprite> itemPanel;
  std::shared_ptr<engine::ScrollView> categoryList;
  PerCategory<std::shared_ptr<engine::Sprite>> categoryThumbs;
  PerTool<std::shared_ptr<engine::Sprite>> toolThumbs;
  ItemList dressItems;
  ItemList makeupItems;
  std::shared_ptr<engine::Layer> infoPopup;
  std::shared_ptr<engine::Sprite> infoBackdrop;
  std::shared_ptr<engine::Sprite> infoCloseButton;
  std::shared_ptr<engine::Layer> moreCoinPopup;
  std::shared_ptr<engine::Sprite> moreCoinBackdrop;
  std::shared_ptr<engine::Sprite> moreCoinRays;
  std::shared_ptr<engine::Sprite> moreCoinCloseButton;
  std::shared_ptr<engine::Sprite> moreCoinVideoButton;
  std::shared_ptr<engine::Sprite> star;
  std::shared_ptr<engine::Sprite> bottomStrip;

  // The character: the body and its layers.
  std::shared_ptr<engine::Sprite> character;
  PerTool<std::shared_ptr<engine::Sprite>> makeupLayer;
  std::shared_ptr<engine::Sprite> frontHair;
  PerCategory<std::shared_ptr<engine::Sprite>> dressLayer;

  // Effects, built stopped.
  std::shared_ptr<engine::ParticleSystem> toolCompltPart;
  std::shared_ptr<engine::ParticleSystem> mkToolCompltPart;
  std::shared_ptr<engine::ParticleSystem> toolCompleteParticle;
  std::shared_ptr<engine::ParticleSystem> fallingStar;
  std::shared_ptr<engine::ParticleSystem> charDressParticle;

  // [SECTION] Touch dispatch, buttons and preview: MakeUpDressUp_Touch.cpp

  void onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  // The back key does nothing on this screen.
  void onBackKey();
  void InformationPopOpen();
  // Takes the side panels and the styling buttons away.
  void SidePanelOutside();
  // Brings styling back after the preview or a battle popup.
  void SidePanelToolVisible();

  // The touch's start in the screen layer's coordinates, for the tap test of touch ended.
  engine::Vec2 touchBeganPoint;

  // [SECTION] Choosing and wearing items: MakeUpDressUp_Wearing.cpp

  void onTouchEnded(const engine::Touch& touch);
  // Refreshes the item panel for the open category or tool.
  void SubPanelcome();
  // Toggles dress and makeup mode, midway through the mode switch button's flip.
  void switchMode();
  // The sparkle of a finished item at `position` (content-layer units).
  void Tool_Complete_Particle(engine::Vec2 position, bool flag);

  // [SECTION] Coins, unlocking and reward videos: MakeUpDressUp_Coins.cpp

  void MoreCoinPopupOpn();
  // Charges `amount` coins, or grants them with a flight of coins when `isRewardVideoCall`.
  void AddMoreCoin(int amount);
  // Pays out a finished reward video.
  void HideItemParent();
  // Asks for a reward video, paid through HideItemParent by this screen's poll
  // "CheckVideoComplete"; nothing while none is loaded.
  void requestScreenRewardVideo();

  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

  // [SECTION] Scoring and result: MakeUpDressUp_Score.cpp

  // Rates the look, draws the reward, counts the statistics and shows the result popup.
  void ScorePopup();

  int styleUseCount = 0;
  int rewardCoins = 0;
  int styleScore = 0;
  int battleFinalScore = 0;
  bool isScorePopupOpen = false;
  bool isBattleSubmitPressed = false;

  std::shared_ptr<engine::Layer> scorePopup;
  std::shared_ptr<engine::TextLabel> scoreLabel;
  std::shared_ptr<engine::TextLabel> rewardLabel;
  std::shared_ptr<engine::Sprite> scoreCoinBadge;
  std::shared_ptr<engine::Sprite> extraCoinButton;
  std::shared_ptr<engine::TextLabel> continueLabel;

  // [SECTION] Battle clock and time popups: MakeUpDressUp_Clock.cpp

  // A popup layer parked above the game-layer origin until it opens: a backdrop that fades in
  // over the play and the button that closes it.
  struct ParkedPopup {
    std::shared_ptr<engine::Layer> layer;
    std::shared_ptr<engine::Sprite> backdrop;
    std::shared_ptr<engine::Sprite> button;
  };

  // The opponent's avatar and the clock box, which drop in and then start the clock.
  void buildBattleClock();
  // The time-up, time-complete and notice popups.
  void buildTimePopups();
  // One clock tick; it schedules the next one 1 s later.
  void StartTimer();
  // Cancels the pending tick.
  void stopClock();
  // The one pending tick, `seconds` from now.
  void scheduleClockTick(float seconds);
  // The clock box slides down to its place with the entry animation.
  void slideClockBoxIn();
  // The preview lifts the clock box away and stops the clock.
  void liftClockBox();
  // Back to styling: the clock box drops to its place and the clock ticks again 1 s later.
  void dropClockBox();
  void TimesUpPopupOpn();
  // Closes the time-up popup after its video paid and runs the clock on.
  void TimesUpPopupClose();
  void TimesComplPopupOpn();
  void InterPopupOpn();
  // The submit decision of a battle.
  void viewComplete();
  // The clock has rung: the opponent-done badge is up.
  bool isOpponentDone() const;
  // Routes a touch to the open battle popup's buttons; false when none is open.
  bool touchBattlePopups(engine::Vec2 location);
  // Drops a time-up popup that is waiting to open.
  void cancelTimesUpPopup();

  bool isTimesUpPopupOpen = false;
  bool isTimeCompletePopupOpen = false;
  bool isNoticePopupOpen = false;
  bool isWaitingForOpponent = false;

  std::shared_ptr<engine::Sprite> clockBox;
  std::shared_ptr<engine::TextLabel> clockLabel;
  std::shared_ptr<engine::Sprite> opponentDoneBadge;
  std::shared_ptr<engine::Sprite> opponentAvatar;
  ParkedPopup timesUpPopup;  // its button is Submit
  std::shared_ptr<engine::Sprite> timesUpVideoButton;
  ParkedPopup timeCompletePopup;  // Go
  ParkedPopup noticePopup;        // Okay

  // [SECTION] Battle opponent: MakeUpDressUp_Opponent.cpp

  // The opponent-still-styling and opponent timing popups.
  void buildOpponentPopups();
  void OppDPRunnPopupOpn();
  // Turns the screen into the battle view and brings the opponent in.
  void BettleViewOpen();
  // Builds the opponent with a randomly drawn look.
  void OppositeCharCreate();
  void OppBetlTimePopupOpn();
  // The opponent's entrance, which starts the reveal.
  void OppositeCharEnter();

  bool isOpponentStylingPopupOpen = false;

  std::shared_ptr<engine::Sprite> opponentStylingPopup;
  std::shared_ptr<engine::Sprite> restyleButton;
  std::shared_ptr<engine::Sprite> submitAnywayButton;
  std::shared_ptr<engine::Sprite> opponentTimingPopup;
  std::shared_ptr<engine::TextLabel> opponentClockLabel;  // the clock writes here too
  std::shared_ptr<engine::Sprite> vsBadge;
  // The opponent: the mirrored body and its layers, built by OppositeCharCreate.
  std::shared_ptr<engine::Sprite> opponent;
  PerTool<std::shared_ptr<engine::Sprite>> opponentMakeupLayer;
  PerCategory<std::shared_ptr<engine::Sprite>> opponentDressLayer;

  // [SECTION] Battle score reveal: MakeUpDressUp_Reveal.cpp

  // One side of the reveal: its point box, its score on the star panel and its tally.
  struct RevealSide {
    std::shared_ptr<engine::Sprite> pointBox;
    std::shared_ptr<engine::TextLabel> pointsLabel;
    std::shared_ptr<engine::TextLabel> scoreLabel;
    std::shared_ptr<engine::Sprite> avatar;
    std::array<std::shared_ptr<engine::Sprite>, 4> tallyStars;  // 1..3
    std::array<std::shared_ptr<engine::ParticleSystem>, 4> tallyParticles;
  };

  // The star panel, the compare badge, the point boxes and the winner's flourishes.
  void buildReveal();
  // Reveals comparison `compareIndex`.
  void ScoreBoxEffect();
  // Counts a won battle and applies the level-up rule.
  void SetUseProfileValue();
  // The winner flourish, again every 3 s.
  void WinEffect();
  // The battle Next button, when the touch lands on it.
  void touchBattleNext(engine::Vec2 location);
  // The result popup takes over from the celebration.
  void hideWinnerEffects();

  int playerComparePoints = 0;
  int opponentComparePoints = 0;
  int playerCompareWins = 0;
  int opponentCompareWins = 0;
  std::array<int, 4> playerLayerCount{};  // per comparison 1..3
  std::array<int, 4> opponentLayerCount{};
  bool isBattleWon = false;
  // The battle view opens once a play: the reveal it starts counts its comparisons from the
  // first, and a second one would run past the last.
  bool isBattleViewOpened = false;

  std::shared_ptr<engine::Sprite> scoreStarPanel;
  std::shared_ptr<engine::Sprite> compareBadge;
  RevealSide playerSide;
  RevealSide opponentSide;
  std::shared_ptr<engine::Sprite> charWin;
  std::shared_ptr<engine::Sprite> charLose;
  std::shared_ptr<engine::Sprite> winnerWord;
  std::shared_ptr<engine::Node> winEffectHost;
  std::shared_ptr<engine::ParticleSystem> winnerPart;
  std::shared_ptr<engine::ParticleSystem> winnerStarParticle;
  std::shared_ptr<engine::ParticleSystem> winCharStarParticle;
  std::shared_ptr<engine::Sprite> nextButton;

 private:
  // Steps of a comparison, paced by the compare badge, and of the result.
  void flipPointBoxes();
  void flyWinningStar();
  void advanceComparison();
  void revealFinale();
  void celebrate();

 private:
  // Build steps, in the order the build runs them.
  void buildCoinPanel();
  void buildTopButtons();
  void buildInfoPopup();
  void buildCharacter();
  void buildPreviewPanel();
  void buildCategoryPanel();
  void buildItemPanel();
  // Locks are built from slot `firstLock` on.
  void buildItemList(ItemList& list, const char* thumbPattern, bool makeup, int firstLock);
  void buildMoreCoinPopup();
  void buildScorePopup();
  void buildEffects();
  // The entry animation's last step, when the category panel has arrived.
  void showCharacterAndLists();

  // Touch helpers.
  bool isInputClosed() const;
  bool touchPopupButtons(engine::Vec2 location);
  void touchMainCases(engine::Vec2 location);
  void touchPreviewPanel(engine::Vec2 location);
  void hidePreviewPanel();
  void startPreview();
  void framePreviewCharacter();
  void cameraPass();
  void showPreviewPanel();

  // Choosing helpers.
  void chooseCategory(int n);
  void chooseDressSlot(int k, engine::Vec2 location);
  void chooseToolSlot(int k);
  // Hands a tap on a slot that shows its lock to the unlock; false when the slot is free.
  bool tapLockedSlot(ItemList& list, int owner, int k);
  void markChosen(ItemList& list, int k);
  void removeDressItem(int c);
  void removeToolItem(int t);
  void wearDress(int c, int k, engine::Vec2 location);
  void revealDress(int c, int k, int z);
  void flyInDress(int c, int k, engine::Vec2 location);
  void finishDress(int c, const std::string& picture, engine::Vec2 effectSpot);
  void applyMakeup(int t, int k);

  // Result helpers.
  void showScorePopup();
  void countUpScore();
  void touchContinue();
  void leaveForLevelLoading();
  void touchExtraCoins();

  // Coin helpers.
  void coinUnlock(int k);
  void videoUnlock();
  void closeMoreCoinPopup();
  void touchMoreCoinVideo();
};
