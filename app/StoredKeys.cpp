/*
 * Keeps a constant table that describes the game's stored keys and hands it out as a read-only
 * span. A row is plain text and covers either one key or a numbered family of keys, with its type,
 * when launch writes it, the value written and its meaning. Nothing here touches the store, so a
 * change to what launch writes has to be repeated in the matching row by hand.
 */
#include "app/StoredKeys.h"

namespace {

// The header lists the same four texts as the values of writtenAtLaunch, so a change of wording
// has to be made in both places.
constexpr std::string_view kSettings = "first launch (settings)";
constexpr std::string_view kProfile = "first launch (profile)";
constexpr std::string_view kEvery = "every launch";
// Means that launch does not write the key; the screens do. These rows leave launchValue empty.
constexpr std::string_view kNever = "never";

// Rows are filled by position and all five fields are string views, so two swapped texts would
// still compile. A launch value may be a literal such as 0.7 or a description such as today: for 5
// March 2024, PrvDate is 5*1000000 + 3*10000 + 2024 = 5032024. A family row stands for many keys:
// 10 categories of items 5 to 20 make 160.
constexpr StoredKeyInfo kKeys[] = {
    {"isGameLaunchFirstTime1", "bool", kSettings, "true", "the first-launch settings are written"},
    {"isGamePlayFirstTime", "bool", kSettings, "true", "first-play marker (not read)"},
    {"isGamePlayFirstTimeStart", "bool", kSettings, "true", "first-play marker (not read)"},
    {"isSpinEnable", "bool", kSettings, "true", "spin feature marker (not read)"},
    {"IsRivewDone", "bool", kSettings, "false",
     "the player answered the level screen's rate popup"},
    {"PrvDate", "int", kSettings, "today",
     "date of the first launch, day*1000000+month*10000+year"},
    {"SFXSound", "float", kSettings, "0.7", "sound-effect volume"},
    {"MusicSound", "float", kSettings, "0.1", "music volume"},
    {"isMusicOn", "bool", kSettings, "true", "music switch"},
    {"isSoundOn", "bool", kSettings, "true", "sound switch"},
    {"isAdmobEnable", "bool", kSettings, "true", "no ad timer is pending"},
    {"isFirstTime", "bool", kProfile, "true", "the player profile is created"},
    {"MainCoin", "int", kProfile, "500", "coin balance"},
    {"CountLevel", "int", kProfile, "0", "profile level"},
    {"Avatar", "int", kProfile, "1", "chosen avatar picture"},
    {"AvatarTag", "int", kProfile, "1", "profile level tag shown with the avatar"},
    {"SingleCoinEarn", "int", kProfile, "0", "coins earned in single plays"},
    {"BattleCoinEarn", "int", kProfile, "0", "coins earned in battles"},
    {"SingleGamePlay", "int", kProfile, "0", "single plays scored"},
    {"BattleGamePlay", "int", kProfile, "0", "battles played"},
    {"BattleWin", "int", kProfile, "0", "battles won"},
    {"MyAvatarWin", "int", kProfile, "0", "battles revealed so far"},
    {"AverageScore", "int", kProfile, "0", "running sum of single-play style scores"},
    {"DP_PurchaseItem_%d_%d", "bool", kProfile, "false",
     "clothing item (category 1..10, item 5..20) is unlocked; items 1..4 have no key"},
    {"MK_PurchaseItem_%d_%d", "bool", kProfile, "false",
     "makeup item (tool 1..10, item 5..20) is unlocked; items 1..4 have no key"},
    {"GameStartNewDay", "int", kEvery, "0", "day-change marker (not read)"},
    {"AdScale", "float", kEvery, "1", "ad scale marker (not read)"},
    {"IsVideoComplated", "bool", kEvery, "false",
     "a reward video paid out and the reward is not granted yet"},
    {"AdCounter", "int", kEvery, "now in seconds - SECOND_AFTER_AD",
     "launch time minus the ad spacing"},
    {"OpenAdCounter", "int", kEvery, "same as AdCounter", "launch time minus the ad spacing"},
    {"SECOND_AFTER_AD", "int", kEvery, "60 when the stored value is below 1",
     "ad spacing in seconds"},
    {"nextAdmobSeconds", "string", kNever, "",
     "length of the ad timer in milliseconds, decimal text"},
    {"nextAdmobTime", "string", kNever, "",
     "end of the ad timer, milliseconds since the epoch, decimal text"},
    {"FirstTimeRateUs", "bool", kNever, "", "the start loading screen has completed once"},
    {"LevelPlay%d", "int", kNever, "",
     "times level N (1..MaxLevel) was started from a tile or card"},
    {"isLevelIncrease", "bool", kNever, "",
     "the profile level rose and the profile has not shown it"},
    {"IsBettleWin", "bool", kNever, "", "at least one battle was won (not read)"},
};

}  // namespace

// The span views a static array of string literals, so it stays valid for the whole run and
// callers own nothing. Its length comes from the array, so a new row needs no count changed.
std::span<const StoredKeyInfo> storedKeys() {
  return kKeys;
}
