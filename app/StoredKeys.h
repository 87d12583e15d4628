#pragma once

#include <span>
#include <string_view>

// Every key the game stores, for the scenario runner's reference; the game itself never reads
// it. A key with %d stands for one key per number (decimal, no leading zeros).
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
