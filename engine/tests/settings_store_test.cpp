#include "engine/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test's temp dir.
struct TempDir : TemporaryFolder {
  // The qualified testing::TempDir() is gtest's function for the temporary directory, not this
  // struct.
  TempDir() : TemporaryFolder("settings_store_test.", testing::TempDir()) {}
};

// ---- Helpers ------------------------------------------------------------------------------

// Sends standard error (file descriptor 2) to a file while alive; text() gives what came.
class StderrCapture {
 public:
  // Works on the descriptor and not on the stream, so output that bypasses stdio is caught too.
  explicit StderrCapture(fs::path file) : file_(std::move(file)) {
    // Text buffered before the capture began belongs to the old target and must leave before
    // descriptor 2 changes.
    std::fflush(stderr);
    // Keeps the old target open under another number, which restore() needs to put it back.
    saved_ = ::dup(2);
    // O_TRUNC empties the file, so text from an earlier capture on the same path is not taken for
    // new output.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() { restore(); }
  // A copy would hold the same saved descriptor and close it a second time.
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Ends the capture before reading, since the restore flushes what stdio still buffers into the
  // file. Output after the first call goes to the real standard error again, and a second call
  // only reads the same file once more.
  std::string text() {
    restore();
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  // Runs both from text() and from the destructor. saved_ is -1 once the old target is back, which
  // makes the second run do nothing.
  void restore() {
    if (saved_ < 0)
      return;
    // Must come before descriptor 2 is switched back, or the buffered tail of the captured text
    // would go to the real standard error and be absent from the file.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

// A file that is missing or cannot be opened reads as an empty string, just like an empty file.
// Binary mode and the stream buffer iterators keep every byte, including blanks and NULs.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held; an empty `bytes` leaves a file of length zero.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Floats are compared by their bits because == calls a NaN unequal to itself and calls -0.0 equal
// to 0.0.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Runs SQL on a database file directly, as another program would.
void rawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // Copied into a string because the next line frees SQLite's own text, which the assertion at the
  // end still wants to print. That assertion waits until the database is closed, so a failing
  // statement does not leave the file open.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The first column of the first row of a query, as another program would read it.
std::int64_t rawCount(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // Stays -1 when the file does not open, the SQL does not compile or no row comes back. A count
  // is never negative, so such a failure cannot pass for an expected count.
  std::int64_t result = -1;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = sqlite3_column_int64(statement, 0);
    }
    // Does nothing on a null statement, so it also covers a failed prepare. It has to run before
    // the close, as sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Kills and reaps a forked child if the test leaves early.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  // pid_ is -1 once wait() has reaped the child, so a finished child is not signalled: the system
  // may by then have given its number to another process.
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      // A killed child stays behind as a zombie until it is reaped.
      wait();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Gives the raw status for the WIFEXITED family of macros. A signal can interrupt waitpid before
  // the child has ended, so EINTR means asking again.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }
  // Only sends the signal and keeps pid_; wait() must still follow to reap the child and learn how
  // it ended.
  void kill() const { ::kill(pid_, SIGKILL); }

 private:
  pid_t pid_;
};

// Reads on until `size` bytes have come, as a read from a pipe may return fewer than asked. Gives
// false on an error or at the end of the data, which on a pipe means that no writer is left. The
// buffer may then be partly filled.
bool readExactly(int fd, void* buffer, std::size_t size) {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The exit code and the signal number have a meaning only after the matching WIF test has said
// yes, so each is read behind its test.
std::string describeStatus(int status) {
  if (WIFEXITED(status))
    return "exited with code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// ---- Types and defaults -------------------------------------------------------------------

struct TypeCase {
  // Also the key the value is stored under, so no two cases may share a name.
  const char* name;
  StoredValue stored;
  // What each getter reads: the value itself, converted where nothing is lost, else the
  // type's default.
  bool asBool;
  std::int32_t asInt;
  float asFloat;
  const char* asString;
};

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A conversion counts only when it is exact. A float has 24 significant bits, so 16777217 (2^24 +
// 1) would round to 16777216 and getFloat gives 0 instead; the smallest int is a power of two and
// converts. Only 0 and 1 work as numbers for a bool, so 2 reads as false, the default. Text must
// be a number from end to end: "12abc" and " 7" both read as 0. A bool gives no text at all.
const TypeCase kTypeCases[] = {
    {"bool true", true, true, 1, 1.0f, ""},
    {"bool false", false, false, 0, 0.0f, ""},
    {"int zero", std::int32_t{0}, false, 0, 0.0f, "0"},
    {"int one", std::int32_t{1}, true, 1, 1.0f, "1"},
    {"int minus one", std::int32_t{-1}, false, -1, -1.0f, "-1"},
    {"int two", std::int32_t{2}, false, 2, 2.0f, "2"},
    {"int min", kIntMin, false, kIntMin, -2147483648.0f, "-2147483648"},
    {"int max, no float holds it", kIntMax, false, kIntMax, 0.0f, "2147483647"},
    {"int 2^24+1, no float holds it", std::int32_t{16777217}, false, 16777217, 0.0f, "16777217"},
    {"float 0.7", 0.7f, false, 0, 0.7f, "0.7"},
    {"float 1.0", 1.0f, true, 1, 1.0f, "1"},
    {"float minus zero", -0.0f, false, 0, -0.0f, "-0"},
    {"float beyond int", 3e9f, false, 0, 3e9f, "3e+09"},
    {"empty string", std::string(), false, 0, 0.0f, ""},
    {"string 1", std::string("1"), true, 1, 1.0f, "1"},
    {"string 0", std::string("0"), false, 0, 0.0f, "0"},
    {"string 42", std::string("42"), false, 42, 42.0f, "42"},
    {"string -500", std::string("-500"), false, -500, -500.0f, "-500"},
    {"string 0.5", std::string("0.5"), false, 0, 0.5f, "0.5"},
    {"string true", std::string("true"), true, 0, 0.0f, "true"},
    {"string false", std::string("false"), false, 0, 0.0f, "false"},
    {"string with a blank", std::string(" 7"), false, 0, 0.0f, " 7"},
    {"string beyond int", std::string("2147483648"), false, 0, 2147483648.0f, "2147483648"},
    {"string inf", std::string("inf"), false, 0, 0.0f, "inf"},
    {"string 12abc", std::string("12abc"), false, 0, 0.0f, "12abc"},
};

// Reads one key through each getter. The ASSERT leaves only this function, so the caller's loop
// goes on with the next case.
void expectReads(const SettingsStore& store, const std::string& key, const TypeCase& c) {
  SCOPED_TRACE(c.name);
  const std::optional<StoredValue> got = store.get(key);
  ASSERT_TRUE(got.has_value());
  // Comparing variants compares the type held as well as the value, so an int 1 does not pass for
  // a bool true.
  EXPECT_EQ(*got, c.stored) << "the stored type and value stay as written";
  EXPECT_EQ(store.getBool(key), c.asBool);
  EXPECT_EQ(store.getInt(key), c.asInt);
  // Tells -0.0 from 0.0, which the "float minus zero" case depends on.
  EXPECT_EQ(bits(store.getFloat(key)), bits(c.asFloat));
  EXPECT_EQ(store.getString(key), c.asString);
}

TEST(SettingsStoreTypes, EachTypeReadsBackAndOtherTypesConvertOnlyWhenExact) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    for (const TypeCase& c : kTypeCases)
      store->set(c.name, c.stored);
    // These reads see writes that are still pending. The same checks run again on a reopened
    // store, so a conversion must come out the same for values that came from the file.
    for (const TypeCase& c : kTypeCases)
      expectReads(*store, c.name, c);
    store->flush();
  }
  auto reopened = SettingsStore::open(file);
  for (const TypeCase& c : kTypeCases)
    expectReads(*reopened, c.name, c);
}

TEST(SettingsStoreTypes, AbsentKeyReadsAsDefaults) {
  auto store = SettingsStore::inMemory();
  EXPECT_FALSE(store->get("missing").has_value());
  EXPECT_FALSE(store->getBool("missing"));
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(bits(store->getFloat("missing")), bits(0.0f));
  EXPECT_EQ(store->getString("missing"), "");
  // Asking for a missing key must not create it.
  EXPECT_TRUE(store->keys().empty());
}

TEST(SettingsStoreTypes, TypedSettersStoreTheirType) {
  auto store = SettingsStore::inMemory();
  store->setBool("b", true);
  store->setInt("i", -7);
  store->setFloat("f", 2.5f);
  store->setString("s", "text");
  EXPECT_EQ(store->get("b"), StoredValue(true));
  EXPECT_EQ(store->get("i"), StoredValue(std::int32_t{-7}));
  EXPECT_EQ(store->get("f"), StoredValue(2.5f));
  EXPECT_EQ(store->get("s"), StoredValue(std::string("text")));
  // The keys come back in sorted order, not in the order b, i, f, s in which they were set.
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"b", "f", "i", "s"}));
}

TEST(SettingsStoreTypes, WritingAnotherTypeReplacesTheType) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    store->setInt("MainCoin", 500);
    // Puts the int into the file first, so the string that follows must replace a saved row with
    // its type, and not merely another pending write.
    store->flush();
    store->setString("MainCoin", "five hundred");
    EXPECT_EQ(store->getInt("MainCoin"), 0);
    EXPECT_EQ(store->getString("MainCoin"), "five hundred");
    store->flush();
  }
  auto reopened = SettingsStore::open(file);
  EXPECT_EQ(reopened->get("MainCoin"), StoredValue(std::string("five hundred")));
  EXPECT_EQ(reopened->getInt("MainCoin"), 0);
}

