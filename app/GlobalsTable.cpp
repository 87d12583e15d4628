/*
 * Builds one table, on first use, that pairs the name of a global with its address, then answers
 * lookups from it by linear search. Entries point at the live variables, so a read through one is
 * current and a write changes the game's state.
 */
#include "app/GlobalsTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameState.h"

namespace {

std::vector<GlobalEntry> buildTable() {
  std::vector<GlobalEntry> table = {
#define GAME_STATE_ENTRY(type, name, start, meaning) {#name, &(name), (meaning)},
      GAME_STATE_SCALARS(GAME_STATE_ENTRY)
#undef GAME_STATE_ENTRY
          {"AppActivityPath1", &AppActivityPath1, "class path of the host activity"},
  };
  for (int i = 0; i < kLevelValueCount; ++i) {
    table.push_back({"LevelValue[" + std::to_string(i) + "]", &LevelValue[i],
                     i == 0 ? "not used" : "cached \"LevelPlay%d\" count of this level"});
  }
  return table;
}

}  // namespace

std::span<const GlobalEntry> globalsTable() {
  // Built once and not changed afterwards, so spans and entry pointers handed out stay valid.
  static const std::vector<GlobalEntry> table = buildTable();
  return table;
}

const GlobalEntry* findGlobal(std::string_view name) {
  const auto table = globalsTable();
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const GlobalEntry& entry) { return entry.name == name; });
  return it == table.end() ? nullptr : &*it;
}

std::string unknownGlobalMessage(std::string_view name) {
  constexpr std::string_view kArray = "LevelValue[";
  // For "LevelValue[99]" the cut takes 14 - 11 - 1 = 2 characters, "99".
  if (name.starts_with(kArray) && name.ends_with("]")) {
    return "LevelValue[" +
           std::string(name.substr(kArray.size(), name.size() - kArray.size() - 1)) +
           "] is out of range: LevelValue has elements 0.." + std::to_string(kLevelValueCount - 1);
  }
  return "no game global is named '" + std::string(name) + "'";
}

std::string_view globalTypeName(const GlobalEntry& entry) {
  static constexpr std::string_view kNames[] = {"bool", "int", "int64", "float", "size", "text"};
  // index() picks the name, so the order must follow the variant's alternatives; the assert
  // compares only the counts.
  static_assert(std::size(kNames) == std::variant_size_v<GlobalAddress>);
  return kNames[entry.address.index()];
}
