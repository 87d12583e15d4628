/*
 * Plays the dress-up screen from a fresh install with the game's own asset catalogue and checks
 * its locks, start look, promotional wobble and the coins booked at the end. open() creates the
 * screen, notes the time and lets the entry animation finish; later waits are counted from that
 * moment. Tests tap nodes reached through the screen's View, step frames until the tap's guard is
 * over and then read the result. Global state the screen starts from, such as LockManage, is set
 * before open().
 */
#include <algorithm>
#include <string>
#include <vector>

#include "bridge/Bannerly.h"
#include "engine/automation.h"
#include "gameplay/MakeUpDressUp.h"
#include "platform/ProductSettings.h"
#include "platform/natives.h"
#include "tests/game_fixture.h"

namespace {

using ::PrintTo;

// A single play on a fresh install: the dress-up screen created straight after launch, driven
// by touches on the window as a player would.
class DressUpTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    engine::assets().setAssetDir(GAME_ASSET_DIR);
    engine::assets().loadCatalog(std::string(GAME_ASSET_DIR) + "/catalog.txt");
    offerHostMethod(product::kAdBridgeClassPath, "RewardVideoAD", "()V");
    launch();
  }

  void TearDown() override {
    GameTest::TearDown();
    engine::assets().clear();
  }

  // Opens the screen and lets its entry animation finish.
  MakeUpDressUp::View open(bool battle = false) {
    isBattleView = battle;
    auto& director = engine::Director::instance();
    director.replaceScene(MakeUpDressUp::createScene());
    director.step();
    opened_ = director.now().asSeconds();
    // A plain pointer into the scene, which owns the screen. It goes stale once the scene is
    // replaced, so nothing may be read through it or a View of it after that.
    screen_ = dynamic_cast<MakeUpDressUp*>(director.runningScene()->children().front().get());
    runUntil(3);
    return screen();
  }

  // Steps frames until `seconds` after the screen was opened.
  void runUntil(double seconds) const {
    auto& director = engine::Director::instance();
    while (director.now().asSeconds() < opened_ + seconds) {
      director.step();
    }
  }
  void runFor(double seconds) const {
    // Turns a duration into a time since opening. Opened at 2 and now at 10, runFor(1.3) asks for
    // 10 - 2 + 1.3 = 9.3, which ends at 11.3 on the director's clock.
    runUntil(engine::Director::instance().now().asSeconds() - opened_ + seconds);
  }

  void tap(const engine::Node& node) { bot.tap(node); }
  // Taps and waits out the input guard the tap starts.
  void choose(const engine::Node& node, double guardSeconds = 1.3) {
    tap(node);
    runFor(guardSeconds);
  }
  void chooseCategory(int c) { choose(*screen().wardrobe().categoryThumbs[c]); }
  void chooseTool(int t) { choose(*screen().wardrobe().toolThumbs[t]); }
  void switchMode() { choose(*screen().controls().modeSwitchButton, 2.1); }
  // Scrolls the open item list so that slot k shows, then taps it.
  void chooseSlot(int k) {
    auto& list = screen().wardrobe().isMakeupMode ? screen().wardrobe().makeupItems
                                                  : screen().wardrobe().dressItems;
    list.view->setContentOffset({0, -(slotOffsetFromTop(k))});
    choose(*list.thumbs[k]);
  }
  static float slotOffsetFromTop(int k) {
    // Offset that puts slot k in the middle of the list's window.
    return 1920 - 733 - std::max(0.0f, 120.0f * static_cast<float>(k) - 300);
  }

  std::size_t played(const std::string& file) {
    const std::vector<std::string> played = audio().effectsPlayed();
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), file));
  }
  static int storedInt(const char* key) { return engine::settings().getInt(key); }

  MakeUpDressUp::View screen() const { return MakeUpDressUp::View(*screen_); }
  engine::Automation bot;

 private:
  MakeUpDressUp* screen_ = nullptr;
  double opened_ = 0;
};

// A slot may have no lock sprite at all, which counts as not locked, so the null check has to come
// first.
bool lockShows(const MakeUpDressUp::ItemList& list, int k) {
  return list.locks[k] != nullptr && list.locks[k]->isVisible();
}

struct LockCase {
  const char* name;
  bool videoLoaded;
};

