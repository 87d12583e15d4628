/*
 * Walks the table of globals to check start values, reset and lookup by name. Entries hold typed
 * addresses, so values are read and changed by visiting the address and compared as text. The
 * start values are captured during static initialisation, and the first two tests compare with
 * that copy, so their order does not matter. These tests use no fixture; the one that alters the
 * globals restores them through the reset it checks.
 */
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "app/GlobalsTable.h"
#include "bridge/Bannerly.h"
#include "game_fixture.h"
#include "platform/ProductSettings.h"

namespace {

// A size is written as width, "x" and height, such as "640x1136"; the rest are streamed, with
// bools as words, so 0.5f reads "0.5" and false reads "false".
std::string valueText(const GlobalEntry& entry) {
  std::ostringstream text;
  std::visit(
      [&text](auto* address) {
        using T = std::remove_cvref_t<decltype(*address)>;
        if constexpr (std::is_same_v<T, engine::Size>) {
          text << address->width << "x" << address->height;
        } else {
          text << std::boolalpha << *address;
        }
      },
      entry.address);
  return text.str();
}

// Gives each type a change that shows in its text: a bool flips, a size of 0x0 becomes 1x2, a
// number grows by 7.
void changeValue(const GlobalEntry& entry) {
  std::visit(
      [](auto* address) {
        using T = std::remove_cvref_t<decltype(*address)>;
        if constexpr (std::is_same_v<T, bool>) {
          *address = !*address;
        } else if constexpr (std::is_same_v<T, engine::Size>) {
          *address = {address->width + 1, address->height + 2};
        } else if constexpr (std::is_same_v<T, const char*>) {
          *address = "changed";
        } else {
          *address += 7;
        }
      },
      entry.address);
}

// Read before any test runs, so these are the values every global has at process start.
const std::map<std::string, std::string> kStartValues = [] {
  std::map<std::string, std::string> values;
  for (const auto& entry : globalsTable()) {
    // Kept as text because the entry's address leads to the live global, whose value later tests
    // change.
    values[entry.name] = valueText(entry);
  }
  return values;
}();

TEST(GlobalsTable, StartValuesAreZeroExceptTheListedOnes) {
  const std::map<std::string, std::string> nonZero = {
      {"deviceResolutionSize", "640x1136"},
      {"ViewResolutionSize", "640x1136"},
      {"BackgroundScale", "1"},
      {"isMusicOn", "true"},
      {"isSoundOn", "true"},
      {"MusicSound", "0.5"},
      {"SFXSound", "0.5"},
      {"SECOND_AFTER_AD", "60"},
      {"AvatarTagSelected", "1"},
      {"MaxLevel", "2"},
      {"isBattleView", "true"},
      {"OppositeBattleAvatar", "1"},
      {"OppositeBattleFlag", "1"},
      {"AppActivityPath1", product::kHostActivityClassPath},
  };
  for (const auto& entry : globalsTable()) {
    const auto listed = nonZero.find(entry.name);
    // What counts as zero depends on the type. Text has no zero form here, so a text global has to
    // be listed above.
    const std::string zero = globalTypeName(entry) == "bool"   ? "false"
                             : globalTypeName(entry) == "size" ? "0x0"
                                                               : "0";
    EXPECT_EQ(kStartValues.at(entry.name), listed == nonZero.end() ? zero : listed->second)
        << entry.name;
  }
  // The loop over the table would pass over a listed name that no entry has, so each one is looked
  // up as well.
  for (const auto& [name, value] : nonZero) {
    EXPECT_NE(findGlobal(name), nullptr) << name;
  }
}

TEST(GlobalsTable, ResetPutsEveryGlobalBackToItsStartValue) {
  for (const auto& entry : globalsTable()) {
    changeValue(entry);
  }
  for (const auto& entry : globalsTable()) {
    // Checked after all changes are made: a global that still had its start value would pass the
    // reset test without being reset. Two entries sharing one bool would flip it twice and be
    // caught here too.
    ASSERT_NE(valueText(entry), kStartValues.at(entry.name)) << entry.name;
  }
  struct Quiet : BannerlyRewardListener {
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {}
  } listener;
  // The listener slot is filled and checked apart from the table loops, since the reset has to
  // empty it as well.
  Bannerly::setBannerlyRewardListener(&listener);

  resetGameState();

  for (const auto& entry : globalsTable()) {
    EXPECT_EQ(valueText(entry), kStartValues.at(entry.name)) << entry.name;
  }
  EXPECT_EQ(bannerlyRewardListener, nullptr);
}

// Uniqueness matters because lookup goes by name and kStartValues holds one value per name.
TEST(GlobalsTable, NamesAreUniqueAndLeadToTheirGlobals) {
  std::set<std::string> names;
  for (const auto& entry : globalsTable()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  }
  const struct {
    const char* name;
    const char* type;
    GlobalAddress address;
  } cases[] = {
      {"CountCoin", "int", &CountCoin},
      {"AdCounter", "int64", &AdCounter},
      {"nextAdmobTime", "int64", &nextAdmobTime},
      {"screenSize", "size", &screenSize},
      {"GameLayerPositionY", "float", &GameLayerPositionY},
      {"isPad", "bool", &isPad},
      {"AppActivityPath1", "text", &AppActivityPath1},
      {"LevelValue[0]", "int", &LevelValue[0]},
      {"LevelValue[29]", "int", &LevelValue[29]},
  };
  for (const auto& c : cases) {
    const GlobalEntry* entry = findGlobal(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(globalTypeName(*entry), c.type) << c.name;
    // Compares the variants, so both the pointer type and the address have to match.
    EXPECT_EQ(entry->address, c.address) << c.name;
  }
  // The array's entries end at index 29, and lookup minds upper and lower case; an unknown name
  // gives null.
  EXPECT_EQ(findGlobal("LevelValue[30]"), nullptr);
  EXPECT_EQ(findGlobal("countcoin"), nullptr);
}

}  // namespace
