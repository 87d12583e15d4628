/*
 * Checks how start-up fills the settings store and loads the game globals from it. Two groups of
 * defaults, settings and profile, are each guarded by a stored flag, and the tests set those flags
 * to choose which group runs. After seeding the store, a test runs the initialisation and compares
 * globals with stored values, since the two must agree. Ad spacing and the ad timer have their own
 * tables of cases, with times taken from the engine's clock.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/StoreInit.h"
#include "game_fixture.h"
#include "temp_store.h"

namespace {

using ::PrintTo;

using engine::StoredValue;

struct StoredKey {
  std::string key;
  StoredValue value;
};

// Whole seconds, with the milliseconds cut off. The exact comparisons with this value hold only if
// the clock does not pass into another second between the initialisation and the check.
int nowSeconds() {
  return static_cast<int>(engine::wallClock().epochMillis() / 1000);
}

std::vector<std::string> purchaseKeys(const engine::SettingsStore& store) {
  std::vector<std::string> keys;
  for (const auto& key : store.keys()) {
    if (key.starts_with("DP_PurchaseItem_") || key.starts_with("MK_PurchaseItem_")) {
      keys.push_back(key);
    }
  }
  return keys;
}

class StoreInitTest : public GameTest {
 protected:
  // A store on which both first-launch groups have already run.
  void markInstalled() {
    // With both flags set no defaults are written, so the values a test stores beforehand are the
    // ones the initialisation meets.
    store().setBool("isGameLaunchFirstTime1", true);
    store().setBool("isFirstTime", true);
  }
};

TEST_F(StoreInitTest, FreshInstallEndsLaunchWithFirstLaunchValuesAllFlushed) {
  TempStoreFile file;
  // The file-backed store has to be in place before the launch; the file is opened again later to
  // see what really reached it.
  engine::setSettings(file.open());
  launch();

  EXPECT_EQ(CountCoin, 500);
  EXPECT_EQ(CurrentLevel, 0);
  EXPECT_EQ(AvatarSelected, 1);
  EXPECT_EQ(AvatarTagSelected, 1);
  for (int statistic : {SingleCoinEarn1, BattleCoinEarn1, SingleGamePlay1, BattleGamePlay1,
                        countBattleWin, First3TimeMyAvatarWin, AverageScoreCount}) {
    EXPECT_EQ(statistic, 0);
  }
  EXPECT_TRUE(isMusicOn);
  EXPECT_TRUE(isSoundOn);
  EXPECT_FLOAT_EQ(MusicSound, 0.1f);
  EXPECT_FLOAT_EQ(SFXSound, 0.7f);
  EXPECT_EQ(SECOND_AFTER_AD, 60);
  EXPECT_TRUE(isAdmobEnable);
  EXPECT_TRUE(isSpinEnable);
  EXPECT_EQ(CurrentDate, 1022025);
  EXPECT_EQ(PrvDate, 1022025);

  // What the next run reads is only what was flushed.
  const auto flushed = file.open();
  // Both ad counters start one spacing of 60 seconds in the past.
  const std::vector<StoredKey> expected = {
      {"isGameLaunchFirstTime1", true},
      {"isGamePlayFirstTime", true},
      {"isGamePlayFirstTimeStart", true},
      {"isSpinEnable", true},
      {"IsRivewDone", false},
      {"PrvDate", 1022025},
      {"SFXSound", 0.7f},
      {"MusicSound", 0.1f},
      {"isMusicOn", true},
      {"isSoundOn", true},
      {"isAdmobEnable", true},
      {"isFirstTime", true},
      {"MainCoin", 500},
      {"CountLevel", 0},
      {"Avatar", 1},
      {"AvatarTag", 1},
      {"SingleCoinEarn", 0},
      {"BattleCoinEarn", 0},
      {"SingleGamePlay", 0},
      {"BattleGamePlay", 0},
      {"BattleWin", 0},
      {"MyAvatarWin", 0},
      {"AverageScore", 0},
      {"GameStartNewDay", 0},
      {"AdScale", 1.0f},
      {"IsVideoComplated", false},
      {"AdCounter", nowSeconds() - 60},
      {"OpenAdCounter", nowSeconds() - 60},
      {"SECOND_AFTER_AD", 60},
  };
  for (const auto& [key, value] : expected) {
    EXPECT_EQ(flushed->get(key), std::optional<StoredValue>(value)) << key;
  }

  const auto purchases = purchaseKeys(*flushed);
  EXPECT_EQ(purchases.size(), 320u);
  for (const auto& key : purchases) {
    // The key must be present and hold false; an absent key would compare as an empty optional and
    // fail.
    EXPECT_EQ(flushed->get(key), std::optional<StoredValue>(false)) << key;
  }
  // These keys and the next ones sit on either side of the limits: DP items begin at 5, MK items
  // end at 20, and the first number ends at 10.
  for (const char* key : {"DP_PurchaseItem_1_5", "MK_PurchaseItem_10_20", "DP_PurchaseItem_10_5"}) {
    EXPECT_NE(std::find(purchases.begin(), purchases.end(), key), purchases.end()) << key;
  }
  for (const char* key : {"DP_PurchaseItem_1_4", "MK_PurchaseItem_1_21", "DP_PurchaseItem_11_5"}) {
    EXPECT_EQ(std::find(purchases.begin(), purchases.end(), key), purchases.end()) << key;
  }
  // Goes through the keys of the live store as well, so a value that was set but never flushed
  // fails even if the list above lacks it.
  for (const auto& key : store().keys()) {
    EXPECT_EQ(flushed->get(key), store().get(key)) << key;
  }
}

TEST_F(StoreInitTest, ExistingProfileRunsOnlyTheFirstLaunchSettings) {
  // Only the profile flag is set, so the settings group still runs while the coins, wins and
  // avatar stored here must survive.
  store().setBool("isFirstTime", true);
  store().setInt("MainCoin", 1234);
  store().setInt("BattleWin", 7);
  store().setInt("Avatar", 3);

  initialiseStore();

  EXPECT_EQ(CountCoin, 1234);
  EXPECT_EQ(countBattleWin, 7);
  EXPECT_EQ(AvatarSelected, 3);
  EXPECT_EQ(AvatarTagSelected, 0);  // never stored, and the profile was not created again
  // Purchase keys are created along with the profile, so none appear for one that already exists.
  EXPECT_TRUE(purchaseKeys(store()).empty());
  EXPECT_TRUE(store().getBool("isGameLaunchFirstTime1"));
  EXPECT_FLOAT_EQ(MusicSound, 0.1f);
  EXPECT_TRUE(isAdmobEnable);
}

TEST_F(StoreInitTest, LaterLaunchLoadsWhatEarlierOnesStored) {
  initialiseStore();
  store().setInt("MainCoin", 42);
  store().setInt("CountLevel", 3);
  store().setFloat("MusicSound", 0.3f);
  store().setBool("isMusicOn", false);
  store().setBool("DP_PurchaseItem_2_7", true);

  // Resetting the globals imitates a new process: what is checked below can then only have come
  // from the store.
  resetGameState();
  initialiseStore();

  EXPECT_EQ(CountCoin, 42);
  EXPECT_EQ(CurrentLevel, 3);
  EXPECT_FLOAT_EQ(MusicSound, 0.3f);
  EXPECT_FALSE(isMusicOn);
  EXPECT_FALSE(isSpinEnable);  // only set with the first-launch settings
  EXPECT_TRUE(store().getBool("DP_PurchaseItem_2_7"));
}

// An empty stored value means that the key is absent, which is a different case from a stored 0.
struct AdSpacingCase {
  const char* name;
  std::optional<int> stored;
  int expected;
};

class AdSpacingTest : public StoreInitTest, public ::testing::WithParamInterface<AdSpacingCase> {};

TEST_P(AdSpacingTest, CountersUseTheStartSpacingAndASpacingBelowOneIsReplaced) {
  markInstalled();
  if (GetParam().stored) {
    store().setInt("SECOND_AFTER_AD", *GetParam().stored);
  }

  initialiseStore();

  // The counters go back 60 seconds whatever spacing is stored. With 500 stored they still hold
  // now - 60, while SECOND_AFTER_AD becomes 500.
  EXPECT_EQ(store().getInt("AdCounter"), nowSeconds() - 60);
  EXPECT_EQ(store().getInt("OpenAdCounter"), nowSeconds() - 60);
  EXPECT_EQ(SECOND_AFTER_AD, GetParam().expected);
  EXPECT_EQ(store().get("SECOND_AFTER_AD"), std::optional<StoredValue>(GetParam().expected));
}

// One is the smallest spacing that is kept; 0 and -5 are replaced by 60, in the store too.
INSTANTIATE_TEST_SUITE_P(
    StoredSpacings, AdSpacingTest,
    ::testing::Values(AdSpacingCase{"Absent", std::nullopt, 60}, AdSpacingCase{"Zero", 0, 60},
                      AdSpacingCase{"Negative", -5, 60}, AdSpacingCase{"One", 1, 1},
                      AdSpacingCase{"Thirty", 30, 30}, AdSpacingCase{"FiveHundred", 500, 500}),
    kCaseName);

// When both expectations are false the timer is neither expired nor running: it is ignored and its
// texts stay as they were.
struct AdTimerCase {
  const char* name;
  std::string seconds;
  std::string endTime;  // "now+N" / "now-N" in milliseconds, or a literal text
  bool adsEnabled;
  bool expectExpired;
  bool expectTimerRunning;
};

std::string timerText(const std::string& form, std::int64_t now) {
  if (form.starts_with("now")) {
    // Dropping the three letters leaves the sign on the number, so "now-1000" adds -1000. A text
    // such as "soon" is stored as it stands.
    return std::to_string(now + std::stoll(form.substr(3)));
  }
  return form;
}

class AdTimerTest : public StoreInitTest, public ::testing::WithParamInterface<AdTimerCase> {};

TEST_P(AdTimerTest, ExpiredTimerIsStoppedAndAdsEnabled) {
  const auto& c = GetParam();
  // Read once and used for the end time; the "now+0" case needs the clock to show this same
  // millisecond during the initialisation.
  const std::int64_t now = engine::wallClock().epochMillis();
  const std::string endTime = timerText(c.endTime, now);
  markInstalled();
  store().setBool("isAdmobEnable", c.adsEnabled);
  store().setString("nextAdmobSeconds", c.seconds);
  store().setString("nextAdmobTime", endTime);

  initialiseStore();

  EXPECT_EQ(isAdmobTimerStart, c.expectTimerRunning);
  // Stopping the timer must reach both sides: the globals become the number 0 and the store the
  // text "0".
  if (c.expectExpired) {
    EXPECT_TRUE(isAdmobEnable);
    EXPECT_TRUE(store().getBool("isAdmobEnable"));
    EXPECT_EQ(store().get("nextAdmobSeconds"), std::optional<StoredValue>(std::string("0")));
    EXPECT_EQ(store().get("nextAdmobTime"), std::optional<StoredValue>(std::string("0")));
    EXPECT_EQ(nextAdmobSeconds, 0);
    EXPECT_EQ(nextAdmobTime, 0);
  } else {
    EXPECT_EQ(isAdmobEnable, c.adsEnabled);
    EXPECT_EQ(store().getBool("isAdmobEnable"), c.adsEnabled);
    EXPECT_EQ(store().getString("nextAdmobSeconds"), c.seconds);
    EXPECT_EQ(store().getString("nextAdmobTime"), endTime);
  }
}

// An end time equal to now already counts as expired. The timer is left alone when ads are already
// enabled, when its length is 0, or when a text is not a number.
INSTANTIATE_TEST_SUITE_P(
    StoredTimers, AdTimerTest,
    ::testing::Values(AdTimerCase{"Expired", "600000", "now-1000", false, true, false},
                      AdTimerCase{"EndsThisVeryMillisecond", "600000", "now+0", false, true, false},
                      AdTimerCase{"StillRunning", "600000", "now+1000", false, false, true},
                      AdTimerCase{"AdsAlreadyEnabled", "600000", "now-1000", true, false, false},
                      AdTimerCase{"NoLength", "0", "now-1000", false, false, false},
                      AdTimerCase{"TextThatIsNoNumber", "600000", "soon", false, false, false},
                      AdTimerCase{"EmptyTexts", "", "", false, false, false}),
    kCaseName);

TEST_F(StoreInitTest, RunningTimerIsLoadedFromItsTexts) {
  // Ending 90 seconds ahead keeps the timer from being stopped, so the numbers loaded from the
  // texts can be compared unchanged.
  const std::int64_t end = engine::wallClock().epochMillis() + 90000;
  markInstalled();
  store().setString("nextAdmobSeconds", "600000");
  store().setString("nextAdmobTime", std::to_string(end));

  initialiseStore();

  EXPECT_EQ(nextAdmobSeconds, 600000);
  EXPECT_EQ(nextAdmobTime, end);
}

}  // namespace
