// The dress-up play screen's class: its catalogue, the parts its state is kept in and the view
// tests and benchmarks read it through.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/Bannerly.h"
#include "platform/engine.h"

// The dress-up play screen, for a single play or a battle. One class whose behaviour is split
// over several files, one per concern. Its state is kept in parts, each written by the one file
// its comment names: the other files read a part, run its nodes' actions, and change its values
// only through a method of the owning file. Nothing of it is public: tests and benchmarks go
// through MakeUpDressUp::View.
//
//   MakeUpDressUp.cpp           the build order, the screen frame and the entry animation
//   MakeUpDressUp_Touch.cpp     every touch callback, the buttons, the preview (Controls)
//   MakeUpDressUp_Wearing.cpp   the category and item lists and the choices (Wardrobe)
//   MakeUpDressUp_Character.cpp the character, what it wears and its sparkles (Character)
//   MakeUpDressUp_Coins.cpp     coins, unlocking, the more-coin popup, reward videos (Purse)
//   MakeUpDressUp_Score.cpp     scoring and the result popup (Score)
//   MakeUpDressUp_Clock.cpp     the battle clock and the time popups (BattleClock)
//   MakeUpDressUp_Opponent.cpp  the battle opponent and its popups (Opponent)
//   MakeUpDressUp_Reveal.cpp    the battle's score reveal and celebration (Reveal)
class MakeUpDressUp : public engine::Layer, public BannerlyRewardListener {
 public:
  static constexpr std::string_view kClassName = "MakeUpDressUp";
  static engine::ScenePtr createScene();
  bool init();

  // [SECTION] The catalogue

  // Dress categories 1..10, makeup tools 1..8, item slots 0..15 of each (slot 0 takes the item
  // off). Arrays are indexed by those numbers; element 0 of the category and tool arrays is
  // unused.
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

  // [SECTION] Building blocks of the parts

  // One item list (dress or makeup): the scroll view and, per slot, its thumbnail and lock.
  struct ItemList {
    std::shared_ptr<engine::ScrollView> view;
    PerSlot<std::shared_ptr<engine::Sprite>> thumbs;
    PerSlot<std::shared_ptr<engine::Sprite>> locks;  // null where the slot has none
  };

  // A popup layer parked above the game-layer origin until it opens: a backdrop that fades in
  // over the play and the button that closes it.
  struct ParkedPopup {
    std::shared_ptr<engine::Layer> layer;
    std::shared_ptr<engine::Sprite> backdrop;
    std::shared_ptr<engine::Sprite> button;
  };

  // One side of the reveal: its point box, its score on the star panel and its tally.
  struct RevealSide {
    std::shared_ptr<engine::Sprite> pointBox;
    std::shared_ptr<engine::TextLabel> pointsLabel;
    std::shared_ptr<engine::TextLabel> scoreLabel;
    std::shared_ptr<engine::Sprite> avatar;
    std::array<std::shared_ptr<engine::Sprite>, 4> tallyStars;  // 1..3
    std::array<std::shared_ptr<engine::ParticleSystem>, 4> tallyParticles;
  };

  // [SECTION] The parts

  // The screen's frame and its buttons: MakeUpDressUp.cpp builds the frame, the rest is
  // MakeUpDressUp_Touch.cpp's.
  struct Controls {
    std::shared_ptr<engine::Layer> contentLayer;
    std::shared_ptr<engine::Sprite> background;  // also the input guard
    std::shared_ptr<engine::Sprite> light;
    std::shared_ptr<engine::Sprite> star;
    std::shared_ptr<engine::Sprite> bottomStrip;
    bool isPreviewMode = false;
    bool isInfoPopupOpen = false;
    // The touch's start in the screen layer's coordinates, for the tap test of touch ended.
    engine::Vec2 touchBeganPoint;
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
    std::shared_ptr<engine::Layer> infoPopup;
    std::shared_ptr<engine::Sprite> infoBackdrop;
    std::shared_ptr<engine::Sprite> infoCloseButton;
  };

  // The category and item lists and what is chosen: MakeUpDressUp_Wearing.cpp.
  struct Wardrobe {
    bool isMakeupMode = false;
    int currentDressCategory = 1;
    int currentTool = 1;
    PerCategory<int> selectedDressItem{};
    PerTool<int> selectedToolItem{};
    int itemsPerPanel = kLastSlot;
    std::shared_ptr<engine::Sprite> categoryPanel;
    std::shared_ptr<engine::Sprite> itemPanel;
    std::shared_ptr<engine::ScrollView> categoryList;
    PerCategory<std::shared_ptr<engine::Sprite>> categoryThumbs;
    PerTool<std::shared_ptr<engine::Sprite>> toolThumbs;
    ItemList dressItems;
    ItemList makeupItems;
  };

