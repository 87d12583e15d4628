/*
 * Checks the bridge's static calls against the engine clock, the settings store and the ad-timer
 * globals behind them. The persistence tests install a store opened on a temporary file, write
 * through the bridge and then open the same file again, so they see only what was flushed. The
 * last test covers the bridge object itself, a single shared layer with no parent.
 */
#include <optional>
#include <string>

#include "bridge/NativeBridge.h"
#include "game_fixture.h"
#include "temp_store.h"

namespace {

using ::PrintTo;

using engine::StoredValue;

struct DateCase {
  const char* name;
  const char* localTime;
  int date;
};

class DateTest : public GameTest, public ::testing::WithParamInterface<DateCase> {};

// The date is packed as day * 1000000 + month * 10000 + year, so the month keeps two digits and
// only the day loses its leading zero: 1 February 2025 gives 1000000 + 20000 + 2025 = 1022025.
TEST_P(DateTest, IsDayMonthYearWithoutLeadingZeros) {
  setClock(GetParam().localTime);
  EXPECT_EQ(NativeBridge::getDate(), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateTest,
    ::testing::Values(DateCase{"SingleDigitDay", "2025-02-01 10:00:00", 1022025},
                      DateCase{"LastSecondOfADay", "2025-12-20 23:59:59", 20122025},
                      DateCase{"FirstSecondOfADay", "2000-01-09 00:00:00", 9012000},
                      DateCase{"LastDayOfAYear", "1999-12-31 12:00:00", 31121999}),
    kCaseName);

TEST_F(GameTest, CurrentTimeIsEpochMillisecondsAdvancingWithTheFrameClock) {
  const std::int64_t start = epochMillis(kStartTime);
  EXPECT_EQ(NativeBridge::getCurrentTime(), start);
  runFor(1.5);
  EXPECT_EQ(NativeBridge::getCurrentTime(), start + 1500);
}

TEST_F(GameTest, SettersFlushEachWriteAndGettersReadTheStoreDefaults) {
  TempStoreFile file;
  engine::setSettings(file.open());

  // Keys that were never written read as zero or false.
  EXPECT_EQ(NativeBridge::GetKeystashInt("never"), 0);
  EXPECT_FALSE(NativeBridge::GetKeystashBool("never"));
  EXPECT_EQ(NativeBridge::GetKeystashFloat("never"), 0.0f);

  NativeBridge::SetKeystashInt("MainCoin", 750);
  NativeBridge::SetKeystashBool("IsRivewDone", true);
  NativeBridge::SetKeystashFloat("MusicSound", 0.25f);

  // A second store on the same file holds what reached the disk; the getters below read the
  // installed store.
  const auto flushed = file.open();
  EXPECT_EQ(flushed->get("MainCoin"), std::optional<StoredValue>(750));
  EXPECT_EQ(flushed->get("IsRivewDone"), std::optional<StoredValue>(true));
  EXPECT_EQ(flushed->get("MusicSound"), std::optional<StoredValue>(0.25f));
  EXPECT_EQ(NativeBridge::GetKeystashInt("MainCoin"), 750);
  EXPECT_TRUE(NativeBridge::GetKeystashBool("IsRivewDone"));
  EXPECT_EQ(NativeBridge::GetKeystashFloat("MusicSound"), 0.25f);
}

TEST_F(GameTest, StoppingTheAdTimerStoresZeroTextsAndFlushes) {
  TempStoreFile file;
  engine::setSettings(file.open());
  isAdmobTimerStart = true;
  nextAdmobSeconds = 600000;
  nextAdmobTime = 1738400000000;

  NativeBridge::stopSpinTimer();

  EXPECT_FALSE(isAdmobTimerStart);
  EXPECT_EQ(nextAdmobSeconds, 0);
  EXPECT_EQ(nextAdmobTime, 0);
  const auto flushed = file.open();
  // Both are stored as the text "0", although the globals are numbers.
  EXPECT_EQ(flushed->get("nextAdmobSeconds"), std::optional<StoredValue>(std::string("0")));
  EXPECT_EQ(flushed->get("nextAdmobTime"), std::optional<StoredValue>(std::string("0")));
}

TEST_F(GameTest, BridgeIsOneLayerOutsideEveryScene) {
  NativeBridge* bridge = NativeBridge::getInstance();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(NativeBridge::getInstance(), bridge);
  EXPECT_EQ(bridge->kind(), "layer");
  EXPECT_EQ(bridge->parent(), nullptr);
}

}  // namespace
