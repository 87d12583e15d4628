#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/StoredKeys.h"
#include "game_fixture.h"

// The key reference that playtest prints must say what a launch really writes.
namespace {

std::string typeOf(const engine::StoredValue& value) {
  static constexpr const char* kNames[] = {"bool", "int", "float", "string"};
  return kNames[value.index()];
}

// The keys a reference row stands for: a %d row for every panel 1..10 and item 5..20 of the
// purchase keys, one key otherwise (levels are counted by the screens, not the launch).
std::vector<std::string> keysOf(const StoredKeyInfo& info) {
  const std::string pattern(info.key);
  if (pattern.find("%d_%d") == std::string::npos) {
    return {pattern};
  }
  std::vector<std::string> keys;
  char key[64];
  for (int panel = 1; panel <= 10; ++panel) {
    for (int item = 5; item <= 20; ++item) {
      std::snprintf(key, sizeof key, pattern.c_str(), panel, item);
      keys.emplace_back(key);
    }
  }
  return keys;
}

class StoredKeysTest : public GameTest {};

TEST_F(StoredKeysTest, AFreshLaunchWritesExactlyTheKeysTheReferenceSaysWithTheirTypes) {
  launch();
  const auto& store = engine::settings();
  std::set<std::string> described;
  for (const StoredKeyInfo& info : storedKeys()) {
    const bool writtenAtLaunch = info.writtenAtLaunch != "never";
    for (const std::string& key : keysOf(info)) {
      described.insert(key);
      const auto value = store.get(key);
      ASSERT_EQ(value.has_value(), writtenAtLaunch) << key;
      if (!value) {
        continue;
      }
      EXPECT_EQ(typeOf(*value), info.type) << key;
      // Literal launch values read back as written; computed ones ("today") are not literal.
      const std::string launchValue(info.launchValue);
      if (launchValue == "true" || launchValue == "false") {
        EXPECT_EQ(std::get<bool>(*value), launchValue == "true") << key;
      } else if (info.type == "int" &&
                 launchValue.find_first_not_of("0123456789") == launchValue.npos) {
        EXPECT_EQ(std::get<std::int32_t>(*value), std::stoi(launchValue)) << key;
      } else if (info.type == "float") {
        EXPECT_FLOAT_EQ(std::get<float>(*value), std::stof(launchValue)) << key;
      }
    }
  }
  for (const std::string& key : store.keys()) {
    EXPECT_TRUE(described.contains(key)) << key << " is written at launch but not described";
  }
}

// The numbered keys the game writes are the spellings that scripts and earlier stores know.
TEST(StoredKeyPatterns, BuildTheStoredSpellings) {
  EXPECT_EQ(purchaseKey(false, 3, 12), "DP_PurchaseItem_3_12");
  EXPECT_EQ(purchaseKey(true, 10, 5), "MK_PurchaseItem_10_5");
  EXPECT_EQ(levelPlayKey(2), "LevelPlay2");
  EXPECT_EQ(levelPlayKey(14), "LevelPlay14");
}

TEST(StoredKeyPatterns, TellPurchaseKeysFromTheRest) {
  const struct {
    const char* key;
    bool purchase;
  } cases[] = {
      {"DP_PurchaseItem_1_5", true}, {"MK_PurchaseItem_8_20", true}, {"MainCoin", false},
      {"LevelPlay1", false},         {"DP_SubThumb_1_5", false},     {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isPurchaseKey(c.key), c.purchase) << c.key;
  }
}

}  // namespace