// ---- Pending writes and flush -------------------------------------------------------------

TEST(SettingsStoreFlush, PendingWritesAreVisibleAtOnceButReachTheFileOnlyAtFlush) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SettingsStore::open(file);
  store->setInt("MainCoin", 500);
  store->setBool("isMusicOn", true);
  EXPECT_EQ(store->getInt("MainCoin"), 500);
  EXPECT_TRUE(store->getBool("isMusicOn"));
  {
    auto other = SettingsStore::open(file);
    EXPECT_FALSE(other->movedAside().has_value());
    EXPECT_FALSE(other->get("MainCoin").has_value());
    EXPECT_FALSE(other->get("isMusicOn").has_value());
  }
  EXPECT_EQ(store->commits(), 0u);
  store->flush();
  EXPECT_EQ(store->commits(), 1u);
  {
    auto other = SettingsStore::open(file);
    EXPECT_EQ(other->getInt("MainCoin"), 500);
    EXPECT_TRUE(other->getBool("isMusicOn"));
  }
  store->setInt("MainCoin", 450);
  {
    auto other = SettingsStore::open(file);
    EXPECT_EQ(other->getInt("MainCoin"), 500);  // The flushed value, not the pending one.
  }
  store->flush();
  store->flush();  // Nothing pending: changes nothing.
  EXPECT_EQ(store->commits(), 2u);
  auto other = SettingsStore::open(file);
  EXPECT_EQ(other->getInt("MainCoin"), 450);
}