  // The character: the body and its layers, what it wears, and its sparkles (built stopped):
  // MakeUpDressUp_Character.cpp.
  struct Character {
    // Per category and tool: worn at some point of the play (scored), and worn now.
    PerCategory<bool> dressUsed{};
    PerCategory<bool> dressApplied{};
    PerTool<bool> toolUsed{};
    PerTool<bool> toolApplied{};
    std::shared_ptr<engine::Sprite> character;
    PerTool<std::shared_ptr<engine::Sprite>> makeupLayer;
    std::shared_ptr<engine::Sprite> frontHair;
    PerCategory<std::shared_ptr<engine::Sprite>> dressLayer;
    std::shared_ptr<engine::ParticleSystem> toolCompltPart;
    std::shared_ptr<engine::ParticleSystem> mkToolCompltPart;
    std::shared_ptr<engine::ParticleSystem> toolCompleteParticle;
    std::shared_ptr<engine::ParticleSystem> fallingStar;
    std::shared_ptr<engine::ParticleSystem> charDressParticle;
  };

  // Coins, unlocking and reward videos: MakeUpDressUp_Coins.cpp.
  struct Purse {
    PerSlot<int> itemPrice = coinPrices();
    bool isMoreCoinPopupOpen = false;
    int coinFlightTotal = 0;
    bool rewardRequested = false;
    bool isRewardCoinsGranted = false;
    std::shared_ptr<engine::Sprite> coinPanel;
    std::shared_ptr<engine::TextLabel> coinLabel;
    std::shared_ptr<engine::Layer> moreCoinPopup;
    std::shared_ptr<engine::Sprite> moreCoinBackdrop;
    std::shared_ptr<engine::Sprite> moreCoinRays;
    std::shared_ptr<engine::Sprite> moreCoinCloseButton;
    std::shared_ptr<engine::Sprite> moreCoinVideoButton;
  };

  // Scoring and the result popup: MakeUpDressUp_Score.cpp.
  struct Score {
    int styleUseCount = 0;
    int rewardCoins = 0;
    int styleScore = 0;
    bool isScorePopupOpen = false;
    std::shared_ptr<engine::Layer> scorePopup;
    std::shared_ptr<engine::TextLabel> scoreLabel;
    std::shared_ptr<engine::TextLabel> rewardLabel;
    std::shared_ptr<engine::Sprite> scoreCoinBadge;
    std::shared_ptr<engine::Sprite> extraCoinButton;
    std::shared_ptr<engine::TextLabel> continueLabel;
  };

  // The battle clock and the time popups: MakeUpDressUp_Clock.cpp.
  struct BattleClock {
    // Minutes and seconds left; the first tick reads 2 and 60 as 01::59.
    int timerMinutes = 2;
    int timerSeconds = 60;
    bool isTimesUpPopupOpen = false;
    bool isTimeCompletePopupOpen = false;
    bool isNoticePopupOpen = false;
    // The battle's Submit was pressed; the submit decision spends it.
    bool isBattleSubmitPressed = false;
    std::shared_ptr<engine::Sprite> clockBox;
    std::shared_ptr<engine::TextLabel> clockLabel;
    std::shared_ptr<engine::Sprite> opponentDoneBadge;
    std::shared_ptr<engine::Sprite> opponentAvatar;
    ParkedPopup timesUpPopup;  // its button is Submit
    std::shared_ptr<engine::Sprite> timesUpVideoButton;
    ParkedPopup timeCompletePopup;  // Go
    ParkedPopup noticePopup;        // Okay
  };

  // The battle opponent and its popups: MakeUpDressUp_Opponent.cpp.
  struct Opponent {
    // The battle view opens once a play: the reveal it starts counts its comparisons from the
    // first, and a second one would run past the last.
    bool isBattleViewOpened = false;
    bool isOpponentStylingPopupOpen = false;
    bool isWaitingForOpponent = false;
    std::shared_ptr<engine::Sprite> opponentStylingPopup;
    std::shared_ptr<engine::Sprite> restyleButton;
    std::shared_ptr<engine::Sprite> submitAnywayButton;
    std::shared_ptr<engine::Sprite> opponentTimingPopup;
    std::shared_ptr<engine::TextLabel> opponentClockLabel;  // the clock writes here too
    std::shared_ptr<engine::Sprite> vsBadge;
    // The mirrored body and its layers, built by OppositeCharCreate.
    std::shared_ptr<engine::Sprite> opponent;
    PerTool<std::shared_ptr<engine::Sprite>> opponentMakeupLayer;
    PerCategory<std::shared_ptr<engine::Sprite>> opponentDressLayer;
  };

