#pragma once

#include <string>

// The reference a scenario writer needs, printed by `playtest --list`: built from the tables
// the game itself is defined by, so it cannot drift from the game.
namespace playtest {

// Every game global, one a line: name, type, value at process start, meaning.
std::string listGlobals();
// Every stored key, one a line: key, type, when the launch writes it, what it writes, meaning.
std::string listKeys();

}  // namespace playtest
