/*
 * Builds the numbered store keys from their patterns and describes the stored keys in a constant
 * table. The builders and the purchase-key test work from the same pattern constants, so a renamed
 * pattern carries through to both. The table's launch values are descriptive text only: when the
 * launch code writes a different value, the row has to be changed by hand.
 */
#include "app/StoredKeys.h"

#include <initializer_list>

namespace {

// `pattern` with each %d replaced by the next number.
std::string fillPattern(std::string_view pattern, std::initializer_list<int> numbers) {
  std::string key;
  auto number = numbers.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // substr clamps at the end of the pattern, so a trailing '%' is compared as one character and
    // copied as it is. Once the numbers run out, a further %d stays in the key as text.
    if (pattern.substr(i, 2) == "%d" && number != numbers.end()) {
      key += std::to_string(*number++);
      // Moves onto the 'd', which the loop's own increment then passes: "LevelPlay%d" with 7 gives
      // "LevelPlay7".
      ++i;
    } else {
      key += pattern[i];
    }
  }
  return key;
}

// The text a pattern's keys start with, up to its first number.
std::string_view patternPrefix(std::string_view pattern) {
  // "DP_PurchaseItem_%d_%d" gives "DP_PurchaseItem_". Without a '%', find returns npos and the
  // whole pattern is the prefix.
  return pattern.substr(0, pattern.find('%'));
}

// The values of writtenAtLaunch, shared by the rows so that each group is spelt the same way
// throughout.
constexpr std::string_view kSettings = "first launch (settings)";
constexpr std::string_view kProfile = "first launch (profile)";
constexpr std::string_view kEvery = "every launch";
constexpr std::string_view kNever = "never";

// A row with a pattern stands for many keys: each purchase row covers 10 panels of 16 items
// (5..20), so 160 keys.
constexpr StoredKeyInfo kKeys[] = {
    {keys::isGameLaunchFirstTime1, "bool", kSettings, "true",
     "the first-launch settings are written"},
    {keys::isGamePlayFirstTime, "bool", kSettings, "true", "first-play marker (not read)"},
    {keys::isGamePlayFirstTimeStart, "bool", kSettings, "true", "first-play marker (not read)"},
    {keys::isSpinEnable, "bool", kSettings, "true", "spin feature marker (not read)"},
    {keys::IsRivewDone, "bool", kSettings, "false",
     "the player answered the level screen's rate popup"},
    {keys::PrvDate, "int", kSettings, "today",
     "date of the first launch, day*1000000+month*10000+year"},
    {keys::SFXSound, "float", kSettings, "0.7", "sound-effect volume"},
    {keys::MusicSound, "float", kSettings, "0.1", "music volume"},
    {keys::isMusicOn, "bool", kSettings, "true", "music switch"},
    {keys::isSoundOn, "bool", kSettings, "true", "sound switch"},
    {keys::isAdmobEnable, "bool", kSettings, "true", "no ad timer is pending"},
    {keys::isFirstTime, "bool", kProfile, "true", "the player profile is created"},
    {keys::MainCoin, "int", kProfile, "500", "coin balance"},
    {keys::CountLevel, "int", kProfile, "0", "profile level"},
    {keys::Avatar, "int", kProfile, "1", "chosen avatar picture"},
    {keys::AvatarTag, "int", kProfile, "1", "profile level tag shown with the avatar"},
    {keys::SingleCoinEarn, "int", kProfile, "0", "coins earned in single plays"},
    {keys::BattleCoinEarn, "int", kProfile, "0", "coins earned in battles"},
    {keys::SingleGamePlay, "int", kProfile, "0", "single plays scored"},
    {keys::BattleGamePlay, "int", kProfile, "0", "battles played"},
    {keys::BattleWin, "int", kProfile, "0", "battles won"},
    {keys::MyAvatarWin, "int", kProfile, "0", "battles revealed so far"},
    {keys::AverageScore, "int", kProfile, "0", "running sum of single-play style scores"},
    {keys::DP_PurchaseItem, "bool", kProfile, "false",
     "clothing item (category 1..10, item 5..20) is unlocked; items 1..4 have no key"},
    {keys::MK_PurchaseItem, "bool", kProfile, "false",
     "makeup item (tool 1..10, item 5..20) is unlocked; items 1..4 have no key"},
    {keys::GameStartNewDay, "int", kEvery, "0", "day-change marker (not read)"},
    {keys::AdScale, "float", kEvery, "1", "ad scale marker (not read)"},
    {keys::IsVideoComplated, "bool", kEvery, "false",
     "a reward video paid out and the reward is not granted yet"},
    {keys::AdCounter, "int", kEvery, "now in seconds - SECOND_AFTER_AD",
     "launch time minus the ad spacing"},
    {keys::OpenAdCounter, "int", kEvery, "same as AdCounter", "launch time minus the ad spacing"},
    {keys::SECOND_AFTER_AD, "int", kEvery, "60 when the stored value is below 1",
     "ad spacing in seconds"},
    {keys::nextAdmobSeconds, "string", kNever, "",
     "length of the ad timer in milliseconds, decimal text"},
    {keys::nextAdmobTime, "string", kNever, "",
     "end of the ad timer, milliseconds since the epoch, decimal text"},
    {keys::FirstTimeRateUs, "bool", kNever, "", "the start loading screen has completed once"},
    {keys::LevelPlay, "int", kNever, "",
     "times level N (1..MaxLevel) was started from a tile or card"},
    {keys::isLevelIncrease, "bool", kNever, "",
     "the profile level rose and the profile has not shown it"},
    {keys::IsBettleWin, "bool", kNever, "", "at least one battle was won (not read)"},
};

}  // namespace

std::span<const StoredKeyInfo> storedKeys() {
  // The array has static storage, so the span stays valid for the whole run.
  return kKeys;
}

std::string purchaseKey(bool makeup, int panel, int item) {
  // The panel fills the first %d and the item the second: makeup, 3, 12 gives
  // "MK_PurchaseItem_3_12". The order matters, since 12, 3 would name another key.
  return fillPattern(makeup ? keys::MK_PurchaseItem : keys::DP_PurchaseItem, {panel, item});
}

std::string levelPlayKey(int level) {
  // loadLevelValues and countLevelStart both get their key here, so the count written is the one
  // loaded later.
  return fillPattern(keys::LevelPlay, {level});
}

bool isPurchaseKey(std::string_view key) {
  // Only the text before the first number is compared; the numbers themselves are not parsed.
  return key.starts_with(patternPrefix(keys::DP_PurchaseItem)) ||
         key.starts_with(patternPrefix(keys::MK_PurchaseItem));
}
