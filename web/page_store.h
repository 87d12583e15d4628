#pragma once

#include <cstdint>
#include <filesystem>

namespace web {

// The settings store's file lives on an IndexedDB-backed folder that the page loaded before the
// game started. Whatever the game flushes is copied back to IndexedDB: one copy at a time, and
// flushes made while a copy runs are taken by a single copy after it, since the browser refuses
// copies that overlap.
class PageStore {
 public:
  static constexpr const char* kFolder = "/store";

  // Where the store file goes, or nothing when the browser gave the page no storage (the game
  // then plays on a store in memory and the page says that progress will not be kept).
  static std::filesystem::path file();
  // Tells the page that progress will not be kept; `why` goes to the console.
  static void reportInMemory(const char* why);

  // Copies the folder back when the game flushed since the last call.
  void afterFlushes();

 private:
  std::uint64_t copiedCommits_ = 0;
};

}  // namespace web
