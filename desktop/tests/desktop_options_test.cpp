/*
 * Checks how command-line words become options, how unusable ones are refused, and how an existing
 * store is moved out of the way. The parsing tests pass plain word lists, while the store test
 * works on real files in a temporary folder.
 */
#include "desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/temporary_folder.h"
#include "options.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

TEST(DesktopOptionsTest, ReadsTheWindowsOwnOptions) {
  const DesktopOptions options =
      parseDesktopOptions({"--fresh", "--overlay", "--script", "a.play", "--speed", "max",
                           "--exit-at-end", "--store", "s.db", "--device", "540x960"});
  EXPECT_TRUE(options.fresh);
  EXPECT_TRUE(options.overlay);
  EXPECT_TRUE(options.exitAtEnd);
  EXPECT_FALSE(options.player());
  // "max" is held as no number at all, unlike a missing --speed, which gives 1.0.
  EXPECT_EQ(options.speed, std::nullopt);
  EXPECT_EQ(options.store(), fs::path("s.db"));
  EXPECT_EQ(options.device, (engine::Size{540, 960}));
  EXPECT_EQ(parseDesktopOptions({"--speed", "2.5"}).speed, 2.5);
  EXPECT_EQ(parseDesktopOptions({}).speed, 1.0);
  EXPECT_EQ(parseDesktopOptions({"--record", "s.play"}).record, fs::path("s.play"));
}

// Covers a zero and a non-numeric speed, unknown options, a missing value and two options that
// exclude each other. The message has to contain the text in `named`.
TEST(DesktopOptionsTest, RefusesWhatCannotBeFollowedNamingIt) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  for (const Case& c :
       {Case{{"--speed", "0"}, "--speed"}, Case{{"--speed", "fast"}, "--speed"},
        Case{{"--zoom", "9"}, "--zoom"}, Case{{"--record"}, "--record wants a value"},
        Case{{"--record", "r.play", "--script", "s.play"}, "--record"},
        Case{{"--windowed"}, "--windowed"}}) {
    try {
      parseDesktopOptions(c.args);
      // Reached only when parsing returned normally, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.named << ": no error";
    } catch (const playtest::UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
}

// A file that cannot be opened reads as empty text, so the comparisons below also fail when a file
// is missing.
std::string read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The old store and SQLite's files beside it move together to a free name; nothing is deleted.
TEST(DesktopOptionsTest, SettingTheStoreAsideKeepsEveryEarlierStore) {
  engine::TemporaryFolder folder("aside-");
  const fs::path store = folder.path() / "store.db";
  EXPECT_EQ(setStoreAside(store), std::nullopt);
  for (const char* generation : {"first", "second"}) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // move.
    std::ofstream(store) << generation;
    std::ofstream(fs::path(store.string() + "-wal")) << generation;
    ASSERT_TRUE(setStoreAside(store));
    EXPECT_FALSE(fs::exists(store));
    EXPECT_FALSE(fs::exists(store.string() + "-wal"));
  }
  // The second round finds .1 taken and uses .2. The -wal suffix stays last, because SQLite looks
  // for that file under the database's name plus -wal.
  EXPECT_EQ(read(store.string() + ".1.aside"), "first");
  EXPECT_EQ(read(store.string() + ".1.aside-wal"), "first");
  EXPECT_EQ(read(store.string() + ".2.aside"), "second");
  EXPECT_EQ(read(store.string() + ".2.aside-wal"), "second");
}

}  // namespace
}  // namespace desktop