TEST(SettingsStoreFlush, ClosingWithoutFlushDropsPendingWrites) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    store->setInt("kept", 1);
    store->flush();
    // A pending change to a saved key and a pending new key fail differently when dropped: the
    // first falls back to 1, the second is absent.
    store->setInt("kept", 2);
    store->setInt("dropped", 3);
  }
  auto reopened = SettingsStore::open(file);
  EXPECT_EQ(reopened->getInt("kept"), 1);
  EXPECT_FALSE(reopened->get("dropped").has_value());
}

TEST(SettingsStoreFlush, RoundTripOfAllTypesAndAwkwardKeys) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // Values that a detour through decimal text or a double could change. Widening a signalling NaN
  // usually makes it a quiet one, for instance, and careless formatting loses the last bits of
  // 1/3. The test therefore asks for the same bits back.
  const float floats[] = {
      0.7f,
      0.1f,
      -0.0f,
      1.0f / 3.0f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(std::uint32_t{0x7fc12345}),  // quiet NaN with a payload
      std::bit_cast<float>(std::uint32_t{0xffc00001}),  // negative quiet NaN
      std::bit_cast<float>(std::uint32_t{0x7f800001}),  // signalling NaN
  };
  // Quotes, SQL text, printf directives and the empty string must all pass as plain keys. One that
  // were pasted into a statement or used as a format would break it or come back changed.
  const std::string keys[] = {
      "MainCoin",    "DP_PurchaseItem_%d_%d", "it's", "say \"hi\"", "100%",
      "%s%s%n",      "'; DROP TABLE kv; --",  "a\\b", "with space", "",
      "LevelPlay12",
  };
  // Longer than the 65536 bytes of SQLite's largest page, so the value has to be spread over
  // several pages.
  const std::string longString(200000, 'x');
  // The length is given because the text holds a NUL, where a plain C string would end: 6 + 1 + 5
  // = 12 bytes.
  const std::string withNul("before\0after", 12);
  {
    auto store = SettingsStore::open(file);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
      store->setFloat("float" + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      // Gives -3, 997, 1997 and so on, a different number for each key, so two keys taken for one
      // another would show.
      store->setInt(keys[i], static_cast<std::int32_t>(i) * 1000 - 3);
    }
    store->setBool("true", true);
    store->setBool("false", false);
    store->setInt("min", std::numeric_limits<std::int32_t>::min());
    store->setInt("max", std::numeric_limits<std::int32_t>::max());
    store->setString("empty", "");
    // Text that spells a number must come back as text and not as the integer it looks like.
    store->setString("zero text", "0");
    store->setString("long", longString);
    store->setString("nul", withNul);
    store->setString("nextAdmobTime", "1700000000000");
    store->flush();
  }
  auto store = SettingsStore::open(file);
  EXPECT_FALSE(store->movedAside().has_value());
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const std::optional<StoredValue> got = store->get("float" + std::to_string(i));
    // Asks for the float type itself, since getFloat would also accept an exact conversion from
    // another type.
    ASSERT_TRUE(got.has_value() && std::holds_alternative<float>(*got)) << i;
    EXPECT_EQ(bits(std::get<float>(*got)), bits(floats[i])) << i;
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store->get(keys[i]), StoredValue(static_cast<std::int32_t>(i) * 1000 - 3))
        << "key " << keys[i];
  }
  EXPECT_EQ(store->get("true"), StoredValue(true));
  EXPECT_EQ(store->get("false"), StoredValue(false));
  EXPECT_EQ(store->getInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->getInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->get("empty"), StoredValue(std::string()));
  EXPECT_EQ(store->get("zero text"), StoredValue(std::string("0")));
  EXPECT_EQ(store->getString("long"), longString);
  EXPECT_EQ(store->getString("nul"), withNul);
  EXPECT_EQ(store->getString("nextAdmobTime"), "1700000000000");
}

TEST(SettingsStoreFlush, ManyKeys) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  constexpr int kCount = 5000;
  // Goes through the four types in turn, so neighbouring keys differ in type. The test i % 8 makes
  // the bools alternate: key0 is true, key4 is false. The largest product, 4997 * 7919, is about
  // 39.6 million and fits an int.
  auto valueFor = [](int i) -> StoredValue {
    switch (i % 4) {
      case 0:
        return i % 8 == 0;
      case 1:
        return static_cast<std::int32_t>(i * 7919);
      case 2:
        return static_cast<float>(i) / 7.0f;
      default:
        return "value " + std::to_string(i);
    }
  };
  {
    auto store = SettingsStore::open(file);
    for (int i = 0; i < kCount; ++i)
      store->set("key" + std::to_string(i), valueFor(i));
    store->flush();
  }
  auto store = SettingsStore::open(file);
  // The loop below looks only for expected keys; the count is what would reveal extra ones.
  ASSERT_EQ(store->keys().size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(store->get("key" + std::to_string(i)), valueFor(i)) << i;
  }
}

TEST(SettingsStoreFlush, InMemoryStoreKeepsValuesAndWritesNoFile) {
  auto store = SettingsStore::inMemory();
  EXPECT_TRUE(store->file().empty());
  EXPECT_FALSE(store->movedAside().has_value());
  store->setInt("MainCoin", 500);
  store->flush();
  EXPECT_EQ(store->commits(), 0u) << "nothing reached a file";
  EXPECT_EQ(store->getInt("MainCoin"), 500);
  store->setInt("MainCoin", 600);
  EXPECT_EQ(store->getInt("MainCoin"), 600);
}

