#pragma once

#include <filesystem>
#include <memory>

#include "engine/temporary_folder.h"
#include "platform/engine.h"

// A store file in a fresh temporary folder, removed with the folder when this goes.
class TempStoreFile {
 public:
  std::filesystem::path path() const { return folder_ / "settings.db"; }
  std::unique_ptr<engine::SettingsStore> open() const {
    return engine::SettingsStore::open(path());
  }

 private:
  engine::TemporaryFolder folder_{"game-test-"};
};