  // The battle's score reveal and the celebration: MakeUpDressUp_Reveal.cpp.
  struct Reveal {
    int compareIndex = 1;  // the next comparison
    int playerComparePoints = 0;
    int opponentComparePoints = 0;
    int playerCompareWins = 0;
    int opponentCompareWins = 0;
    std::array<int, 4> playerLayerCount{};  // per comparison 1..3
    std::array<int, 4> opponentLayerCount{};
    bool isBattleWon = false;
    int battleFinalScore = 0;  // the winner's total, which the result popup shows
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
  };

  // What tests and benchmarks see of the screen: every part read-only, the operations they
  // drive directly, and the few states they stage instead of playing up to them. The nodes the
  // parts point at are the screen's own, to tap and to check.
  class View {
   public:
    explicit View(MakeUpDressUp& screen) : screen_(&screen) {}

    const MakeUpDressUp& screen() const { return *screen_; }
    const Controls& controls() const { return screen_->controls_; }
    const Wardrobe& wardrobe() const { return screen_->wardrobe_; }
    const Character& character() const { return screen_->character_; }
    const Purse& purse() const { return screen_->purse_; }
    const Score& score() const { return screen_->score_; }
    const BattleClock& clock() const { return screen_->clock_; }
    const Opponent& opponent() const { return screen_->opponent_; }
    const Reveal& reveal() const { return screen_->reveal_; }

    void SubPanelcome() const { screen_->SubPanelcome(); }
    void MoreCoinPopupOpn() const { screen_->MoreCoinPopupOpn(); }
    void AddMoreCoin(int amount) const { screen_->AddMoreCoin(amount); }
    void ScorePopup() const { screen_->ScorePopup(); }
    void viewComplete() const { screen_->viewComplete(); }
    bool isOpponentDone() const { return screen_->isOpponentDone(); }
    void OppositeCharCreate() const { screen_->OppositeCharCreate(); }
    void ScoreBoxEffect() const { screen_->ScoreBoxEffect(); }
    void SetUseProfileValue() const { screen_->SetUseProfileValue(); }

    // The look as the lists would leave it: a category or tool used at some point (scored) and
    // on now.
    void setDressUsed(int category, bool used) const;
    void setDressApplied(int category, bool applied) const;
    void setToolUsed(int tool, bool used) const;
    void setToolApplied(int tool, bool applied) const;
    void setSelectedDressItem(int category, int item) const;
    // The battle's Submit, as its button leaves it before the submit decision.
    void setBattleSubmitPressed(bool pressed) const;
    // The reveal's next comparison.
    void setCompareIndex(int index) const;
    // The time left on the battle clock, as a reward video leaves it.
    void setClockTime(int minutes, int seconds) const;

   private:
    MakeUpDressUp* screen_;
  };

  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override;

 private:
  // Whether this play is a battle, taken from the global of the same name when the screen is
  // built. Every branch of the screen reads this copy: the global can change while the screen
  // still runs (a level-2 tile of a popup pushed over the play sets it in the frame before the
  // play is dropped), and a single play must never take a battle's branch, whose nodes it lacks.
  bool isBattleView = false;
  Controls controls_;
  Wardrobe wardrobe_;
  Character character_;
  Purse purse_;
  Score score_;
  BattleClock clock_;
  Opponent opponent_;
  Reveal reveal_;

  // [SECTION] Build and entry animation: MakeUpDressUp.cpp

  // The entry animation, 0.5 s after the build.
  void ViewStart();
  // The entry animation's last step, when the category panel has arrived.
  void showCharacterAndLists();

  // [SECTION] Touch dispatch, buttons and preview: MakeUpDressUp_Touch.cpp

  void buildTopButtons();
  void buildInfoPopup();
  void buildPreviewPanel();
  void onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  // The back key does nothing on this screen.
  void onBackKey();
  void InformationPopOpen();
  // Takes the side panels and the styling buttons away.
  void SidePanelOutside();
  // Brings styling back after the preview or a battle popup.
  void SidePanelToolVisible();
  bool isInputClosed() const;
  bool touchPopupButtons(engine::Vec2 location);
  void touchMainCases(engine::Vec2 location);
  void touchPreviewPanel(engine::Vec2 location);
  void hidePreviewPanel();
  void startPreview();
  void framePreviewCharacter();
  void cameraPass();
  void showPreviewPanel();

  // [SECTION] Choosing items: MakeUpDressUp_Wearing.cpp

