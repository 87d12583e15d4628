#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

namespace storefault {

// One change that SQLite asks of a file.
struct FileChange {
  enum class Kind { kWrite, kTruncate, kSync, kDelete };
  Kind kind = Kind::kWrite;
  std::string file;         // the path SQLite opened (empty for its nameless temporary files)
  std::int64_t offset = 0;  // kWrite: where; kTruncate: the new size
  std::string bytes;        // kWrite: what
};

// A layer under SQLite, installed as its default file system while alive, that passes every
// call on to the real one and shows each file change to `observer` first. An observer that
// answers false fails that change, and it never reaches the file, as if the machine had died.
// With `realSyncs` off, syncs are shown but not carried out, for tests that model durability
// themselves and need no disk flushes.
class FaultVfs {
 public:
  using Observer = std::function<bool(const FileChange&)>;
  explicit FaultVfs(Observer observer, bool realSyncs = true);
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Called by the layer's file methods.
  bool allow(const FileChange& change) const { return observer_(change); }
  bool realSyncs() const { return realSyncs_; }
  sqlite3_vfs* real() const { return real_; }

 private:
  Observer observer_;
  bool realSyncs_;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
};

}  // namespace storefault