class FreshInstallLocks : public DressUpTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FreshInstallLocks, ShowCoinPricesOnEvenSlotsAndVideoLocksOnlyWithAVideo) {
  LockManage = GetParam().videoLoaded;
  const auto s = open();
  for (const auto* list : {&s.wardrobe().dressItems, &s.wardrobe().makeupItems}) {
    for (int k = 0; k <= 4; ++k) {
      EXPECT_FALSE(lockShows(*list, k)) << k;
    }
    for (int k = 5; k <= 15; k += 2) {
      EXPECT_EQ(lockShows(*list, k), GetParam().videoLoaded) << k;
      // The lock sprite is there in both cases and only its visibility follows the video flag, so
      // its picture can be read even while it is hidden.
      EXPECT_EQ(list->locks[k]->picture(), "VideoButton.png");
    }
    int price = 100;
    // The price rises by 50 per even slot: 100 at slot 6, 150 at 8, up to 300 at 14. The ASSERT
    // ends the test before a missing lock could be dereferenced.
    for (int k = 6; k <= 14; k += 2, price += 50) {
      ASSERT_TRUE(lockShows(*list, k)) << k;
      EXPECT_EQ(list->locks[k]->picture(), "PnlCoinButton.png");
      EXPECT_EQ(list->locks[k]->children().front()->text(), std::to_string(price));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DressUp, FreshInstallLocks,
                         ::testing::Values(LockCase{"NoVideo", false}, LockCase{"Video", true}),
                         kCaseName);

TEST_F(DressUpTest, BuildsTheCharacterInItsStartLook) {
  const auto s = open();
  EXPECT_EQ(s.character().dressLayer[1]->picture(), "DP_UseItmes_1_0.png");
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(s.character().dressLayer[c]->isVisible(), c == 1 || c == 4) << c;
  }
  for (int t = 1; t <= 8; ++t) {
    const bool starts = t == 2 || t == 4 || t == 5 || t == 6;
    EXPECT_EQ(s.character().makeupLayer[t]->isVisible(), starts) << t;
  }
  EXPECT_EQ(s.character().makeupLayer[2]->picture(), "MP_UseItmes_2_0.png");
  EXPECT_FALSE(s.character().frontHair->isVisible());
  EXPECT_FALSE(s.controls().previewButton->isVisible());
  EXPECT_EQ(s.purse().coinLabel->text(), "500");
  EXPECT_EQ(s.wardrobe().categoryThumbs[1]->picture(), "DP_MainThumb_Select_1.png");
  // One step of opacity, 254 against 255, separates the selected category from the others. The
  // tool thumbs are at 0 because the screen starts with the dress categories showing.
  EXPECT_EQ(s.wardrobe().categoryThumbs[1]->opacity(), 254);
  EXPECT_EQ(s.wardrobe().categoryThumbs[2]->opacity(), 255);
  EXPECT_EQ(s.wardrobe().toolThumbs[1]->opacity(), 0);
  EXPECT_FLOAT_EQ(s.character().character->position().x, 199);
  // open() has already run three seconds, and the clock still reads 2 and 60 at this point.
  EXPECT_EQ(s.clock().timerMinutes, 2);
  EXPECT_EQ(s.clock().timerSeconds, 60);
}

TEST_F(DressUpTest, WobblesOneOfThePromotionsEveryFourSeconds) {
  const auto s = open();
  for (int run = 1; run <= 5; ++run) {
    // Looks 0.05 seconds after each multiple of four, when a wobble has just begun. The further
    // 0.7 seconds below let it finish, so the button must be back at full scale.
    runUntil(4.0 * run + 0.05);
    int wobbling = 0;
    for (const auto* button : {&s.controls().moreGameButton, &s.controls().sponsorButton,
                               &s.controls().playGameButton}) {
      wobbling += (*button)->numberOfRunningActions() > 0 ? 1 : 0;
    }
    EXPECT_EQ(wobbling, 1) << "run " << run;
    EXPECT_EQ(s.controls().levelButton->numberOfRunningActions(), 0u);
    runFor(0.7);
    EXPECT_FLOAT_EQ(s.controls().playGameButton->scaleY(), 1);
  }
}

// What Continue books after the play's reward videos, whichever came first.
struct PayoutCase {
  const char* name;
  bool moreCoinsVideo;  // a more-coins video paid during the styling
  bool doubledVideo;    // the result popup's extra-coins video paid
  int gift;             // coins the more-coins video adds
  int rewardFactor;     // times the play's reward that ends up booked
};

class ContinuePayout : public DressUpTest, public ::testing::WithParamInterface<PayoutCase> {
 public:
  // Plays the host reporting a finished video, then steps 4.2 seconds so the screen can act on it
  // before the next tap.
  void earnReward() {
    Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward();
    runFor(4.2);
  }
};

TEST_P(ContinuePayout, BooksThePlainRewardUnlessTheDoubledOneWasPaid) {
  const PayoutCase& c = GetParam();
  // The video is reported as loaded before the screen is created, so it is already available when
  // the play begins.
  Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded();
  const auto s = open();
  if (c.moreCoinsVideo) {
    choose(*s.purse().coinPanel);
    choose(*s.purse().moreCoinVideoButton);
    earnReward();
    choose(*s.purse().moreCoinCloseButton, 1.6);
  }
  s.ScorePopup();
  runFor(6);
  if (c.doubledVideo) {
    choose(*s.score().extraCoinButton, 0.7);
    earnReward();
  }
  // Continue replaces the scene, and the screen goes with it.
  const int reward = s.score().rewardCoins;
  tap(*s.score().continueLabel);
  runFor(1);
  // The factor applies to rewardCoins as read after the videos, so that field must still hold the
  // plain amount even when the doubled reward was paid. With a reward of 200, Plain gives 500 +
  // 200 = 700 and MoreCoinsThenDoubled gives 500 + 100 + 400 = 1000.
  const int expected = 500 + c.gift + c.rewardFactor * reward;
  EXPECT_EQ(CountCoin, expected);
  // The running total and the stored one must agree, or the coins would differ after a restart.
  EXPECT_EQ(storedInt("MainCoin"), expected);
}

// The two MoreCoins cases check that a video paid during the styling adds its own 100 coins and is
// not mistaken for the one that doubles the result.
INSTANTIATE_TEST_SUITE_P(DressUp, ContinuePayout,
                         ::testing::Values(PayoutCase{"Plain", false, false, 0, 1},
                                           PayoutCase{"Doubled", false, true, 0, 2},
                                           PayoutCase{"MoreCoinsThenPlain", true, false, 100, 1},
                                           PayoutCase{"MoreCoinsThenDoubled", true, true, 100, 2}),
                         kCaseName);

}  // namespace
