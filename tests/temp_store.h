#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine.h"

// A store file in a fresh temporary folder, removed with the folder when this goes.
class TempStoreFile {
 public:
  TempStoreFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    dir_ = pattern;
  }
  ~TempStoreFile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempStoreFile(const TempStoreFile&) = delete;
  TempStoreFile& operator=(const TempStoreFile&) = delete;

  std::filesystem::path path() const { return dir_ / "settings.db"; }
  std::unique_ptr<engine::SettingsStore> open() const {
    return engine::SettingsStore::open(path());
  }

 private:
  std::filesystem::path dir_;
};
