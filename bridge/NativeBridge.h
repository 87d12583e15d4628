#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"

// The game's doorway to the host activity and to the store, date and clock. It lives in the
// engine's object model but is never added to a scene; the one instance is made on first use
// and lives for the whole process.
class NativeBridge : public engine::Layer {
 public:
  static NativeBridge* getInstance();

  // Asks the host for its exit confirmation.
  static void ExitGame();
  // Has the host share `text`; callers pass the store page URL.
  static void openShareGameLink(const std::string& text);

  // Each setter writes and then flushes the whole store.
  static void SetKeystashInt(const std::string& key, int value);
  static void SetKeystashBool(const std::string& key, bool value);
  static void SetKeystashFloat(const std::string& key, float value);
  static int GetKeystashInt(const std::string& key);
  static bool GetKeystashBool(const std::string& key);
  static float GetKeystashFloat(const std::string& key);

  // Today's local date as day*1000000 + month*10000 + year.
  static int getDate();
  // Milliseconds since the epoch.
  static std::int64_t getCurrentTime();

  // Stops the ad timer and stores it stopped ("0" texts, which read back as 0).
  static void stopSpinTimer();
};