// A failing flush (here: the file may not grow, as on a full disk) says so on standard
// error, keeps its writes, and the next flush that can write them does. Runs in a child
// process because the file size limit is process-wide.
TEST(SettingsStoreFlush, FailedFlushReportsAndKeepsPendingWrites) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  const fs::path errors = dir / "stderr.txt";
  const std::string big(1 << 20, 'b');
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(report[0]);
    auto say = [&](const std::string& message) {
      ssize_t ignored = ::write(report[1], message.data(), message.size());
      (void)ignored;
      ::_exit(message.empty() ? 0 : 1);
    };
    try {
      const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
      ::close(fd);
      ::signal(SIGXFSZ, SIG_IGN);
      auto store = SettingsStore::open(file);
      store->setInt("before", 1);
      store->flush();

      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      const rlim_t unlimited = limit.rlim_cur;
      limit.rlim_cur = rlim_t{64} * 1024;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        say("setrlimit failed");
      store->setString("big", big);
      store->setInt("before", 2);
      store->flush();  // Cannot write a 1 MiB value under a 64 KiB limit.
      if (store->getString("big") != big)
        say("the pending string was lost by the failed flush");
      if (store->getInt("before") != 2)
        say("the pending int was lost by the failed flush");
      {
        auto other = SettingsStore::open(file);
        if (other->getInt("before") != 1)
          say("the failed flush changed the file");
        if (other->get("big").has_value())
          say("the failed flush wrote part of its writes");
      }
      limit.rlim_cur = unlimited;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        say("setrlimit back failed");
      store->flush();
      auto other = SettingsStore::open(file);
      if (other->getString("big") != big)
        say("the next flush did not write the kept string");
      if (other->getInt("before") != 2)
        say("the next flush did not write the kept int");
      say("");
    } catch (const std::exception& error) {
      say(std::string("exception: ") + error.what());
    }
  }
  ::close(report[1]);
  Child child(pid);
  std::string message;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(report[0], buffer, sizeof buffer)) > 0) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  const int status = child.wait();
  EXPECT_EQ(message, "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describeStatus(status);
  const std::string stderrText = readFile(errors);
  EXPECT_NE(stderrText.find("could not save 2 pending changes"), std::string::npos) << stderrText;
  EXPECT_NE(stderrText.find(file.string()), std::string::npos) << stderrText;
  EXPECT_NE(stderrText.find("kept"), std::string::npos) << stderrText;
}

// ---- Crash safety -------------------------------------------------------------------------

// One flush generation: every key carries the generation number, and a large string spreads
// the transaction over many pages so that a kill can land in the middle of writing it.
constexpr int kCrashKeys = 400;

// Each i gives a name of its own: 0 gives DP_PurchaseItem_1_5, 17 gives DP_PurchaseItem_2_6 and
// 399 gives DP_PurchaseItem_25_20.
std::string crashKey(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "DP_PurchaseItem_%d_%d", i / 16 + 1, i % 16 + 5);
  return name;
}

// Repeats the generation's name until the text reaches 40000 bytes, so a piece left from another
// generation would show in the comparison. For generation 7 the word has 13 bytes and 3077 copies
// make 40001.
std::string crashBlob(std::int32_t generation) {
  std::string blob;
  const std::string word = "generation " + std::to_string(generation) + ";";
  while (blob.size() < 40000)
    blob += word;
  return blob;
}

// Sets the same 403 keys each time, all within one flush of the caller, so the file should never
// show keys of two generations. checkGeneration() must be changed together with this.
void writeGeneration(SettingsStore& store, std::int32_t generation) {
  for (int i = 0; i < kCrashKeys; ++i)
    store.setInt(crashKey(i), generation);
  store.setFloat("SFXSound", static_cast<float>(generation) / 8.0f);
  store.setString("blob", crashBlob(generation));
  store.setInt("generation", generation);
}

// Empty when the store holds one whole generation, else what is wrong.
std::string checkGeneration(const SettingsStore& store) {
  // Generations count from 1, so 0 means that the key is absent and nothing was ever flushed. Any
  // other key would then be part of a flush that did not finish.
  const std::int32_t generation = store.getInt("generation");
  if (generation == 0) {
    return store.keys().empty() ? "" : "keys without a generation";
  }
  for (int i = 0; i < kCrashKeys; ++i) {
    if (store.getInt(crashKey(i)) != generation) {
      return crashKey(i) + " is " + std::to_string(store.getInt(crashKey(i))) + " in generation " +
             std::to_string(generation);
    }
  }
  // Dividing by 8 is exact in binary, and both sides compute it the same way, so the bits can be
  // compared.
  if (bits(store.getFloat("SFXSound")) != bits(static_cast<float>(generation) / 8.0f)) {
    return "SFXSound is not of generation " + std::to_string(generation);
  }
  if (store.getString("blob") != crashBlob(generation)) {
    return "blob is not of generation " + std::to_string(generation);
  }
  // The 3 are SFXSound, blob and generation.
  if (store.keys().size() != kCrashKeys + 3)
    return "unexpected key count";
  return "";
}

// The child opens the store, checks what it finds, and then flushes generation after
// generation forever, reporting each flushed generation number through the pipe.
[[noreturn]] void flushForever(const fs::path& file, int reportFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The child must never return into the test runner it was forked from, so every way out is an
  // _exit, exceptions included. The codes tell the causes apart for the parent: 10 a file moved
  // aside, 11 a mixed generation, 12 a failed report, 13 an exception. The death signal set above
  // ends this endless loop if the parent dies first.
  try {
    auto store = SettingsStore::open(file);
    if (store->movedAside().has_value())
      ::_exit(10);
    if (!checkGeneration(*store).empty())
      ::_exit(11);
    // Goes on from what the file holds, so the numbers keep rising from one child to the next.
    std::int32_t generation = store->getInt("generation");
    for (;;) {
      ++generation;
      writeGeneration(*store, generation);
      store->flush();
      // Reported only after flush() has returned, so the parent may demand that each number it
      // reads is in the file. Four bytes are few enough for a pipe to take them in one piece.
      if (::write(reportFd, &generation, sizeof generation) != sizeof generation)
        ::_exit(12);
    }
  } catch (...) {
    ::_exit(13);
  }
}

