#include "app/StoreInit.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/DecimalText.h"
#include "app/GameState.h"
#include "bridge/NativeBridge.h"

namespace {

constexpr int kDefaultAdSpacingSeconds = 60;

// The first-launch audio and ad switches, gate included, in the order they are written.
std::vector<std::pair<const char*, engine::StoredValue>> firstLaunchSettings() {
  return {
      {"isGamePlayFirstTime", true},
      {"isGamePlayFirstTimeStart", true},
      {"isGameLaunchFirstTime1", true},
      {"isSpinEnable", true},
      {"IsRivewDone", false},
      {"PrvDate", std::int32_t{CurrentDate}},
      {"SFXSound", 0.7f},
      {"MusicSound", 0.1f},
      {"isMusicOn", true},
      {"isSoundOn", true},
      {"isAdmobEnable", true},
  };
}

// Runs once per installation. The gate and the settings it guards are flushed together, so a
// launch killed half-way leaves either none of them (and the next launch writes them) or all
// of them. Earlier builds flushed them one by one and could leave the gate without some of the
// settings, which then never came: those missing are written now, and nothing present is
// touched.
void writeFirstLaunchSettings() {
  auto& store = engine::settings();
  const bool done = store.getBool("isGameLaunchFirstTime1");
  bool wrote = false;
  for (auto& [key, value] : firstLaunchSettings()) {
    if (done && store.get(key).has_value()) {
      continue;
    }
    store.set(key, std::move(value));
    wrote = true;
  }
  if (!done) {
    isSpinEnable = true;
    isAdmobEnable = true;
  }
  if (wrote) {
    store.flush();
  }
}

void loadProfile() {
  const auto& store = engine::settings();
  CountCoin = store.getInt("MainCoin");
  CurrentLevel = store.getInt("CountLevel");
  AvatarSelected = store.getInt("Avatar");
  AvatarTagSelected = store.getInt("AvatarTag");
  AverageScoreCount = store.getInt("AverageScore");
  First3TimeMyAvatarWin = store.getInt("MyAvatarWin");
  SingleCoinEarn1 = store.getInt("SingleCoinEarn");
  BattleCoinEarn1 = store.getInt("BattleCoinEarn");
  SingleGamePlay1 = store.getInt("SingleGamePlay");
  BattleGamePlay1 = store.getInt("BattleGamePlay");
  countBattleWin = store.getInt("BattleWin");
}

void writeLockedPurchases(const char* keyFormat) {
  auto& store = engine::settings();
  char key[64];
  for (int panel = 1; panel <= 10; ++panel) {
    // Items 1..4 of a panel are free and have no purchase key.
    for (int item = 5; item <= 20; ++item) {
      std::snprintf(key, sizeof key, keyFormat, panel, item);
      store.setBool(key, false);
    }
  }
}

// Runs once per installation: the player profile and the locked items, flushed together.
void createProfileOrLoad() {
  auto& store = engine::settings();
  if (store.getBool("isFirstTime")) {
    loadProfile();
    return;
  }
  store.setBool("isFirstTime", true);
  store.setInt("MainCoin", 500);
  store.setInt("CountLevel", 0);
  store.setInt("Avatar", 1);
  store.setInt("AvatarTag", 1);
  for (const char* statistic : {"SingleCoinEarn", "BattleCoinEarn", "SingleGamePlay",
                                "BattleGamePlay", "BattleWin", "MyAvatarWin", "AverageScore"}) {
    store.setInt(statistic, 0);
  }
  loadProfile();
  writeLockedPurchases("DP_PurchaseItem_%d_%d");
  writeLockedPurchases("MK_PurchaseItem_%d_%d");
  store.flush();
}

void loadAudioAndAdSettings() {
  const auto& store = engine::settings();
  isMusicOn = store.getBool("isMusicOn");
  isSoundOn = store.getBool("isSoundOn");
  PrvDate = store.getInt("PrvDate");
  SFXSound = store.getFloat("SFXSound");
  MusicSound = store.getFloat("MusicSound");
  isAdmobEnable = store.getBool("isAdmobEnable");
  nextAdmobSeconds = leadingDecimal(store.getString("nextAdmobSeconds"));
  nextAdmobTime = leadingDecimal(store.getString("nextAdmobTime"));
}

// Written with the spacing the global holds now, before the stored spacing is loaded.
void writeAdCounters() {
  const auto nowSeconds = NativeBridge::getCurrentTime() / 1000;
  const auto counter = static_cast<int>(nowSeconds - SECOND_AFTER_AD);
  NativeBridge::SetKeystashInt("AdCounter", counter);
  NativeBridge::SetKeystashInt("OpenAdCounter", counter);
}

void loadAdSpacing() {
  const int stored = engine::settings().getInt("SECOND_AFTER_AD");
  if (stored >= 1) {
    SECOND_AFTER_AD = stored;
    return;
  }
  SECOND_AFTER_AD = kDefaultAdSpacingSeconds;
  NativeBridge::SetKeystashInt("SECOND_AFTER_AD", SECOND_AFTER_AD);
}

void checkAdTimer() {
  if (nextAdmobSeconds == 0 || nextAdmobTime == 0 || isAdmobEnable) {
    return;
  }
  isAdmobTimerStart = true;
  if (NativeBridge::getCurrentTime() >= nextAdmobTime) {
    NativeBridge::stopSpinTimer();
    isAdmobEnable = true;
    NativeBridge::SetKeystashBool("isAdmobEnable", true);
  }
}

}  // namespace

void initialiseStore() {
  CurrentDate = NativeBridge::getDate();
  NativeBridge::SetKeystashFloat("AdScale", 1.0f);
  NativeBridge::SetKeystashBool("IsVideoComplated", false);
  writeFirstLaunchSettings();
  createProfileOrLoad();
  engine::settings().setInt("GameStartNewDay", 0);
  loadAudioAndAdSettings();
  writeAdCounters();
  loadAdSpacing();
  checkAdTimer();
}
