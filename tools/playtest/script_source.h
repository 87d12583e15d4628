#pragma once

#include <cstddef>
#include <istream>
#include <string>

// Where a script's text comes from: a file, or standard input.
namespace playtest {

// Limits on a script's text: far beyond any scenario, and small enough that a device, a folder
// or a runaway generator given as the script is refused instead of read until memory runs out.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t kMaxScriptLines = 1'000'000;
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

// The text of the script `name` read from `in`, reading no further than a limit; throws
// UsageError naming the limit a script breaks, or when `in` cannot be read.
std::string readScript(std::istream& in, const std::string& name);
// The script at `path`, or standard input for "-"; throws UsageError when the path is a
// folder, cannot be read, or breaks a limit.
std::string readScriptFile(const std::string& path);

}  // namespace playtest