TEST(SettingsStoreCrash, KillDuringFlushLeavesTheLastFlushedStateWhole) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // How many flushes to wait for after the first before killing; 0 kills at once.
  const int waits[] = {0, 0, 1, 2, 3, 5, 8, 0, 13, 1, 21, 4, 0, 2, 34, 7};
  // The folder is shared by all rounds, so each child starts on the file that the last kill left
  // behind.
  std::int32_t previous = 0;
  for (const int wait : waits) {
    SCOPED_TRACE("waiting for " + std::to_string(wait) + " flushes");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(report[0]);
      flushForever(file, report[1]);
    }
    ::close(report[1]);
    Child child(pid);
    std::int32_t reported = 0;
    // This first report is awaited even when `wait` is 0, so at least one flush has finished
    // before the kill.
    bool ok = readExactly(report[0], &reported, sizeof reported);
    for (int i = 0; ok && i < wait; ++i)
      ok = readExactly(report[0], &reported, sizeof reported);
    // The child did not pause while its reports were read, so the signal may land anywhere in a
    // later flush.
    child.kill();
    const int status = child.wait();
    ::close(report[0]);
    ASSERT_TRUE(ok) << "the child stopped reporting: " << describeStatus(status);
    // An exit code here would mean that the child gave up by itself, for example with 11 after
    // finding a mixed generation.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << describeStatus(status);
    ASSERT_GT(reported, previous);

    auto store = SettingsStore::open(file);
    ASSERT_FALSE(store->movedAside().has_value());
    EXPECT_EQ(checkGeneration(*store), "");
    const std::int32_t found = store->getInt("generation");
    // The file may be ahead of the report but not behind it: after a report of 5 the child may
    // have saved 6 or more before the signal came.
    EXPECT_GE(found, reported) << "a flush that had returned was lost";
    // Takes what was found and not what was reported, because the next child counts on from the
    // file.
    previous = found;
  }
  std::error_code ignored;
  // Makes sure there are entries to look at, or the loop below would pass without checking
  // anything.
  EXPECT_TRUE(fs::directory_iterator(dir.path(), ignored) != fs::directory_iterator());
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos) << entry.path();
  }
}

// ---- Unreadable files ---------------------------------------------------------------------

// Opens `file`, expects it moved aside to "<file>.unreadable-<n>" with its bytes intact,
// a message naming both paths, and a usable empty store in its place.
void expectMovedAside(const fs::path& file, const TempDir& dir, int n = 1) {
  // Read before the open, which moves the file away from this path.
  const std::string original = readFile(file);
  const fs::path expectedAside = fs::path(file.string() + ".unreadable-" + std::to_string(n));
  std::string message;
  std::unique_ptr<SettingsStore> store;
  {
    StderrCapture capture(dir / "stderr.txt");
    store = SettingsStore::open(file);
    message = capture.text();
  }
  ASSERT_TRUE(store->movedAside().has_value());
  EXPECT_EQ(*store->movedAside(), expectedAside);
  EXPECT_EQ(readFile(expectedAside), original) << "the moved-aside file lost its bytes";
  // The closing quote matters: the new path begins with the old one, so without the quote a
  // message naming only the new path would pass.
  EXPECT_NE(message.find(file.string() + "\""), std::string::npos) << message;
  EXPECT_NE(message.find(expectedAside.string()), std::string::npos) << message;
  EXPECT_NE(message.find("not a readable settings store"), std::string::npos) << message;
  EXPECT_TRUE(store->keys().empty());

  // The replacement must work as an ordinary store: it takes a value, saves it, and is not moved
  // aside itself when opened again.
  store->setInt("MainCoin", 500);
  store->flush();
  // Closes the store, so that the next open starts from the file alone.
  store.reset();
  auto reopened = SettingsStore::open(file);
  EXPECT_FALSE(reopened->movedAside().has_value());
  EXPECT_EQ(reopened->getInt("MainCoin"), 500);
  // Using the new store must not have touched the file that was set aside.
  EXPECT_EQ(readFile(expectedAside), original);
}

