#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine.h"

// Every scalar game global by name, for the scenario runner; the game itself never reads it.
// The address's alternative is the global's type: bool, int, int64, float, size or text.
// `LevelValue` appears element by element as "LevelValue[0]" .. "LevelValue[29]".
using GlobalAddress = std::variant<bool*, int*, std::int64_t*, float*, engine::Size*, const char**>;

struct GlobalEntry {
  std::string name;
  GlobalAddress address;
  std::string_view meaning;
};

std::span<const GlobalEntry> globalsTable();
// The entry named `name`, or null.
const GlobalEntry* findGlobal(std::string_view name);
// Why no global answers to `name`: an element index out of range is told apart.
std::string unknownGlobalMessage(std::string_view name);
// "bool", "int", "int64", "float", "size" or "text".
std::string_view globalTypeName(const GlobalEntry& entry);
