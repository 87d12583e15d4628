/*
 * Declares the state that launch code and screens share, as one row list that each user expands
 * with its own macro. The list becomes extern declarations here, definitions and assignments in
 * GameState.cpp, and entries of name, address and meaning in the globals table. Launch replaces
 * many start values: the layout rows are computed from the window size, and the profile and audio
 * rows are read from the settings store. The globals have no link back to the store, so code that
 * changes a mirrored value and wants it kept must write the key too. Nothing here locks, so work
 * arriving on another thread has to be posted to the main thread first.
 */
#pragma once

#include <cstdint>

#include "platform/engine.h"

// A forward declaration is enough because this header only declares a pointer to the listener,
// which spares every user of the globals the bridge header. Code that calls through the pointer or
// deletes the object needs the full class definition.
class BannerlyRewardListener;

// The process-wide game state: plain globals that every screen reads and writes directly, on
// the main thread. Each row gives type, name, value at process start and meaning.
//
// Kept as one list so that the definitions, resetGameState() and the globals table cannot
// drift apart.
// clang-format off
#define GAME_STATE_SCALARS(X)                                                                      \
  /* Display and layout, computed at launch. */                                                    \
  X(engine::Size, screenSize, (engine::Size{0, 0}),                                                \
    "design size every screen scales against: 640x1136 in portrait, else 1136x640")                \
  X(engine::Size, CurscreenSize, (engine::Size{0, 0}),                                             \
    "window size at launch, in device pixels")                                                     \
  X(engine::Size, deviceResolutionSize, (engine::Size{640, 1136}),                                 \
    "copy of CurscreenSize")                                                                       \
  X(engine::Size, ResolutionSize, (engine::Size{0, 0}),                                            \
    "window size at launch, in device pixels")                                                     \
  X(float, Device_Resosultion_Height, 0.0f,                                                        \
    "height of ResolutionSize; divisor of the banner squeeze")                                     \
  X(float, designResolutionScale, 0.0f,                                                            \
    "640 / 1136")                                                                                  \
  X(float, deviceResolutionScale, 0.0f,                                                            \
    "window width / window height")                                                                \
  X(engine::Size, ViewResolutionSize, (engine::Size{640, 1136}),                                   \
    "visible area in design units: one side stays 640 or 1136, the other follows the window")      \
  X(float, GameLayerPositionX, 0.0f,                                                               \
    "x offset that centres the 640x1136 content layer in the visible area")                        \
  X(float, GameLayerPositionY, 0.0f,                                                               \
    "y offset that centres the 640x1136 content layer in the visible area")                        \
  X(float, LongdeviceScaleYDiff, 0.0f,                                                             \
    "35 (33 in landscape) on windows taller than the design by over 35; bottom buttons move")      \
  X(float, LongdeviceScaleXDiff, 0.0f,                                                             \
    "35 on windows wider than the design by more than 35")                                         \
  X(float, BackgroundScale, 1.0f,                                                                  \
    "stretch of the visible area against the design (written only)")                               \
  X(bool, isPad, false,                                                                            \
    "device class from the aspect test (written only)")                                            \
  X(bool, isiPhoneX, false,                                                                        \
    "device class from the aspect test (written only)")                                            \
  X(bool, isIphone5, false,                                                                        \
    "never set; the level-choice screens test it")                                                 \
  X(float, CustomScaleX, 0.0f,                                                                     \
    "written by the level-choice screens, not read")                                               \
  X(float, CustomScaleY, 0.0f,                                                                     \
    "written by the level-choice screens, not read")                                               \
  /* Audio switches and volumes, loaded at launch. */                                              \
  X(bool, isMusicOn, true,                                                                         \
    "music switch; loaded from \"isMusicOn\"")                                                     \
  X(bool, isSoundOn, true,                                                                         \
    "sound-effect switch; loaded from \"isSoundOn\"")                                              \
  X(float, MusicSound, 0.5f,                                                                       \
    "music volume; loaded from \"MusicSound\"")                                                    \
  X(float, SFXSound, 0.5f,                                                                         \
    "sound-effect volume; loaded from \"SFXSound\"")                                               \
  X(bool, isFirstTime, false,                                                                      \
    "the main screen has started the background music once in this process")                       \
  /* Ads, timers and dates. */                                                                     \
  X(int, SECOND_AFTER_AD, 60,                                                                      \
    "minimum ad spacing in seconds; loaded from \"SECOND_AFTER_AD\"")                              \
  X(std::int64_t, AdCounter, 0,                                                                    \
    "loaded from \"AdCounter\" by the level loading screen (written only)")                        \
  X(std::int64_t, AdDisplayTime, 0,                                                                \
    "seconds since the epoch when the level loading screen opened (written only)")                 \
  X(bool, isAdmobEnable, false,                                                                    \
    "loaded from \"isAdmobEnable\"; set when a stored ad timer has expired")                       \
  X(bool, isAdmobTimerStart, false,                                                                \
    "an ad timer is running")                                                                      \
  X(std::int64_t, nextAdmobSeconds, 0,                                                             \
    "length of the running ad timer, in milliseconds")                                             \
  X(std::int64_t, nextAdmobTime, 0,                                                                \
    "end of the running ad timer, in milliseconds since the epoch")                                \
  X(bool, isSpinEnable, false,                                                                     \
    "set with the first-launch settings")                                                          \
  X(int, CurrentDate, 0,                                                                           \
    "date at launch, day*1000000 + month*10000 + year")                                            \
  X(int, PrvDate, 0,                                                                               \
    "loaded from \"PrvDate\"")                                                                     \
  X(int, UnistallSelect, 0,                                                                        \
    "open mode the host reported at launch")                                                       \
  X(bool, RateUsManage, false,                                                                     \
    "the level loading screen may ask for a rating")                                               \
  X(int, LevelRateCount, 0,                                                                        \
    "plays finished in this process; the level screen offers its rate popup on the fifth")         \
  X(bool, LockManage, false,                                                                       \
    "the ad SDK reported a reward video loaded; never cleared; video buttons need it")             \
  X(int, countRewardVideo, 0,                                                                      \
    "reward videos requested, modulo 2")                                                           \
  X(bool, isRewardVideoCall, false,                                                                \
    "the pending payout grants coins (true) or unlocks an item, and AddMoreCoin charges (false)")  \
  X(bool, IsAdsPlay, false,                                                                        \
    "set whenever a button hands the player to an ad or to the host (written only)")               \
  /* Player profile: mirrors of stored keys, loaded at launch. */                                  \
  X(int, CountCoin, 0,                                                                             \
    "coin balance; mirror of \"MainCoin\"")                                                        \
  X(int, CurrentLevel, 0,                                                                          \
    "profile level; mirror of \"CountLevel\"")                                                     \
  X(int, AvatarSelected, 0,                                                                        \
    "chosen avatar; mirror of \"Avatar\"")                                                         \
  X(int, AvatarTagSelected, 1,                                                                     \
    "profile level tag; mirror of \"AvatarTag\"")                                                  \
  X(int, SingleCoinEarn1, 0,                                                                       \
    "mirror of \"SingleCoinEarn\"")                                                                \
  X(int, BattleCoinEarn1, 0,                                                                       \
    "mirror of \"BattleCoinEarn\"")                                                                \
  X(int, SingleGamePlay1, 0,                                                                       \
    "mirror of \"SingleGamePlay\"")                                                                \
  X(int, BattleGamePlay1, 0,                                                                       \
    "mirror of \"BattleGamePlay\"")                                                                \
  X(int, countBattleWin, 0,                                                                        \
    "mirror of \"BattleWin\"")                                                                     \
  X(int, First3TimeMyAvatarWin, 0,                                                                 \
    "mirror of \"MyAvatarWin\"")                                                                   \
  X(int, AverageScoreCount, 0,                                                                     \
    "mirror of \"AverageScore\"")                                                                  \
  /* Navigation and play. */                                                                       \
  X(int, MaxLevel, 2,                                                                              \
    "number of levels; level loops run 1..MaxLevel")                                               \
  X(bool, isBattleView, true,                                                                      \
    "the play to start (or running) is a battle: set by level 2, cleared by level 1, LevelScreen") \
  X(bool, IscomeFromLS, false,                                                                     \
    "a play was started from a level tile or card; read by the level screen")                      \
  X(bool, IscomeFromMS, false,                                                                     \
    "set by the main screen, cleared by the level screen and by level loading (written only)")     \
  X(bool, isLevelScreenOpn, false,                                                                 \
    "the level screen is the running screen")                                                      \
  X(bool, isLoading, false,                                                                        \
    "the level loading screen is running (written only)")                                          \
  X(bool, isPlayAreaPopupOpen, false,                                                              \
    "set while the level screen's rate popup is open (written only)")                              \
  X(bool, isVideoVisible, false,                                                                   \
    "written by the reward-video layer only")                                                      \
  X(int, open_check, 0,                                                                            \
    "1 while the exit popup is shown (written only)")                                              \
  X(int, OppositeBattleAvatar, 1,                                                                  \
    "the opponent's avatar, 1..12")                                                                \
  X(int, OppositeBattleFlag, 1,                                                                    \
    "the opponent's flag, 1..7")                                                                   \
  X(int, HideValue, 0,                                                                             \
    "slot of the locked item last tapped, which a pending reward video unlocks")                   \
  X(int, PassPnlNumber, 0,                                                                         \
    "category or tool of the locked item last tapped, which a pending reward video unlocks")       \
  X(bool, PassPnlIsMakeup, false,                                                                  \
    "whether the locked item last tapped is a makeup tool's (else a dress category's)")            \
  X(int, countViewDone, 0,                                                                         \
    "stays 0")                                                                                     \
  X(float, StoreiconadX, 0.0f,                                                                     \
    "where the level screen last placed the icon ad; the profile shows it there again")           \
  X(float, StoreiconadY, 0.0f,                                                                     \
    "where the level screen last placed the icon ad; the profile shows it there again")
// clang-format on

#define GAME_STATE_DECLARE(type, name, start, meaning) extern type name;
// Each row becomes one declaration, so the MaxLevel row gives `extern int MaxLevel;`, with start
// and meaning dropped. A row's type must be one whose pointer GlobalAddress can hold, because the
// globals table takes the address of each row. A start value with a comma needs outer parentheses,
// as in (engine::Size{0, 0}), or the preprocessor splits it into two arguments. Renaming a row
// also changes the text name the table is searched by. MaxLevel has to stay below kLevelValueCount
// for each level to have a LevelValue slot: with 30 slots the last usable level is 29.
GAME_STATE_SCALARS(GAME_STATE_DECLARE)
#undef GAME_STATE_DECLARE

inline constexpr int kLevelValueCount = 30;
// Element N (1..MaxLevel) caches the stored "LevelPlay%d" count of level N; element 0 is unused.
extern int LevelValue[kLevelValueCount];

// The one registered reward-video listener, or null. Not owned: a listener leaves the slot
// when it is destroyed.
extern BannerlyRewardListener* bannerlyRewardListener;

// Class path of the host activity that the host calls address.
extern const char* AppActivityPath1;

// Puts every global back to its value at process start.
void resetGameState();
