#include "app/GlobalsTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameState.h"

namespace {

std::vector<GlobalEntry> buildTable() {
  std::vector<GlobalEntry> table = {
#define GAME_STATE_ENTRY(type, name, start) {#name, &name},
      GAME_STATE_SCALARS(GAME_STATE_ENTRY)
#undef GAME_STATE_ENTRY
          {"AppActivityPath1", &AppActivityPath1},
  };
  for (int i = 0; i < kLevelValueCount; ++i) {
    table.push_back({"LevelValue[" + std::to_string(i) + "]", &LevelValue[i]});
  }
  return table;
}

}  // namespace

std::span<const GlobalEntry> globalsTable() {
  static const std::vector<GlobalEntry> table = buildTable();
  return table;
}

const GlobalEntry* findGlobal(std::string_view name) {
  const auto table = globalsTable();
  const auto it = std::ranges::find(table, name, &GlobalEntry::name);
  return it == table.end() ? nullptr : &*it;
}

std::string_view globalTypeName(const GlobalEntry& entry) {
  static constexpr std::string_view kNames[] = {"bool", "int", "int64", "float", "size", "text"};
  static_assert(std::size(kNames) == std::variant_size_v<GlobalAddress>);
  return kNames[entry.address.index()];
}
