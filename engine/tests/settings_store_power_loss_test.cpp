// Power cuts under the store: a layer under SQLite records every change to the store's files
// and which of them a sync has made durable. At a cut point the machine dies; the files are
// then rebuilt from what was durable plus each unsynced change dropped, written whole or torn
// sector by sector, and the store opened on them must hold one whole generation of values, no
// older than the last flush that returned.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/settings_store.h"
#include "engine/temporary_folder.h"
#include "engine/tests/support/fault_vfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storefault::FileChange;

constexpr int kGenerations = 24;
constexpr int kKeys = 40;
constexpr std::size_t kSector = 512;

std::string valueOf(int key, int generation) {
  return "generation " + std::to_string(generation) + " key " + std::to_string(key) + " " +
         std::string(static_cast<std::size_t>(100 + (key * 37 + generation * 11) % 400), 'v');
}

void writeGeneration(SettingsStore& store, int generation) {
  for (int key = 0; key < kKeys; ++key)
    store.setString("key" + std::to_string(key), valueOf(key, generation));
  store.setInt("generation", generation);
}

// The generation the store holds whole, or -1 when it holds a mixture.
int wholeGeneration(const SettingsStore& store) {
  const int generation = store.getInt("generation");
  if (generation == 0)
    return store.keys().empty() ? 0 : -1;
  for (int key = 0; key < kKeys; ++key) {
    if (store.getString("key" + std::to_string(key)) != valueOf(key, generation))
      return -1;
  }
  return store.keys().size() == kKeys + 1 ? generation : -1;
}

// What the disk holds of each file: what syncs made durable, and the changes since.
class DiskModel {
 public:
  struct Pending {
    std::int64_t offset;
    std::string bytes;
    bool truncate;
  };

  // The layer's observer: false from the cut on, as the machine is dead.
  bool record(const FileChange& change) {
    if (dead_)
      return false;
    if (++changes_ == cutAt_) {
      dead_ = true;
      return false;
    }
    File& file = files_[change.file];
    switch (change.kind) {
      case FileChange::Kind::kWrite:
        file.pending.push_back({change.offset, change.bytes, false});
        break;
      case FileChange::Kind::kTruncate:
        file.pending.push_back({change.offset, {}, true});
        break;
      case FileChange::Kind::kSync:
        for (const Pending& p : file.pending)
          apply(file.durable, p, p.bytes.size());
        file.pending.clear();
        break;
      case FileChange::Kind::kDelete:
        files_.erase(change.file);
        break;
    }
    return true;
  }

  void cutAt(long n) { cutAt_ = n; }
  bool dead() const { return dead_; }
  long changes() const { return changes_; }

  // Writes what is on the disk after the cut into `folder`, each unsynced change dropped,
  // written whole or torn at random. The shared-memory index is not on the disk at all.
  void writeAfterCut(const fs::path& folder, std::mt19937& random) const {
    for (const auto& [path, file] : files_) {
      if (path.empty() || path.ends_with("-shm"))
        continue;
      std::string image = file.durable;
      for (const Pending& p : file.pending) {
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
          case 0:
            break;  // dropped
          case 1:
            apply(image, p, p.bytes.size());
            break;
          default:
            tear(image, p, random);
            break;
        }
      }
      std::ofstream out(folder / fs::path(path).filename(), std::ios::binary);
      out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
  }

 private:
  struct File {
    std::string durable;
    std::vector<Pending> pending;
  };

  static void apply(std::string& image, const Pending& p, std::size_t length) {
    const auto offset = static_cast<std::size_t>(p.offset);
    if (p.truncate) {
      image.resize(offset);
      return;
    }
    if (image.size() < offset + length)
      image.resize(offset + length);
    image.replace(offset, length, p.bytes, 0, length);
  }

  // Some sectors of the write reach the disk and others do not.
  static void tear(std::string& image, const Pending& p, std::mt19937& random) {
    if (p.truncate)
      return;
    for (std::size_t start = 0; start < p.bytes.size(); start += kSector) {
      if (std::uniform_int_distribution<int>(0, 1)(random) == 0)
        continue;
      Pending sector{p.offset + static_cast<std::int64_t>(start), p.bytes.substr(start, kSector),
                     false};
      apply(image, sector, sector.bytes.size());
    }
  }

  std::map<std::string, File> files_;
  long changes_ = 0;
  long cutAt_ = 0;  // 0: never
  bool dead_ = false;
};

// Standard error goes nowhere while alive: the failing flushes of a dead machine say so.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The disk is modelled above, so the real files may as well live in memory, where syncs cost
// nothing.
fs::path scratchParent() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct Outcome {
  int lastReturned = 0;  // the last generation whose flush returned before the cut
  int inFlight = 0;      // the generation whose flush the cut fell in, if any
};

// Flushes generation after generation on a new store until the cut (or the end).
Outcome runUntilCut(const fs::path& file, DiskModel& disk) {
  const storefault::FaultVfs layer([&](const FileChange& c) { return disk.record(c); }, false);
  const QuietStderr quiet;
  Outcome outcome;
  std::unique_ptr<SettingsStore> store;
  try {
    store = SettingsStore::open(file);
  } catch (const std::runtime_error&) {
    EXPECT_TRUE(disk.dead()) << "only a cut may stop the store from being made";
    return outcome;
  }
  for (int generation = 1; generation <= kGenerations && !disk.dead(); ++generation) {
    writeGeneration(*store, generation);
    store->flush();
    (disk.dead() ? outcome.inFlight : outcome.lastReturned) = generation;
  }
  return outcome;
}

TEST(SettingsStorePowerLoss, EveryCutLeavesOneWholeGenerationNoOlderThanTheLastFlush) {
  long total = 0;
  {
    const TemporaryFolder folder("power-loss.", scratchParent());
    DiskModel disk;
    runUntilCut(folder / "settings.db", disk);
    total = disk.changes();
  }
  ASSERT_GT(total, 100);

  std::mt19937 random(20250615);
  for (int trial = 0; trial < 1500; ++trial) {
    const long cut = std::uniform_int_distribution<long>(1, total)(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", cut at change " + std::to_string(cut));
    const TemporaryFolder running("power-loss.", scratchParent());
    DiskModel disk;
    disk.cutAt(cut);
    std::unique_ptr<SettingsStore> reopened;
    Outcome outcome;
    {
      outcome = runUntilCut(running / "settings.db", disk);
      const TemporaryFolder after("power-loss-after.", scratchParent());
      disk.writeAfterCut(after.path(), random);
      const QuietStderr quiet;  // a store cut while being made is moved aside, and says so
      reopened = SettingsStore::open(after / "settings.db");
      ASSERT_TRUE(outcome.lastReturned == 0 || !reopened->movedAside().has_value());
      const int found = wholeGeneration(*reopened);
      ASSERT_GE(found, outcome.lastReturned) << "a flush that had returned was lost";
      ASSERT_LE(found, std::max(outcome.lastReturned, outcome.inFlight));
      reopened.reset();
    }
  }
}

}  // namespace
}  // namespace engine
