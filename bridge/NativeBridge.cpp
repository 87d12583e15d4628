/*
 * Passes exit and share requests to the host activity and puts static calls in front of the
 * engine's settings store and wall clock. The setters flush after each write, so a run of them
 * costs one flush each.
 */
#include "bridge/NativeBridge.h"

#include <memory>

#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "platform/host.h"

NativeBridge* NativeBridge::getInstance() {
  // The static local is built on the first call and shares ownership with nobody; callers get a
  // plain pointer they must not delete.
  static const auto instance = std::make_shared<NativeBridge>();
  return instance.get();
}

void NativeBridge::ExitGame() {
  platform::callHostMethod(AppActivityPath1, hostmethods::AlertDialougeBox, {0});
}

void NativeBridge::openShareGameLink(const std::string& text) {
  platform::callHostMethod(AppActivityPath1, hostmethods::ShareGameLink, {text});
}

void NativeBridge::SetKeystashInt(const std::string& key, int value) {
  engine::settings().setInt(key, value);
  engine::settings().flush();
}

void NativeBridge::SetKeystashBool(const std::string& key, bool value) {
  engine::settings().setBool(key, value);
  engine::settings().flush();
}

void NativeBridge::SetKeystashFloat(const std::string& key, float value) {
  engine::settings().setFloat(key, value);
  engine::settings().flush();
}

int NativeBridge::GetKeystashInt(const std::string& key) {
  return engine::settings().getInt(key);
}

bool NativeBridge::GetKeystashBool(const std::string& key) {
  return engine::settings().getBool(key);
}

float NativeBridge::GetKeystashFloat(const std::string& key) {
  return engine::settings().getFloat(key);
}

int NativeBridge::getDate() {
  const std::tm today = engine::wallClock().localTime();
  // tm_mon counts from 0 and tm_year from 1900, hence the corrections: 5 March 2024 gives 5000000
  // + 30000 + 2024 = 5032024. With the day leading, two dates can be compared for equality but not
  // for order.
  return today.tm_mday * 1000000 + (today.tm_mon + 1) * 10000 + (today.tm_year + 1900);
}

std::int64_t NativeBridge::getCurrentTime() {
  return engine::wallClock().epochMillis();
}

void NativeBridge::stopSpinTimer() {
  // The globals and the stored texts are reset together, so the running game and the next read of
  // the store agree.
  isAdmobTimerStart = false;
  nextAdmobSeconds = 0;
  nextAdmobTime = 0;
  engine::settings().setString(keys::nextAdmobSeconds, "0");
  engine::settings().flush();
  engine::settings().setString(keys::nextAdmobTime, "0");
  engine::settings().flush();
}
