#include "app/StoreInit.h"

#include <utility>
#include <vector>

#include "app/DecimalText.h"
#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "bridge/NativeBridge.h"

namespace {

constexpr int kDefaultAdSpacingSeconds = 60;

// The first-launch audio and ad switches, gate included, in the order they are written.
std::vector<std::pair<const char*, engine::StoredValue>> firstLaunchSettings() {
  return {
      {keys::isGamePlayFirstTime, true},
      {keys::isGamePlayFirstTimeStart, true},
      {keys::isGameLaunchFirstTime1, true},
      {keys::isSpinEnable, true},
      {keys::IsRivewDone, false},
      {keys::PrvDate, std::int32_t{CurrentDate}},
      {keys::SFXSound, 0.7f},
      {keys::MusicSound, 0.1f},
      {keys::isMusicOn, true},
      {keys::isSoundOn, true},
      {keys::isAdmobEnable, true},
  };
}

// Runs once per installation. The gate and the settings it guards are flushed together, so a
// launch killed half-way leaves either none of them (and the next launch writes them) or all
// of them. Earlier builds flushed them one by one and could leave the gate without some of the
// settings, which then never came: those missing are written now, and nothing present is
// touched.
void writeFirstLaunchSettings() {
  auto& store = engine::settings();
  const bool done = store.getBool(keys::isGameLaunchFirstTime1);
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
  CountCoin = store.getInt(keys::MainCoin);
  CurrentLevel = store.getInt(keys::CountLevel);
  AvatarSelected = store.getInt(keys::Avatar);
  AvatarTagSelected = store.getInt(keys::AvatarTag);
  AverageScoreCount = store.getInt(keys::AverageScore);
  First3TimeMyAvatarWin = store.getInt(keys::MyAvatarWin);
  SingleCoinEarn1 = store.getInt(keys::SingleCoinEarn);
  BattleCoinEarn1 = store.getInt(keys::BattleCoinEarn);
  SingleGamePlay1 = store.getInt(keys::SingleGamePlay);
  BattleGamePlay1 = store.getInt(keys::BattleGamePlay);
  countBattleWin = store.getInt(keys::BattleWin);
}

void writeLockedPurchases(bool makeup) {
  auto& store = engine::settings();
  for (int panel = 1; panel <= 10; ++panel) {
    // Items 1..4 of a panel are free and have no purchase key.
    for (int item = 5; item <= 20; ++item) {
      store.setBool(purchaseKey(makeup, panel, item), false);
    }
  }
}

// Runs once per installation: the player profile and the locked items, flushed together.
void createProfileOrLoad() {
  auto& store = engine::settings();
  if (store.getBool(keys::isFirstTime)) {
    loadProfile();
    return;
  }
  store.setBool(keys::isFirstTime, true);
  store.setInt(keys::MainCoin, 500);
  store.setInt(keys::CountLevel, 0);
  store.setInt(keys::Avatar, 1);
  store.setInt(keys::AvatarTag, 1);
  for (const char* statistic :
       {keys::SingleCoinEarn, keys::BattleCoinEarn, keys::SingleGamePlay, keys::BattleGamePlay,
        keys::BattleWin, keys::MyAvatarWin, keys::AverageScore}) {
    store.setInt(statistic, 0);
  }
  loadProfile();
  writeLockedPurchases(false);
  writeLockedPurchases(true);
  store.flush();
}

void loadAudioAndAdSettings() {
  const auto& store = engine::settings();
  isMusicOn = store.getBool(keys::isMusicOn);
  isSoundOn = store.getBool(keys::isSoundOn);
  PrvDate = store.getInt(keys::PrvDate);
  SFXSound = store.getFloat(keys::SFXSound);
  MusicSound = store.getFloat(keys::MusicSound);
  isAdmobEnable = store.getBool(keys::isAdmobEnable);
  nextAdmobSeconds = leadingDecimal(store.getString(keys::nextAdmobSeconds));
  nextAdmobTime = leadingDecimal(store.getString(keys::nextAdmobTime));
}

// Written with the spacing the global holds now, before the stored spacing is loaded.
void writeAdCounters() {
  const auto nowSeconds = NativeBridge::getCurrentTime() / 1000;
  const auto counter = static_cast<int>(nowSeconds - SECOND_AFTER_AD);
  NativeBridge::SetKeystashInt(keys::AdCounter, counter);
  NativeBridge::SetKeystashInt(keys::OpenAdCounter, counter);
}

void loadAdSpacing() {
  const int stored = engine::settings().getInt(keys::SECOND_AFTER_AD);
  if (stored >= 1) {
    SECOND_AFTER_AD = stored;
    return;
  }
  SECOND_AFTER_AD = kDefaultAdSpacingSeconds;
  NativeBridge::SetKeystashInt(keys::SECOND_AFTER_AD, SECOND_AFTER_AD);
}

void checkAdTimer() {
  if (nextAdmobSeconds == 0 || nextAdmobTime == 0 || isAdmobEnable) {
    return;
  }
  isAdmobTimerStart = true;
  if (NativeBridge::getCurrentTime() >= nextAdmobTime) {
    NativeBridge::stopSpinTimer();
    isAdmobEnable = true;
    NativeBridge::SetKeystashBool(keys::isAdmobEnable, true);
  }
}

}  // namespace

void initialiseStore() {
  CurrentDate = NativeBridge::getDate();
  NativeBridge::SetKeystashFloat(keys::AdScale, 1.0f);
  NativeBridge::SetKeystashBool(keys::IsVideoComplated, false);
  writeFirstLaunchSettings();
  createProfileOrLoad();
  engine::settings().setInt(keys::GameStartNewDay, 0);
  loadAudioAndAdSettings();
  writeAdCounters();
  loadAdSpacing();
  checkAdTimer();
}
