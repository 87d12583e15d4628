#pragma once

#include <span>
#include <string>
#include <string_view>

// Every key the game stores, each spelt once here: code names a key by its constant, whose name
// is the key's text, and builds the numbered keys with the helpers below. The reference table
// that the scenario runner prints is made from the same constants.
namespace keys {

inline constexpr const char* isGameLaunchFirstTime1 = "isGameLaunchFirstTime1";
inline constexpr const char* isGamePlayFirstTime = "isGamePlayFirstTime";
inline constexpr const char* isGamePlayFirstTimeStart = "isGamePlayFirstTimeStart";
inline constexpr const char* isSpinEnable = "isSpinEnable";
inline constexpr const char* IsRivewDone = "IsRivewDone";
inline constexpr const char* PrvDate = "PrvDate";
inline constexpr const char* SFXSound = "SFXSound";
inline constexpr const char* MusicSound = "MusicSound";
inline constexpr const char* isMusicOn = "isMusicOn";
inline constexpr const char* isSoundOn = "isSoundOn";
inline constexpr const char* isAdmobEnable = "isAdmobEnable";
inline constexpr const char* isFirstTime = "isFirstTime";
inline constexpr const char* MainCoin = "MainCoin";
inline constexpr const char* CountLevel = "CountLevel";
inline constexpr const char* Avatar = "Avatar";
inline constexpr const char* AvatarTag = "AvatarTag";
inline constexpr const char* SingleCoinEarn = "SingleCoinEarn";
inline constexpr const char* BattleCoinEarn = "BattleCoinEarn";
inline constexpr const char* SingleGamePlay = "SingleGamePlay";
inline constexpr const char* BattleGamePlay = "BattleGamePlay";
inline constexpr const char* BattleWin = "BattleWin";
inline constexpr const char* MyAvatarWin = "MyAvatarWin";
inline constexpr const char* AverageScore = "AverageScore";
inline constexpr const char* GameStartNewDay = "GameStartNewDay";
inline constexpr const char* AdScale = "AdScale";
inline constexpr const char* IsVideoComplated = "IsVideoComplated";
inline constexpr const char* AdCounter = "AdCounter";
inline constexpr const char* OpenAdCounter = "OpenAdCounter";
inline constexpr const char* SECOND_AFTER_AD = "SECOND_AFTER_AD";
inline constexpr const char* nextAdmobSeconds = "nextAdmobSeconds";
inline constexpr const char* nextAdmobTime = "nextAdmobTime";
inline constexpr const char* FirstTimeRateUs = "FirstTimeRateUs";
inline constexpr const char* isLevelIncrease = "isLevelIncrease";
inline constexpr const char* IsBettleWin = "IsBettleWin";

// Patterns: one key per number, decimal without leading zeros.
// Clothing item ITEM (5..20) of category 1..10 is unlocked.
inline constexpr const char* DP_PurchaseItem = "DP_PurchaseItem_%d_%d";
// Makeup item ITEM (5..20) of tool 1..10 is unlocked.
inline constexpr const char* MK_PurchaseItem = "MK_PurchaseItem_%d_%d";
// Times level N was started from a tile or card.
inline constexpr const char* LevelPlay = "LevelPlay%d";

}  // namespace keys

// The purchase key of an item: keys::MK_PurchaseItem of a makeup tool's item, keys::DP_PurchaseItem
// of a clothing category's.
std::string purchaseKey(bool makeup, int panel, int item);
// keys::LevelPlay of `level`.
std::string levelPlayKey(int level);
// Whether `key` is a purchase key of either pattern.
bool isPurchaseKey(std::string_view key);

// A stored key for the scenario runner's reference; the game itself never reads it. A key with
// %d stands for one key per number.
struct StoredKeyInfo {
  std::string_view key;
  std::string_view type;  // "bool", "int", "float" or "string"
  // When the launch writes it: "first launch (settings)", "first launch (profile)", "every
  // launch", or "never" for keys that only the screens write.
  std::string_view writtenAtLaunch;
  std::string_view launchValue;  // what the launch writes; empty when it writes nothing
  std::string_view meaning;
};

std::span<const StoredKeyInfo> storedKeys();
