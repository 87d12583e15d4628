#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A fresh folder, removed with everything in it when this goes.
class TemporaryFolder {
 public:
  // Made under `parent` with a name of `prefix` and a unique suffix; throws std::system_error
  // when the folder cannot be made.
  explicit TemporaryFolder(std::string_view prefix, const std::filesystem::path& parent =
                                                        std::filesystem::temp_directory_path());
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
