#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A stored value keeps its type: bool, 32-bit int, 32-bit float and string are distinct.
using StoredValue = std::variant<bool, std::int32_t, float, std::string>;

// The typed key-value settings store. Writes are held in memory until flush(), which commits
// them all in one transaction; a crash at any moment leaves the last flushed state whole.
// An absent key reads as false, 0, 0.0 or "". A key stored with another type reads converted
// when nothing is lost (a bool kept as 0 or 1, a number kept as text, a whole float read as an
// int, a number read as text), and otherwise as the default.
// Safe to use from any thread. Destroying the store drops the writes not yet flushed, as a
// crash would; a flush that fails says so on standard error and keeps them for the next one.
class SettingsStore {
 public:
  // Opens (or creates) the store file. A file that is not a readable store is moved aside
  // (renamed, never deleted), a message naming both paths goes to standard error, and the
  // store starts empty; a row that cannot be read is set aside alone (see setAside()). Throws
  // std::runtime_error when no store can be opened at all, leaving what is there untouched.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  // Opens the store as open() does, rows that cannot be read being set aside one by one. A file
  // the game cannot use (not a regular file, a link to nothing, unreadable, read-only, in a
  // read-only folder) is left untouched: it says so once on standard error, that progress
  // will not be kept, and returns a store in memory. Never blocks on what stands at the path.
  static std::unique_ptr<SettingsStore> openOrInMemory(const std::filesystem::path& file);
  // A store that lives in memory only; flush() keeps the values but writes no file.
  static std::unique_ptr<SettingsStore> inMemory();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool getBool(std::string_view key) const;
  std::int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  // The value with its type, or nothing when the key is absent.
  std::optional<StoredValue> get(std::string_view key) const;
  std::vector<std::string> keys() const;

  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void set(std::string_view key, StoredValue value);

  // Commits every write since the last flush.
  void flush();
  // How many flushes have committed writes to the file so far: a front end that must copy the
  // file elsewhere once it changed (a browser's persistent storage) compares it between frames.
  std::uint64_t commits() const { return commits_.load(); }
  // Where the file lives; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  // Where an unreadable file was moved at open, if it was.
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
  // The keys whose rows could not be read at open: each was moved, as it was, into the file's
  // table kv_set_aside and reported on standard error; every other value was kept.
  const std::vector<std::string>& setAside() const { return setAside_; }

 private:
  struct Database;
  SettingsStore(std::filesystem::path file, std::unique_ptr<Database> db);

  // flushMutex_ serialises use of db_; mutex_ guards the maps and is never held during disk
  // work, so reads from other threads do not wait on a flush. Lock order: flushMutex_, mutex_.
  std::mutex flushMutex_;
  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAside_;
  std::vector<std::string> setAside_;
  std::unique_ptr<Database> db_;
  std::atomic<std::uint64_t> commits_{0};
  // values_: what reads see, pending writes included. dirty_: writes not yet flushed.
  std::map<std::string, StoredValue, std::less<>> values_;
  std::map<std::string, StoredValue, std::less<>> dirty_;
};

// The process's store, installed by the program that hosts the game.
SettingsStore& settings();
void setSettings(std::unique_ptr<SettingsStore> store);

}  // namespace engine