TEST(SettingsStoreUnreadable, GarbageFileIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  std::string garbage = "this is not a database\n";
  // 131 is odd, so the bytes run through all 256 values. With the 23 bytes of text the file has
  // 5023 bytes, more than a page of 4096.
  for (int i = 0; i < 5000; ++i)
    garbage += static_cast<char>((i * 131 + 7) % 256);
  writeFile(file, garbage);
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, ShortGarbageFileIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // One byte, far short of SQLite's 100-byte header. Only a file of length zero may be taken for a
  // new store.
  writeFile(file, "x");
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, DatabaseOfAnotherSchemaIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // A sound SQLite database, but with no table of the store's. Opening without an SQLite error is
  // thus not enough for a file to be accepted.
  rawSql(file,
         "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
         "INSERT INTO users(name) VALUES('ada'), ('grace');");
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, KvTableOfAnotherShapeIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // The table has the right name but lacks the `type` column that the store's rows carry, so the
  // name alone must not be trusted.
  rawSql(file,
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES('a','b');");
  expectMovedAside(file, dir);
}

// A value written by another program straight into a row of the store's table.
struct BadRowCase {
  // Becomes the end of the gtest name, so it has to be unique and made of letters and digits.
  const char* name;
  const char* sql;  // damages the row of "CountLevel"
  // Words that the store's message must contain for this damage.
  const char* reason;
};

class SettingsStoreBadRow : public testing::TestWithParam<BadRowCase> {};

// One bad row costs only itself: the file stays in place, the other values stay readable, and the
// message names the key and the cause. This differs from a damaged file, which is moved aside
// whole.
TEST_P(SettingsStoreBadRow, IsSetAsideAloneAndReportedByKey) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    store->setInt("MainCoin", 9999);
    store->setBool("DP_PurchaseItem_1_5", true);
    store->setInt("CountLevel", 3);
    store->flush();
  }
  // Runs after the store has closed, so the row is changed in the file and the next open is the
  // first to meet it.
  rawSql(file, GetParam().sql);
  std::string message;
  {
    StderrCapture capture(dir / "stderr.txt");
    auto store = SettingsStore::open(file);
    message = capture.text();
    EXPECT_FALSE(store->movedAside().has_value());
    EXPECT_EQ(store->setAside(), (std::vector<std::string>{"CountLevel"}));
    EXPECT_EQ(store->getInt("MainCoin"), 9999);
    EXPECT_TRUE(store->getBool("DP_PurchaseItem_1_5"));
    EXPECT_FALSE(store->get("CountLevel").has_value());
  }
  EXPECT_NE(message.find("\"CountLevel\""), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  EXPECT_NE(message.find("kept every other value"), std::string::npos) << message;

  // The row waits in a table of its own; the store no longer trips over it.
  EXPECT_EQ(rawCount(file, "SELECT count(*) FROM kv_set_aside WHERE key = 'CountLevel'"), 1);
  // The first open moved the row out of the way, so this one must have nothing to report. It
  // writes to a file of its own.
  StderrCapture capture(dir / "stderr-again.txt");
  auto reopened = SettingsStore::open(file);
  EXPECT_EQ(capture.text(), "");
  EXPECT_TRUE(reopened->setAside().empty());
  EXPECT_EQ(reopened->getInt("MainCoin"), 9999);
  EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"DP_PurchaseItem_1_5", "MainCoin"}));
}

// The damaged row starts as the int 3. 2147483648 is one past the largest 32-bit int. The type
// numbers in the SQL select the check: 0 is a bool, which may only be 0 or 1, 2 is a float and 3
// is a string.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsStoreBadRow,
    testing::Values(
        BadRowCase{"IntOutOfRange", "UPDATE kv SET value = 2147483648 WHERE key = 'CountLevel'",
                   "a bad 32-bit integer"},
        BadRowCase{"TextInAnIntRow", "UPDATE kv SET value = 'three' WHERE key = 'CountLevel'",
                   "a bad 32-bit integer"},
        BadRowCase{"BoolOfTwo", "UPDATE kv SET type = 0, value = 2 WHERE key = 'CountLevel'",
                   "a bad boolean"},
        BadRowCase{"FloatBitsOutOfRange",
                   "UPDATE kv SET type = 2, value = -1 WHERE key = 'CountLevel'", "a bad float"},
        BadRowCase{"StringThatIsABlob",
                   "UPDATE kv SET type = 3, value = x'00ff' WHERE key = 'CountLevel'",
                   "a string value that is not text"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsStoreUnreadable, TruncatedStoreIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    // Enough rows to take the file past 64 KiB, so that cutting it in half removes whole pages.
    for (int i = 0; i < 3000; ++i) {
      store->setString("key" + std::to_string(i),
                       "a value long enough to fill pages " + std::to_string(i));
    }
    store->flush();
  }  // Closing checkpoints everything into the main file.
  // With a WAL still there, the cut might miss data that SQLite could bring back from it.
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  const std::uintmax_t size = fs::file_size(file);
  ASSERT_GT(size, 64u * 1024u);
  // The header at the front survives, so the damage shows only when the store looks past the first
  // bytes.
  fs::resize_file(file, size / 2);
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, DamagedPagesAreMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    for (int i = 0; i < 3000; ++i)
      store->setInt("key" + std::to_string(i), i);
    store->flush();
  }
  std::string bytes = readFile(file);
  ASSERT_GT(bytes.size(), 8u * 4096u);
  // Pages 2 to 4, headers and cells: the table's root and first pages.
  for (std::size_t i = 4096; i < std::size_t{4} * 4096; ++i)
    bytes[i] = static_cast<char>((i * 37) % 251);
  writeFile(file, bytes);
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, MovingAsideChoosesAFreeName) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  const fs::path first = dir / "settings.db.unreadable-1";
  writeFile(first, "an earlier unreadable file");
  // Only a sidecar bears the number 2, yet that number counts as taken: a file moved there would
  // be paired with a WAL that is not its own. With 1 in use as well, the next free number is 3.
  writeFile(dir / "settings.db.unreadable-2-wal", "a sidecar of another one");
  writeFile(file, "garbage, second time");
  expectMovedAside(file, dir, 3);
  EXPECT_EQ(readFile(first), "an earlier unreadable file");
}

TEST(SettingsStoreUnreadable, ShortFileWithTheSqliteHeaderIsMovedAside) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // The length keeps the NUL that ends SQLite's 16-byte signature. The file passes for a database
  // by its first 16 bytes, but the other 200 bytes hold no valid header.
  writeFile(file, std::string("SQLite format 3\0", 16) + std::string(200, '\0'));
  expectMovedAside(file, dir);
}

