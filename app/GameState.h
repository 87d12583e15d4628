#pragma once

#include <cstdint>

#include "platform/engine.h"

class BannerlyRewardListener;

// The process-wide game state: plain globals that every screen reads and writes directly, on
// the main thread. Each row gives type, name and value at process start.
//
// Kept as one list so that the definitions, resetGameState() and the globals table cannot
// drift apart.
// clang-format off
#define GAME_STATE_SCALARS(X)                                                          \
  /* Display and layout, computed at launch. */                                        \
  X(engine::Size, screenSize, (engine::Size{0, 0}))                                    \
  X(engine::Size, CurscreenSize, (engine::Size{0, 0}))                                 \
  X(engine::Size, deviceResolutionSize, (engine::Size{640, 1136}))                     \
  X(engine::Size, ResolutionSize, (engine::Size{0, 0}))                                \
  X(float, Device_Resosultion_Height, 0.0f)                                            \
  X(float, designResolutionScale, 0.0f)                                                \
  X(float, deviceResolutionScale, 0.0f)                                                \
  X(engine::Size, ViewResolutionSize, (engine::Size{640, 1136}))                       \
  X(float, GameLayerPositionX, 0.0f)                                                   \
  X(float, GameLayerPositionY, 0.0f)                                                   \
  X(float, LongdeviceScaleYDiff, 0.0f)                                                 \
  X(float, LongdeviceScaleXDiff, 0.0f)                                                 \
  X(float, BackgroundScale, 1.0f)                                                      \
  X(bool, isPad, false)                                                                \
  X(bool, isiPhoneX, false)                                                            \
  X(bool, isIphone5, false)                                                            \
  X(float, CustomScaleX, 0.0f)                                                         \
  X(float, CustomScaleY, 0.0f)                                                         \
  /* Audio switches and volumes, loaded at launch. */                                  \
  X(bool, isMusicOn, true)                                                             \
  X(bool, isSoundOn, true)                                                             \
  X(float, MusicSound, 0.5f)                                                           \
  X(float, SFXSound, 0.5f)                                                             \
  X(bool, isFirstTime, false) /* the main screen has started the music */              \
  /* Ads, timers and dates. */                                                         \
  X(int, SECOND_AFTER_AD, 60)                                                          \
  X(std::int64_t, AdCounter, 0)                                                        \
  X(std::int64_t, AdDisplayTime, 0)                                                    \
  X(bool, isAdmobEnable, false)                                                        \
  X(bool, isAdmobTimerStart, false)                                                    \
  X(std::int64_t, nextAdmobSeconds, 0) /* milliseconds */                              \
  X(std::int64_t, nextAdmobTime, 0)    /* milliseconds since the epoch */              \
  X(bool, isSpinEnable, false)                                                         \
  X(int, CurrentDate, 0) /* day*1000000 + month*10000 + year */                        \
  X(int, PrvDate, 0)                                                                   \
  X(int, UnistallSelect, 0) /* open mode reported by the host */                       \
  X(bool, RateUsManage, false)                                                         \
  X(int, LevelRateCount, 0)                                                            \
  X(bool, LockManage, false) /* a reward video was reported loaded; never cleared */   \
  X(int, countRewardVideo, 0) /* reward videos requested, modulo 2 */                  \
  X(bool, isRewardVideoCall, false)                                                    \
  X(bool, IsAdsPlay, false)                                                            \
  /* Player profile: mirrors of stored keys, loaded at launch. */                      \
  X(int, CountCoin, 0)             /* "MainCoin" */                                    \
  X(int, CurrentLevel, 0)          /* "CountLevel" */                                  \
  X(int, AvatarSelected, 0)        /* "Avatar" */                                      \
  X(int, AvatarTagSelected, 1)     /* "AvatarTag" */                                   \
  X(int, SingleCoinEarn1, 0)       /* "SingleCoinEarn" */                              \
  X(int, BattleCoinEarn1, 0)       /* "BattleCoinEarn" */                              \
  X(int, SingleGamePlay1, 0)       /* "SingleGamePlay" */                              \
  X(int, BattleGamePlay1, 0)       /* "BattleGamePlay" */                              \
  X(int, countBattleWin, 0)        /* "BattleWin" */                                   \
  X(int, First3TimeMyAvatarWin, 0) /* "MyAvatarWin" */                                 \
  X(int, AverageScoreCount, 0)     /* "AverageScore" */                                \
  /* Navigation and play. */                                                           \
  X(int, MaxLevel, 2)                                                                  \
  X(bool, isBattleView, true)                                                          \
  X(bool, IscomeFromLS, false)                                                         \
  X(bool, IscomeFromMS, false)                                                         \
  X(bool, isLevelScreenOpn, false)                                                     \
  X(bool, isLoading, false)                                                            \
  X(bool, isPlayAreaPopupOpen, false)                                                  \
  X(bool, isVideoVisible, false)                                                       \
  X(int, open_check, 0)                                                                \
  X(int, OppositeBattleAvatar, 1)                                                      \
  X(int, OppositeBattleFlag, 1)                                                        \
  X(int, HideValue, 0)                                                                 \
  X(int, PassPnlNumber, 0)                                                             \
  X(int, countViewDone, 0)                                                             \
  X(float, StoreiconadX, 0.0f)                                                         \
  X(float, StoreiconadY, 0.0f)
// clang-format on

#define GAME_STATE_DECLARE(type, name, start) extern type name;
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
