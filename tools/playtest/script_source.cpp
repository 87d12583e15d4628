/*
 * Turns a path, or "-" for standard input, into the script's text, or throws a UsageError.
 * readScriptFile picks the stream and readScript counts bytes and lines as chunks arrive, so an
 * endless input is refused soon after it crosses a limit.
 */
#include "script_source.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>

#include "options.h"

namespace playtest {

std::string readScript(std::istream& in, const std::string& name) {
  std::string text;
  std::array<char, std::size_t{64} * 1024> chunk{};
  std::size_t lines = 0;
  std::size_t lineBytes = 0;
  bool atLineStart = true;
  // The last chunk is usually short, which makes read fail, yet gcount still holds its bytes;
  // without that test the script's tail would be lost.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    const std::string_view got(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() + got.size() > kMaxScriptBytes) {
      throw UsageError("the script " + name + " is longer than " + std::to_string(kMaxScriptBytes) +
                       " bytes, the most a script may hold");
    }
    for (const char c : got) {
      // A line counts from its first byte, so "a\n" is one line and "a\nb" is two.
      if (atLineStart && ++lines > kMaxScriptLines) {
        throw UsageError("the script " + name + " has more than " +
                         std::to_string(kMaxScriptLines) + " lines, the most a script may hold");
      }
      atLineStart = c == '\n';
      lineBytes = atLineStart ? 0 : lineBytes + 1;
      if (lineBytes > kMaxLineBytes) {
        throw UsageError("line " + std::to_string(lines) + " of the script " + name +
                         " is longer than " + std::to_string(kMaxLineBytes) +
                         " bytes, the longest a line may be");
      }
    }
    text.append(got);
  }
  if (in.bad()) {
    throw UsageError("cannot read the script " + name);
  }
  return text;
}

std::string readScriptFile(const std::string& path) {
  if (path == "-") {
    return readScript(std::cin, "on standard input");
  }
  std::error_code error;
  // With an error code given, a path that cannot be examined yields false instead of throwing, and
  // the open below reports it.
  if (std::filesystem::is_directory(path, error)) {
    throw UsageError("the script " + path + " is a folder, not a file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw UsageError("cannot read the script " + path);
  }
  return readScript(file, path);
}

}  // namespace playtest
