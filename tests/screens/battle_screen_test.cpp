/*
 * Plays the dress-up screen in battle mode, from the two-minute clock to the result, on a launched
 * game stepped frame by frame. openBattle() builds the screen and returns a View through which the
 * tests read and set its state. A submit, from its button or from the time-up popup, leads to
 * viewComplete(), which opens a popup or the battle view. There the two looks are compared three
 * times on points, and the wins decide between the score popup and the loading screen. Most tests
 * set up one stage directly; the whole battles at the end run through them in order.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/Bannerly.h"
#include "engine/automation.h"
#include "gameplay/MakeUpDressUp.h"
#include "platform/natives.h"
#include "tests/game_fixture.h"

namespace {

using ::PrintTo;

// The dress-up screen in battle mode, on a launched game with the real pictures' sizes.
class BattleScreenTest : public GameTest {
 public:
  // The catalogue is loaded before launch(), so the picture sizes are known by the time the first
  // screen is built.
  void SetUp() override {
    GameTest::SetUp();
    engine::assets().setAssetDir(GAME_ASSET_DIR);
    engine::assets().loadCatalog(std::filesystem::path(GAME_ASSET_DIR) / "catalog.txt");
    launch();
  }

  void TearDown() override {
    GameTest::TearDown();
    // The assets are reached through a global function and would otherwise carry this catalogue
    // over into later tests.
    engine::assets().clear();
  }

  MakeUpDressUp::View openBattle() {
    // Raised before createScene(), so the screen finds the battle mode already set while it is
    // being built.
    isBattleView = true;
    auto scene = MakeUpDressUp::createScene();
    // The View works on this screen, so the fixture shares ownership of it. It stays valid even
    // after a tap has led the game to another scene.
    screen_ = std::dynamic_pointer_cast<MakeUpDressUp>(scene->children().front());
    engine::Director::instance().replaceStack(std::move(scene));
    engine::Director::instance().step();
    return MakeUpDressUp::View(*screen_);
  }

  // Steps frames until `condition` holds; fails the test after `limit` seconds.
  void runUntil(const std::function<bool()>& condition, double limit = 60) {
    const auto took = automation_.runUntil(condition, engine::Time::seconds(limit));
    // A failed ASSERT_TRUE leaves only this helper. The test is marked as failed, but its next
    // lines still run.
    ASSERT_TRUE(took.has_value()) << "condition still false after " << limit << " s";
  }

  // The first clock tick has run.
  void runToFirstTick(const MakeUpDressUp::View& s) {
    // Lines the test up with the clock. From here on ticks fall on whole seconds, so a check at a
    // half second lies midway between two of them.
    runUntil([&] { return s.clock().clockLabel->text() != "02::00"; }, 5);
  }

  int played(const std::string& file) {
    int count = 0;
    for (const auto& effect : audio().effectsPlayed()) {
      count += effect == file ? 1 : 0;
    }
    return count;
  }

  // A look with one dress item on, and an opponent who has finished.
  static void styleAndRing(const MakeUpDressUp::View& s) {
    // The applied flag makes the look count as styled, and the badge at full scale makes the
    // opponent count as finished. Together they send a submit straight to the battle view.
    s.setDressApplied(5, true);
    s.clock().opponentDoneBadge->setScale(1);
  }

  static std::string runningScreen() {
    auto* scene = engine::Director::instance().runningScene();
    return scene != nullptr ? scene->screenName() : "none";
  }

  engine::Automation automation_;
  std::shared_ptr<MakeUpDressUp> screen_;
};

// --- The clock ---

TEST_F(BattleScreenTest, ClockCountsTwoMinutesRingsAtOneMinuteTenAndOpensTimeUp) {
  const auto s = openBattle();
  runToFirstTick(s);
  EXPECT_EQ(s.clock().clockLabel->text(), "01::59");
  struct Mark {
    double at;  // seconds after the first tick
    const char* text;
    bool rung;
  };
  double now = 0;
  // The seconds left are 119 less the ticks since the first one. At 48.5 s there have been 48
  // ticks, and 119 - 48 = 71 reads 01::11; one tick later, at 70, the bell rings and the opponent
  // is done.
  for (const Mark& mark :
       {Mark{48.5, "01::11", false}, Mark{49.5, "01::10", true}, Mark{59.5, "01::00", true},
        Mark{60.5, "00::59", true}, Mark{110.5, "00::09", true}, Mark{118.5, "00::01", true},
        Mark{119.5, "00::00", true}}) {
    // The marks count from the first tick while runFor() counts from the present, so only the
    // difference is run.
    runFor(mark.at - now);
    now = mark.at;
    EXPECT_EQ(s.clock().clockLabel->text(), mark.text) << "at " << mark.at;
    EXPECT_EQ(s.opponent().opponentClockLabel->text(), mark.text);
    EXPECT_EQ(played("BellSfx.mp3"), mark.rung ? 1 : 0) << "at " << mark.at;
    EXPECT_EQ(s.isOpponentDone(), mark.rung) << "at " << mark.at;
  }
  // Zero stays on the clock for a whole second: the tick at 119 s shows it, and the one at 120 s
  // opens the popup. The preview button is already hidden in between.
  EXPECT_FALSE(s.controls().previewButton->isVisible());
  EXPECT_FALSE(s.clock().isTimesUpPopupOpen);
  runFor(1.1);
  EXPECT_TRUE(s.clock().isTimesUpPopupOpen);
  runFor(5);
  EXPECT_EQ(s.clock().clockLabel->text(), "00::00") << "the clock stays stopped";
}

TEST_F(BattleScreenTest, TimeUpVideoPutsTwentySecondsOnTheClockWithoutASecondBell) {
  const auto s = openBattle();
  runToFirstTick(s);
  runFor(121);
  ASSERT_TRUE(s.clock().isTimesUpPopupOpen);
  runFor(1.5);  // the popup has opened and its buttons react
  // Makes a video count as loaded. Without this the tap only animates the button, as the next test
  // shows.
  LockManage = true;
  automation_.tap(*s.clock().timesUpVideoButton);
  runFor(1);
  Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward();
  runFor(0.1);
  EXPECT_EQ(s.clock().timerMinutes, 0);
  EXPECT_EQ(s.clock().timerSeconds, 20);
  // The timer already holds 20 s, but the label keeps its old text until the next tick. That tick
  // takes a second off before it is seen here, so the first new text is 00::19.
  runUntil([&] { return s.clock().clockLabel->text() != "00::00"; }, 5);
  EXPECT_EQ(s.clock().clockLabel->text(), "00::19");
  EXPECT_FALSE(s.clock().isTimesUpPopupOpen);
  EXPECT_TRUE(s.controls().previewButton->isVisible());
  runFor(10);
  EXPECT_EQ(s.clock().clockLabel->text(), "00::09");
  // The one bell belongs to the first countdown; a clock that restarts at 20 s does not pass
  // 01::10 again.
  EXPECT_EQ(played("BellSfx.mp3"), 1);
}

TEST_F(BattleScreenTest, TimeUpVideoWithoutALoadedVideoOnlyAnimates) {
  const auto s = openBattle();
  runToFirstTick(s);
  runFor(122.5);
  automation_.tap(*s.clock().timesUpVideoButton);
  runFor(3);
  EXPECT_TRUE(s.clock().isTimesUpPopupOpen);
  EXPECT_FALSE(s.purse().rewardRequested);
  EXPECT_EQ(s.clock().clockLabel->text(), "00::00");
}

// --- The submit decision ---

struct SubmitCase {
  const char* name;
  bool styled;
  // Becomes the pressed flag, by which viewComplete() tells a submit from a clock that has run
  // out.
  bool fromSubmitButton;  // else from the time-up popup
  bool opponentDone;
  const char* opens;
};

class SubmitDecisionTest : public BattleScreenTest,
                           public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(SubmitDecisionTest, OpensTheFollowUpOfItsBranch) {
  const SubmitCase& c = GetParam();
  const auto s = openBattle();
  runToFirstTick(s);
  s.setDressApplied(2, c.styled);
  s.clock().opponentDoneBadge->setScale(c.opponentDone ? 1.0f : 0.0f);
  s.setBattleSubmitPressed(c.fromSubmitButton);
  s.viewComplete();
  // The battle view has no popup flag, so it is recognised by the opponent that has been created
  // for it.
  const std::string opened = s.clock().isTimeCompletePopupOpen         ? "time complete"
                             : s.clock().isNoticePopupOpen             ? "notice"
                             : s.opponent().isOpponentStylingPopupOpen ? "opponent styling"
                             : s.opponent().opponent                   ? "battle view"
                                                                       : "nothing";
  EXPECT_EQ(opened, c.opens);
  // The clock runs on in one branch only; the other follow-ups find it stopped.
  EXPECT_EQ(s.screen().isScheduled("StartTimer"), std::string(c.opens) == "time complete");
  // The press is used up by the decision. Left set, it would make a later time-up look like a
  // submit.
  EXPECT_FALSE(s.clock().isBattleSubmitPressed);
}

// An untouched look gets the time complete popup at time-up, a notice before the bell and the
// opponent styling popup after it. A styled look meets the opponent styling popup before the bell
// and goes to the battle view after it, wherever the submit came from.
INSTANTIATE_TEST_SUITE_P(
    Branches, SubmitDecisionTest,
    ::testing::Values(SubmitCase{"untouched_from_time_up", false, false, true, "time complete"},
                      SubmitCase{"untouched_before_the_bell", false, true, false, "notice"},
                      SubmitCase{"untouched_after_the_bell", false, true, true, "opponent styling"},
                      SubmitCase{"styled_before_the_bell", true, true, false, "opponent styling"},
                      SubmitCase{"styled_after_the_bell", true, true, true, "battle view"},
                      SubmitCase{"styled_from_time_up", true, false, true, "battle view"}),
    kCaseName);

TEST_F(BattleScreenTest, RestyleGivesAFreshClockAndSubmitAnywayWaitsForTheOpponent) {
  const auto s = openBattle();
  runToFirstTick(s);
  runFor(3);
  s.setDressApplied(1, true);
  s.setBattleSubmitPressed(true);
  s.viewComplete();
  runFor(1);
  automation_.tap(*s.opponent().restyleButton);
  runFor(1.5);
  EXPECT_FALSE(s.opponent().isOpponentStylingPopupOpen);
  EXPECT_EQ(s.opponent().opponentStylingPopup->scale(), 0);
  runFor(1.2);
  // The old clock had already lost several seconds, so this text means it was set back to two
  // minutes and has ticked once since.
  EXPECT_EQ(s.clock().clockLabel->text(), "01::59") << "the clock starts over";

  // The dress item applied above still counts, so this submit opens the opponent styling popup
  // again and not the notice.
  s.setBattleSubmitPressed(true);
  s.viewComplete();
  runFor(1);
  automation_.tap(*s.opponent().submitAnywayButton);
  runFor(1);
  EXPECT_TRUE(s.opponent().isWaitingForOpponent);
  EXPECT_TRUE(s.opponent().opponent != nullptr);
  // The press, the popup's 0.5 s entrance, 5 s of ticking, 1.5 s after the bell, 0.8 s away.
  runFor(6.5);
  // The stages listed above add up to 7.8 s, plus the press. At 7.5 s after the tap the wait must
  // still be on, and a second later it must be over.
  EXPECT_TRUE(s.opponent().isWaitingForOpponent);
  runFor(1);
  EXPECT_FALSE(s.opponent().isWaitingForOpponent);
  EXPECT_EQ(played("ClockSFX.mp3"), 1);
  const std::string stoppedAt = s.clock().clockLabel->text();
  runFor(3);
  EXPECT_EQ(s.clock().clockLabel->text(), stoppedAt) << "the clock stops when the opponent enters";
}

TEST_F(BattleScreenTest, AnExpiredClockStaysAtZeroWhileTheBattleViewWaitsForTheOpponent) {
  const auto s = openBattle();
  runToFirstTick(s);
  // A reward earned before the bell leaves 00::20, so the opponent is still styling at time-up.
  s.setClockTime(0, 20);
  s.setDressApplied(3, true);
  // Twenty ticks bring the clock to zero and one more opens the popup; the rest is for its
  // entrance.
  runFor(22.5);  // time-up and the popup's entrance
  ASSERT_TRUE(s.clock().isTimesUpPopupOpen);
  automation_.tap(*s.clock().timesUpPopup.button);
  runUntil([&] { return s.opponent().isOpponentStylingPopupOpen; }, 5);
  runFor(1);
  automation_.tap(*s.opponent().submitAnywayButton);
  runUntil([&] { return s.opponent().isWaitingForOpponent; }, 3);
  // Looks once a second through the whole ticking stage of the wait. A timer that was still
  // scheduled would change a label or open time-up again.
  for (int second = 1; second <= 8; ++second) {
    runFor(1);
    EXPECT_EQ(s.clock().clockLabel->text(), "00::00") << second << " s into the wait";
    EXPECT_EQ(s.opponent().opponentClockLabel->text(), "00::00") << second << " s into the wait";
  }
  EXPECT_FALSE(s.screen().isScheduled("StartTimer"));
  EXPECT_FALSE(s.clock().isTimesUpPopupOpen) << "time-up comes once";
}

// --- The opponent ---

TEST_F(BattleScreenTest, OpponentLookKeepsItsBaseLayersAndItsOutfitRule) {
  const auto s = openBattle();
  std::set<std::string> looks;
  // Forty seeds give forty repeatable looks, and a failure prints the seed that brings its look
  // back.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    engine::seedRandom(seed);
    s.OppositeCharCreate();
    const auto& dress = s.opponent().opponentDressLayer;
    for (int k : {2, 4, 5, 6}) {
      EXPECT_TRUE(s.opponent().opponentMakeupLayer[static_cast<std::size_t>(k)]->isVisible())
          << seed;
    }
    EXPECT_TRUE(dress[4]->isVisible()) << seed;
    EXPECT_TRUE(dress[6]->isVisible()) << seed;
    // Layer 1 and the pair of 2 and 3 exclude each other. One visible half is enough to count as
    // the pair here, and the checks then demand both, so a lone 2 or 3 fails.
    const bool twoPiece = dress[2]->isVisible() || dress[3]->isVisible();
    EXPECT_EQ(dress[1]->isVisible(), !twoPiece) << seed;
    EXPECT_EQ(dress[2]->isVisible(), twoPiece) << seed;
    EXPECT_EQ(dress[3]->isVisible(), twoPiece) << seed;
    // The negative scale mirrors the opponent left to right.
    EXPECT_EQ(s.opponent().opponent->scaleX(), -0.33f);
    looks.insert(dress[2]->picture() + dress[5]->picture() +
                 s.opponent().opponentMakeupLayer[7]->picture());
    // The next round builds another opponent, so this one is taken off the screen first.
    s.opponent().opponent->removeFromParent();
  }
  EXPECT_GT(looks.size(), 10u) << "the look is drawn, not fixed";
}

// --- The comparisons ---

struct BandCase {
  const char* name;
  // Comparison 1 counts the visible makeup layers 1 to 6, comparison 2 the dress layers 1 to 8,
  // and comparison 3 the makeup layers 7 and 8.
  int comparison;
  std::vector<int> playerShown;    // makeup layers for comparisons 1 and 3, dress for 2
  std::vector<int> opponentShown;  // the same for the opponent
  // The band from which the points are drawn, both ends included.
  int playerLow, playerHigh;
  int opponentLow, opponentHigh;
};

class ComparisonBandTest : public BattleScreenTest,
                           public ::testing::WithParamInterface<BandCase> {};

// Shows exactly `shown` among the layers a comparison looks at.
template <class Layers>
void showOnly(Layers& layers, int first, int last, const std::vector<int>& shown) {
  for (int k = first; k <= last; ++k) {
    layers[static_cast<std::size_t>(k)]->setVisible(std::find(shown.begin(), shown.end(), k) !=
                                                    shown.end());
  }
}

TEST_P(ComparisonBandTest, DrawsEachSideFromItsBandAndGivesATieToThePlayer) {
  const BandCase& c = GetParam();
  const auto s = openBattle();
  s.OppositeCharCreate();
  const bool dress = c.comparison == 2;
  const int first = c.comparison == 3 ? 7 : 1;
  const int last = c.comparison == 1 ? 6 : 8;
  if (dress) {
    showOnly(s.character().dressLayer, first, last, c.playerShown);
    showOnly(s.opponent().opponentDressLayer, first, last, c.opponentShown);
  } else {
    showOnly(s.character().makeupLayer, first, last, c.playerShown);
    showOnly(s.opponent().opponentMakeupLayer, first, last, c.opponentShown);
  }
  // Any number above 3 will do: the first three battles use bands of their own that favour the
  // player.
  First3TimeMyAvatarWin = 4;
  int ties = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    // Works out the result ahead of ScoreBoxEffect() from the same seed. The order matters: the
    // player's points are drawn first, the opponent's second.
    engine::seedRandom(seed);
    const int player = engine::randomInt(c.playerLow, c.playerHigh);
    const int drawn = engine::randomInt(c.opponentLow, c.opponentHigh);
    // A tie costs the opponent a point: 7 against 7 becomes 7 against 6. In the lowest band 1
    // against 1 leaves the opponent with 0.
    const int opponent = drawn == player ? drawn - 1 : drawn;
    ties += drawn == player ? 1 : 0;

    s.setCompareIndex(c.comparison);
    engine::seedRandom(seed);
    s.ScoreBoxEffect();
    // No frame is stepped in this loop, so the badge's animation is dropped before the next round
    // starts another.
    s.reveal().compareBadge->stopAllActions();
    EXPECT_EQ(s.reveal().playerComparePoints, player) << "seed " << seed;
    EXPECT_EQ(s.reveal().opponentComparePoints, opponent) << "seed " << seed;
    EXPECT_EQ(s.reveal().playerSide.pointsLabel->text(), std::to_string(player));
    EXPECT_EQ(s.reveal().opponentSide.pointsLabel->text(), std::to_string(opponent));
  }
  // Only bands that overlap can tie. 3 to 5 against 1 to 2 never does, but with 6 to 8 on both
  // sides the seeds have to produce a tie, or its rule would go untested.
  if (c.opponentLow <= c.playerHigh && c.playerLow <= c.opponentHigh) {
    EXPECT_GT(ties, 0) << "the seeds must bring a tie";
  }
}

// Makeup and dress agree on 6 to 8 points for four layers or more but part below that: two makeup
// layers are enough for 3 to 5, while dress needs three and gives two only 1 to 2. For the eyes a
// single layer already opens the whole range from 3 to 8.
INSTANTIATE_TEST_SUITE_P(
    Bands, ComparisonBandTest,
    ::testing::Values(BandCase{"makeup_four_or_more", 1, {1, 2, 4, 5, 6}, {2, 4, 5, 6}, 6, 8, 6, 8},
                      BandCase{"makeup_two_or_three", 1, {2, 3}, {1, 2, 3}, 3, 5, 3, 5},
                      BandCase{"makeup_one_or_none", 1, {6}, {}, 1, 2, 1, 2},
                      BandCase{"dress_four_or_more", 2, {1, 4, 6, 8}, {2, 3, 4, 5, 6}, 6, 8, 6, 8},
                      BandCase{"dress_three", 2, {1, 4, 6}, {2, 3}, 3, 5, 1, 2},
                      BandCase{"dress_two_or_fewer", 2, {1, 4}, {4}, 1, 2, 1, 2},
                      BandCase{"eye_layers_seven_or_eight", 3, {8}, {7, 8}, 3, 8, 3, 8},
                      BandCase{"no_eye_layers", 3, {}, {7}, 1, 2, 3, 8}),
    kCaseName);

TEST_F(BattleScreenTest, TheFirstThreeBattlesAreWonInEveryComparison) {
  const auto s = openBattle();
  s.OppositeCharCreate();
  for (int battle = 1; battle <= 3; ++battle) {
    First3TimeMyAvatarWin = battle;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      engine::seedRandom(seed);
      // Cycles through the three comparisons: seeds 1, 2 and 3 give 2, 3 and 1.
      s.setCompareIndex(static_cast<int>(seed % 3) + 1);
      s.ScoreBoxEffect();
      s.reveal().compareBadge->stopAllActions();
      // The player's lowest 7 still beats the opponent's highest 6, so these battles can bring
      // neither a loss nor a tie.
      EXPECT_GE(s.reveal().playerComparePoints, 7);
      EXPECT_LE(s.reveal().playerComparePoints, 10);
      EXPECT_GE(s.reveal().opponentComparePoints, 5);
      EXPECT_LE(s.reveal().opponentComparePoints, 6);
    }
  }
}

// --- Whole battles ---

TEST_F(BattleScreenTest, AFirstBattleIsWonThreeNilAndLeadsToTheResultWithTheFinalScore) {
  const auto s = openBattle();
  runToFirstTick(s);
  runFor(2);
  styleAndRing(s);
  s.setBattleSubmitPressed(true);
  s.viewComplete();
  // viewComplete() counts the battle as it begins, before any comparison. A count of 1 puts it
  // among the first three, which makes the three wins below certain.
  EXPECT_EQ(store().getInt("BattleGamePlay"), 1);
  EXPECT_EQ(store().getInt("MyAvatarWin"), 1);
  runUntil([&] { return s.reveal().nextButton->isVisible(); });
  EXPECT_EQ(s.reveal().playerCompareWins, 3);
  EXPECT_EQ(s.reveal().opponentCompareWins, 0);
  EXPECT_TRUE(s.reveal().isBattleWon);
  EXPECT_GE(s.reveal().battleFinalScore, 8);
  EXPECT_LE(s.reveal().battleFinalScore, 10);
  EXPECT_EQ(s.reveal().playerSide.scoreLabel->text(),
            "Score: " + std::to_string(s.reveal().battleFinalScore) + "/10");
  EXPECT_EQ(store().getInt("BattleWin"), 1);
  EXPECT_TRUE(store().getBool("IsBettleWin"));
  EXPECT_FALSE(store().getBool("isLevelIncrease"));
  // Half of the design width of 640.
  EXPECT_EQ(s.character().character->position().x, 320) << "the winner stands in the middle";

  runFor(1);
  automation_.tap(*s.reveal().nextButton);
  runFor(1.1);
  EXPECT_TRUE(s.score().isScorePopupOpen);
  EXPECT_FALSE(s.reveal().winnerWord->isVisible());
  EXPECT_FALSE(s.reveal().winCharStarParticle->isActive());
  runFor(4);
  EXPECT_EQ(s.score().scoreLabel->text(),
            "Your Style Score " + std::to_string(s.reveal().battleFinalScore) + "/10");
}

TEST_F(BattleScreenTest, ALostBattleGoesStraightToLevelLoadingWithoutCoins) {
  const auto s = openBattle();
  runToFirstTick(s);
  runFor(2);
  // viewComplete() raises this to 8, past the three certain wins, so the points come from the
  // bands of the visible layers.
  store().setInt("MyAvatarWin", 7);
  styleAndRing(s);
  // A bare look against the opponent's: the player can win at most the eye comparison.
  for (auto& layer : s.character().makeupLayer) {
    // The layer arrays can have empty slots.
    if (layer) {
      layer->setVisible(false);
    }
  }
  for (auto& layer : s.character().dressLayer) {
    if (layer) {
      layer->setVisible(false);
    }
  }
  s.setBattleSubmitPressed(true);
  s.viewComplete();
  runUntil([&] { return s.reveal().nextButton->isVisible(); });
  EXPECT_GE(s.reveal().opponentCompareWins, 2);
  EXPECT_FALSE(s.reveal().isBattleWon);
  EXPECT_EQ(s.reveal().battleFinalScore, 0);
  EXPECT_EQ(store().getInt("BattleWin"), 0);
  EXPECT_EQ(s.reveal().charWin->position().x, 490) << "the badges mark the opponent";
  runFor(1);
  automation_.tap(*s.reveal().nextButton);
  runFor(1.2);
  EXPECT_EQ(runningScreen(), "LoadingScreen");
  EXPECT_EQ(store().getInt("MainCoin"), 500);
  EXPECT_EQ(store().getInt("MyAvatarWin"), 8);
}

// --- The level-up rule ---

struct LevelUpCase {
  const char* name;
  int wins;  // after this win
  bool flagged;
  int level;  // "CountLevel" afterwards, from 3
};

class LevelUpTest : public BattleScreenTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, FlagsTheWinCountsOfTheRule) {
  const LevelUpCase& c = GetParam();
  const auto s = openBattle();
  // SetUseProfileValue() adds the win itself, so the store starts one lower: 31 for the
  // thirty-second win.
  store().setInt("BattleWin", c.wins - 1);
  store().setInt("CountLevel", 3);
  store().setInt("AvatarTag", 4);
  s.SetUseProfileValue();
  EXPECT_EQ(store().getInt("BattleWin"), c.wins);
  EXPECT_EQ(countBattleWin, c.wins);
  EXPECT_EQ(store().getBool("isLevelIncrease"), c.flagged);
  EXPECT_EQ(store().getInt("CountLevel"), c.level);
  EXPECT_EQ(CurrentLevel, c.level);
  // Follows the level when it rises, to 5 for level 4; otherwise the 4 set above remains.
  EXPECT_EQ(store().getInt("AvatarTag"), c.level == 3 ? 4 : c.level + 1);
}

// The flag and the level are separate results: wins 2, 14, 18 and 22 raise only the flag, while 32
// and 42 raise the level as well. Near misses such as 15, 23 and 31 catch a rule that is off by
// one.
INSTANTIATE_TEST_SUITE_P(
    Wins, LevelUpTest,
    ::testing::Values(
        LevelUpCase{"first", 1, false, 3}, LevelUpCase{"second", 2, true, 3},
        LevelUpCase{"fourteenth", 14, true, 3}, LevelUpCase{"fifteenth", 15, false, 3},
        LevelUpCase{"sixteenth", 16, false, 3}, LevelUpCase{"eighteenth", 18, true, 3},
        LevelUpCase{"twentieth", 20, false, 3}, LevelUpCase{"twenty_second", 22, true, 3},
        LevelUpCase{"twenty_third", 23, false, 3}, LevelUpCase{"thirty_first", 31, false, 3},
        LevelUpCase{"thirty_second", 32, true, 4}, LevelUpCase{"forty_second", 42, true, 4}),
    kCaseName);

}  // namespace
