#include "engine/temporary_folder.h"

#include <cstdlib>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix, const std::filesystem::path& parent) {
  // Some C libraries (emscripten's) take mkdtemp's letters from the clock alone, so processes
  // started together pick the same names until it gives up; a draw from the system's entropy
  // in the name keeps them apart.
  char token[16];
  std::snprintf(token, sizeof token, "%08x-", static_cast<unsigned>(std::random_device{}()));
  std::string pattern = (parent / (std::string(prefix) + token + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a folder " + pattern);
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // A test may have taken the write right away to see a failure; give it back to clean up.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace engine
