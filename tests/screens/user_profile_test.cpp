/*
 * Opens the profile screen with a given number of battle wins and checks the level and tag it
 * shows against those it stores. Each case seeds both the store and the globals, since the screen
 * is run without a launch to load them. Shown and stored values are checked separately because
 * they can differ.
 */
#include <optional>
#include <string>

#include "engine/automation.h"
#include "screens/meta/UserProfile.h"
#include "tests/game_fixture.h"

namespace {

using ::PrintTo;

// What the profile shows and keeps for a number of battle wins, given the level and tag that
// an earlier opening (or the first launch) stored.
struct LevelCase {
  // The label and tag are what the screen draws; the last two fields are what must be in the store
  // and the globals afterwards.
  const char* name;
  int wins;
  int storedLevel;
  int storedTag;
  const char* label;
  const char* tag;
  int levelAfter;
  int tagAfter;
};

class ProfileLevelTest : public GameTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProfileLevelTest, ShowsAndStoresTheLevelOfTheBattleWins) {
  const LevelCase& c = GetParam();
  store().setInt("CountLevel", c.storedLevel);
  store().setInt("AvatarTag", c.storedTag);
  // As the launch loads them.
  CurrentLevel = c.storedLevel;
  AvatarTagSelected = c.storedTag;
  AvatarSelected = 1;
  countBattleWin = c.wins;

  engine::Director::instance().runWithScene(UserProfile::createScene());
  const engine::Automation driver;

  EXPECT_EQ(driver.property(R"("Level: *")", "text"), c.label);
  EXPECT_EQ(driver.property(R"("Profile_Tag_*.png")", "picture"), c.tag);
  EXPECT_EQ(store().getInt("CountLevel"), c.levelAfter);
  EXPECT_EQ(store().getInt("AvatarTag"), c.tagAfter);
  EXPECT_EQ(CurrentLevel, c.levelAfter);
  EXPECT_EQ(AvatarTagSelected, c.tagAfter);
}

// Up to 14 wins the level in these cases is half the wins, rounded down: 7 gives 3. At 18 and 21
// it is 8, at 22 it is 9. With 0, 15 to 17, 23 or 30 wins the stored level and tag stay. A stored
// tag of 14 shows picture 13 but remains 14 in the store.
INSTANTIATE_TEST_SUITE_P(
    Wins, ProfileLevelTest,
    ::testing::Values(
        LevelCase{"NoneAtFirstLaunch", 0, 0, 1, "Level: 0", "Profile_Tag_1.png", 0, 1},
        LevelCase{"One", 1, 0, 1, "Level: 0", "Profile_Tag_1.png", 0, 0},
        LevelCase{"Seven", 7, 0, 1, "Level: 3", "Profile_Tag_3.png", 3, 3},
        LevelCase{"Fourteen", 14, 3, 3, "Level: 7", "Profile_Tag_7.png", 7, 7},
        LevelCase{"SixteenAfterFourteen", 16, 7, 7, "Level: 7", "Profile_Tag_7.png", 7, 7},
        LevelCase{"SeventeenNeverOpened", 17, 0, 1, "Level: 0", "Profile_Tag_1.png", 0, 1},
        // The first win stores tag 0, which has no picture: tag 1 shows instead.
        LevelCase{"FifteenAfterTheFirstWin", 15, 0, 0, "Level: 0", "Profile_Tag_1.png", 0, 0},
        LevelCase{"Eighteen", 18, 7, 7, "Level: 8", "Profile_Tag_8.png", 8, 8},
        LevelCase{"TwentyOne", 21, 7, 7, "Level: 8", "Profile_Tag_8.png", 8, 8},
        LevelCase{"TwentyTwo", 22, 8, 8, "Level: 9", "Profile_Tag_9.png", 9, 9},
        LevelCase{"TwentyThreeShowsTheStoredLevel", 23, 10, 10, "Level: 10", "Profile_Tag_10.png",
                  10, 10},
        LevelCase{"ThirtyWithATagPastTheLast", 30, 11, 14, "Level: 11", "Profile_Tag_13.png", 11,
                  14}),
    kCaseName);

}  // namespace