TEST(SettingsStoreUnreadable, AWalBesideAnUnreadableFileGoesAsideWithIt) {
  struct Case {
    const char* name;
    std::string file;
    std::string wal;
  };
  // An empty file alone becomes a new store, but a WAL beside it means that there was a database,
  // so it is treated as unreadable.
  const Case cases[] = {
      {"empty file beside a WAL", "", "frames of some other database"},
      {"garbage with a stale WAL", "garbage", "a WAL that belongs to the garbage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir / "settings.db";
    writeFile(file, c.file);
    writeFile(dir / "settings.db-wal", c.wal);
    expectMovedAside(file, dir);
    // SQLite finds a WAL by the name of its database. Left behind, this one would sit beside the
    // new settings.db.
    EXPECT_EQ(readFile(dir / "settings.db.unreadable-1-wal"), c.wal);
  }
}

TEST(SettingsStoreOpen, EmptyFileBecomesAStore) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // SQLite takes a file of length zero for a new database, so there is nothing to move aside.
  writeFile(file, "");
  {
    auto store = SettingsStore::open(file);
    EXPECT_FALSE(store->movedAside().has_value());
    store->setBool("isFirstTime", true);
    store->flush();
  }
  auto store = SettingsStore::open(file);
  EXPECT_TRUE(store->getBool("isFirstTime"));
}

TEST(SettingsStoreOpen, MissingFoldersAreMade) {
  const TempDir dir;
  // Neither "a" nor "b" exists yet, so the open has to make both.
  const fs::path file = dir.path() / "a" / "b" / "settings.db";
  auto store = SettingsStore::open(file);
  EXPECT_EQ(store->file(), file);
  store->setInt("x", 1);
  store->flush();
  EXPECT_TRUE(fs::exists(file));
}

TEST(SettingsStoreOpen, UnusableFolderThrows) {
  const TempDir dir;
  writeFile(dir / "not-a-folder", "a file where the folder should be");
  // A regular file stands where the folder should be, so the folder can neither be used nor made.
  // open() throws here, while openOrInMemory() is the way to get a store regardless.
  EXPECT_THROW(SettingsStore::open(dir.path() / "not-a-folder" / "settings.db"),
               std::runtime_error);
  EXPECT_THROW(SettingsStore::open(dir.path()), std::runtime_error);  // A folder, not a file.
}

// ---- Files the game cannot use ---------------------------------------------------------------

// Everything in a folder as the file system shows it, to tell that nothing was touched.
std::string folderSnapshot(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // lstat describes a symbolic link itself; stat would follow it and fail on a link to nothing.
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    // The modification time is taken to the nanosecond, so rewriting a file with the same bytes is
    // noticed too.
    std::string line = entry.path().filename().string() + " mode " + std::to_string(info.st_mode) +
                       " size " + std::to_string(info.st_size) + " mtime " +
                       std::to_string(info.st_mtim.tv_sec) + "." +
                       std::to_string(info.st_mtim.tv_nsec);
    // Only regular files are read, since opening a named pipe would wait for a writer. A file
    // without the owner's read bit is described by its metadata alone.
    if (S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR) != 0)
      line += " bytes " + readFile(entry.path());
    entries.push_back(std::move(line));
  }
  // The file system lists entries in no fixed order, so they are sorted to make two snapshots
  // comparable.
  std::sort(entries.begin(), entries.end());
  std::string text;
  for (const std::string& line : entries)
    text += line + "\n";
  return text;
}

void writeStore(const fs::path& file) {
  // The store closes on return, so the file is finished before a caller changes its mode.
  auto store = SettingsStore::open(file);
  store->setInt("MainCoin", 9999);
  store->flush();
}

struct UnusableCase {
  // Used as the gtest name, so letters and digits only.
  const char* name;
  // Lays out `folder/settings.db` the way the game must not use it.
  void (*prepare)(const fs::path& folder);
};

const UnusableCase kUnusableCases[] = {
    {"NamedPipe", [](const fs::path& folder) { ::mkfifo((folder / "settings.db").c_str(), 0600); }},
    {"Folder", [](const fs::path& folder) { fs::create_directory(folder / "settings.db"); }},
    {"LinkToNothing",
     [](const fs::path& folder) {
       // gone.db is never made, so the link leads nowhere. Creating a store through it would add a
       // file to the folder.
       fs::create_symlink(folder / "gone.db", folder / "settings.db");
     }},
    {"UnreadableFile",
     [](const fs::path& folder) {
       writeStore(folder / "settings.db");
       // The modes change only after the store is written, because the same user has to write it
       // first.
       fs::permissions(folder / "settings.db", fs::perms::none);
     }},
    {"ReadOnlyFile",
     [](const fs::path& folder) {
       writeStore(folder / "settings.db");
       fs::permissions(folder / "settings.db", fs::perms::owner_read);
     }},
    {"ReadOnlyFolder",
     [](const fs::path& folder) {
       // Read and execute allow the folder to be listed and entered, but nothing in it can be
       // created, renamed or removed.
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
     }},
    {"StoreInReadOnlyFolder",
     [](const fs::path& folder) {
       writeStore(folder / "settings.db");
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
     }},
    {"UnreadableStoreInReadOnlyFolder",
     [](const fs::path& folder) {
       // Garbage would normally be moved aside, but this folder does not allow the rename, so the
       // file has to stay where it is.
       writeFile(folder / "settings.db", std::string(4096, 'x'));
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
     }},
};