  void buildCategoryPanel();
  void buildItemPanel();
  // Locks are built from slot `firstLock` on.
  void buildItemList(ItemList& list, const char* thumbPattern, bool makeup, int firstLock);
  // The tap of touch ended on a category, a tool or an item.
  void chooseFromLists(engine::Vec2 location);
  // Refreshes the item panel for the open category or tool.
  void SubPanelcome();
  // Toggles dress and makeup mode, midway through the mode switch button's flip.
  void switchMode();
  void chooseCategory(int n);
  void chooseDressSlot(int k, engine::Vec2 location);
  void chooseToolSlot(int k);
  // Hands a tap on a slot that shows its lock to the unlock; false when the slot is free.
  bool tapLockedSlot(ItemList& list, int owner, int k);
  void markChosen(ItemList& list, int k);
  // Makes `c` the open category without touching the lists.
  void openCategoryQuietly(int c);
  void removeDressItem(int c);
  void removeToolItem(int t);

  // [SECTION] Wearing: MakeUpDressUp_Character.cpp

  void buildCharacter();
  void buildEffects();
  // The sparkle of a finished item at `position` (content-layer units).
  void Tool_Complete_Particle(engine::Vec2 position, bool flag);
  // Takes the item of category `c` or tool `t` off the body.
  void takeOffDress(int c);
  void takeOffMakeup(int t);
  void wearDress(int c, int k, engine::Vec2 location);
  void revealDress(int c, int k, int z);
  void flyInDress(int c, int k, engine::Vec2 location);
  void finishDress(int c, const std::string& picture, engine::Vec2 effectSpot);
  void applyMakeup(int t, int k);

  // [SECTION] Coins, unlocking and reward videos: MakeUpDressUp_Coins.cpp

  void buildCoinPanel();
  void buildMoreCoinPopup();
  void MoreCoinPopupOpn();
  // Charges `amount` coins, or grants them with a flight of coins when `isRewardVideoCall`.
  void AddMoreCoin(int amount);
  // Pays out a finished reward video.
  void HideItemParent();
  // Asks for a reward video, paid through HideItemParent by this screen's poll
  // "CheckVideoComplete"; nothing while none is loaded.
  void requestScreenRewardVideo();
  void coinUnlock(int k);
  void videoUnlock();
  void closeMoreCoinPopup();
  void touchMoreCoinVideo();

  // [SECTION] Scoring and result: MakeUpDressUp_Score.cpp

  void buildScorePopup();
  // Rates the look, draws the reward, counts the statistics and shows the result popup.
  void ScorePopup();
  void showScorePopup();
  void countUpScore();
  void touchContinue();
  void leaveForLevelLoading();
  void touchExtraCoins();

  // [SECTION] Battle clock and time popups: MakeUpDressUp_Clock.cpp

  // The opponent's avatar and the clock box, which drop in and then start the clock.
  void buildBattleClock();
  // The time-up, time-complete and notice popups.
  void buildTimePopups();
  // One clock tick; it schedules the next one 1 s later.
  void StartTimer();
  // Cancels the pending tick.
  void stopClock();
  // Restyling starts the clock over; the time-up popup's video buys 20 s.
  void resetClock();
  void giveVideoTime();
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
  // The battle's Submit button, then the submit decision.
  void submitBattle();
  // The submit decision of a battle.
  void viewComplete();
  // The clock has rung: the opponent-done badge is up.
  bool isOpponentDone() const;
  // Routes a touch to the open battle popup's buttons; false when none is open.
  bool touchBattlePopups(engine::Vec2 location);
  // Drops a time-up popup that is waiting to open.
  void cancelTimesUpPopup();

  // [SECTION] Battle opponent: MakeUpDressUp_Opponent.cpp

  // The opponent-still-styling and opponent timing popups.
  void buildOpponentPopups();
  void OppDPRunnPopupOpn();
  // Routes a touch to the opponent-still-styling popup's buttons; false when it is not open.
  bool touchOpponentStylingPopup(engine::Vec2 location);
  void stopWaitingForOpponent();
  // Turns the screen into the battle view and brings the opponent in.
  void BettleViewOpen();
  // Builds the opponent with a randomly drawn look.
  void OppositeCharCreate();
  void OppBetlTimePopupOpn();
  // The opponent's entrance, which starts the reveal.
  void OppositeCharEnter();

  // [SECTION] Battle score reveal: MakeUpDressUp_Reveal.cpp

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
  // Steps of a comparison, paced by the compare badge, and of the result.
  void flipPointBoxes();
  void flyWinningStar();
  void advanceComparison();
  void revealFinale();
  void celebrate();
};
