/*
 * Decides where the settings store's file goes and copies its folder to IndexedDB after new
 * commits, through small JavaScript functions; the copy's progress is kept in Module.storeSync.
 */
#include "page_store.h"

#include <emscripten.h>

#include "engine/settings_store.h"

namespace {

// shell.html mounted the folder and loaded it from IndexedDB before main; it leaves
// Module.storeError set when it could not.
EM_JS(int, page_store_usable, (), { return Module.storeError ? 0 : 1; });

// A call during a running copy only sets again, and the callback then starts one more: three calls
// in a row make two copies.
EM_JS(void, page_store_sync, (), {
  const sync = Module.storeSync;
  if (sync.running) {
    sync.again = true;
    return;
  }
  const run = function() {
    sync.running = true;
    // false copies from memory to IndexedDB; true would load the other way.
    FS.syncfs(
        false, function(error) {
          sync.running = false;
          if (error) {
            console.error("store: could not copy the store to IndexedDB: " + error);
          } else {
            sync.copies += 1;
          }
          if (sync.again) {
            sync.again = false;
            run();
          }
        });
  };
  run();
});

EM_JS(void, page_store_notice, (const char* why), {
  console.error(UTF8ToString(why));
  Module.showNotice("This browser keeps no storage for the page: progress will not be kept.");
});

}  // namespace

namespace web {

std::filesystem::path PageStore::file() {
  if (page_store_usable() == 0) {
    return {};
  }
  return std::filesystem::path(kFolder) / "store.db";
}

void PageStore::reportInMemory(const char* why) {
  page_store_notice(why);
}

void PageStore::afterFlushes() {
  const std::uint64_t commits = engine::settings().commits();
  if (commits == copiedCommits_) {
    return;
  }
  // Noted when the copy is requested, not when it ends, so calls without new commits return early.
  copiedCommits_ = commits;
  page_store_sync();
}

}  // namespace web