// What is wrong with opening the case's store, or "" when the game got a working store in
// memory, one clear message, and an untouched file. Runs as a user that file modes bind.
std::string openUnusable(const UnusableCase& c) {
  // Root is not bound by file modes, so the permission cases would not bite. The group goes first,
  // as the process may no longer change it once it has given up root.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
    return "could not leave root";
  // Made after the change of user, so that the new user owns the folder and may change its modes.
  const TemporaryFolder scratch("unusable-store.");
  const fs::path folder = scratch / "game";
  fs::create_directory(folder);
  c.prepare(folder);
  const std::string before = folderSnapshot(folder);
  std::unique_ptr<SettingsStore> store;
  std::string message;
  {
    // The capture file lies outside the "game" folder, or it would itself change the snapshot.
    StderrCapture capture(scratch / "stderr.txt");
    store = SettingsStore::openOrInMemory(folder / "settings.db");
    message = capture.text();
  }
  std::string problems;
  if (!store->file().empty())
    problems += "the store is not in memory; ";
  store->setInt("MainCoin", 500);
  store->flush();
  if (store->getInt("MainCoin") != 500)
    problems += "the store in memory does not keep values; ";
  // Taken after the write and the flush above, so it also shows that the store in memory leaves
  // the folder alone.
  if (folderSnapshot(folder) != before)
    problems += "the folder changed:\n" + before + "became\n" + folderSnapshot(folder);
  const std::string said = "progress will not be kept";
  const auto first = message.find(said);
  // The second search starts one character after the first hit, so any repeat of the phrase counts
  // as a second message.
  if (first == std::string::npos || message.find(said, first + 1) != std::string::npos ||
      message.find((folder / "settings.db").string()) == std::string::npos) {
    problems += "not one clear message naming the file: " + message;
  }
  // Gives the write permission back; without it the scratch folder could not be emptied and
  // removed.
  fs::permissions(folder, fs::perms::owner_all);
  return problems;
}

class SettingsStoreUnusable : public testing::TestWithParam<UnusableCase> {};

// The block's exit code decides the result. The problems are printed to standard error because
// gtest shows the child's output there when the code is not the expected one.
TEST_P(SettingsStoreUnusable, GameGetsAStoreInMemoryAndTheFileIsLeftAlone) {
  // In a child of its own, which may give up root so that file modes bind it as a player.
  EXPECT_EXIT(
      {
        const std::string problems = openUnusable(GetParam());
        std::fputs(problems.c_str(), stderr);
        std::_Exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreUnusable, testing::ValuesIn(kUnusableCases),
                         [](const auto& unusable) { return std::string(unusable.param.name); });

// ---- Threads ------------------------------------------------------------------------------

TEST(SettingsStoreThreads, ConcurrentWritesReadsAndFlushes) {
  const TempDir dir;
  const fs::path file = dir / "settings.db";
  auto store = SettingsStore::open(file);
  // Six writers of 400 keys each run against one thread that flushes without a pause, so writes
  // keep arriving while a flush is under way.
  constexpr int kThreads = 6;
  constexpr int kWrites = 400;
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::thread flusher([&] {
    while (!done.load())
      store->flush();
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        // Thread t owns the numbers from t * 400 on, so thread 2 has 800 to 1199. No two threads
        // share a key, and each must read back exactly what it has just written.
        const std::string key = "LevelPlay" + std::to_string(t * kWrites + i);
        store->setInt(key, i);
        // One key written over and over. A flush that dropped a newer value as if it had been
        // saved would leave an old number here.
        store->setInt("counter" + std::to_string(t), i);
        if (store->getInt(key) != i)
          ++mismatches;
        if (store->getInt("counter" + std::to_string(t)) != i)
          ++mismatches;
      }
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  // Set only after the writers have finished, so the flusher overlaps with all of their work.
  done = true;
  flusher.join();
  // Saves what came in after the flusher's last pass.
  store->flush();
  EXPECT_EQ(mismatches.load(), 0);
  store.reset();
  auto reopened = SettingsStore::open(file);
  for (int t = 0; t < kThreads; ++t) {
    // The last write of each thread is 399, and it has to be the one in the file.
    EXPECT_EQ(reopened->getInt("counter" + std::to_string(t)), kWrites - 1);
    for (int i = 0; i < kWrites; ++i) {
      ASSERT_EQ(reopened->getInt("LevelPlay" + std::to_string(t * kWrites + i)), i);
    }
  }
}

// ---- The process's store ------------------------------------------------------------------

TEST(SettingsStoreGlobal, LazyInMemoryStoreUntilOneIsInstalled) {
  // Drops any store installed earlier in this process, so the test starts without one.
  setSettings(nullptr);
  SettingsStore& lazy = settings();
  EXPECT_TRUE(lazy.file().empty());
  // The store is made once and then kept; a new one for each call would lose the value set below.
  EXPECT_EQ(&settings(), &lazy);
  lazy.setInt("MainCoin", 7);
  EXPECT_EQ(settings().getInt("MainCoin"), 7);

  const TempDir dir;
  const fs::path file = dir / "settings.db";
  // Ownership passes to the process-wide slot. The value 7 does not carry over, and the reference
  // `lazy` is not used after this point.
  setSettings(SettingsStore::open(file));
  EXPECT_EQ(settings().file(), file);
  EXPECT_FALSE(settings().get("MainCoin").has_value());
  settings().setInt("MainCoin", 500);
  settings().flush();

  // Takes the store on the file out again. The next settings() call starts a fresh store in
  // memory, with neither 7 nor 500 in it.
  setSettings(nullptr);
  EXPECT_TRUE(settings().file().empty());
  EXPECT_FALSE(settings().get("MainCoin").has_value());
  setSettings(nullptr);
  // Reads the file through a store of its own, to show that the flush through settings() reached
  // it.
  EXPECT_EQ(SettingsStore::open(file)->getInt("MainCoin"), 500);
}

}  // namespace
}  // namespace engine
