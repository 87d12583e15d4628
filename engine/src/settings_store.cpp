#include "engine/settings_store.h"

#include "store_file.h"

#include <sqlite3.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;
using store_file::headerProblem;
using store_file::moveAside;
using store_file::pathExists;
using store_file::quoted;
using store_file::requireRegularFile;
using store_file::syncDirectory;

// The file format. The table keeps each value's type beside it. `value` has no declared type
// on purpose: a column with no type has BLOB affinity, so SQLite never converts what is bound
// (a declared "ANY" or "NUMERIC" column would turn the string "0" into the integer 0).
// Floats are kept as their 32-bit pattern in an INTEGER, so they read back bit-exact, NaN
// payloads and -0.0 included (SQLite stores a NaN REAL as NULL).
constexpr std::int32_t kApplicationId = 0x47535331;  // "GSS1": marks the file as ours.
constexpr int kSchemaVersion = 1;                    // PRAGMA user_version.
constexpr const char* kCreateTable =
    "CREATE TABLE kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 3), "
    "value NOT NULL) WITHOUT ROWID";
// Rows that could not be read, kept with why; created only when a first one is found.
constexpr const char* kCreateSetAside =
    "CREATE TABLE IF NOT EXISTS kv_set_aside(key NOT NULL, type, value, reason TEXT NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr int kBusyTimeoutMs = 5000;

enum TypeCode : int { kBool = 0, kInt = 1, kFloat = 2, kString = 3 };

// ---- RAII for SQLite handles -------------------------------------------------------------

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a prepared statement when one use of it ends, however it ends, so that it holds no
// read transaction and no bound pointers between uses.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// ---- Errors ------------------------------------------------------------------------------

// A failed SQLite call, with its (extended) result code.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  // True when the failure says the file's content is not a database we can read, rather
  // than something about the environment (permissions, locks, I/O, memory).
  bool meansUnreadable() const {
    switch (code_ & 0xff) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_FORMAT:
        return true;
      default:
        return false;
    }
  }

 private:
  int code_;
};

// The file is a database, but not one of our stores.
class NotAStore : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // For I/O failures the system's word says more ("No space left on device").
  const int primary = rc & 0xff;
  const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (systemError != 0 &&
      (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) {
    message += " (";
    message += std::strerror(systemError);
    message += ")";
  }
  message += " [SQLite code " + std::to_string(rc) + "]";
  throw SqliteError(rc, message);
}

// ---- Small SQLite helpers; every SQL text here is a constant -----------------------------

Statement prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK)
    fail(db, rc, "preparing \"" + std::string(sql) + "\"");
  return statement;
}

// Steps a statement that returns no rows (or whose rows do not matter) to its end.
void run(sqlite3* db, sqlite3_stmt* statement, std::string_view what) {
  StatementUse use(statement);
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW)
    rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    fail(db, rc, what);
}

void exec(sqlite3* db, std::string_view sql) {
  Statement statement = prepare(db, sql);
  run(db, statement.get(), sql);
}

// The first column of the first row as text ("" when there is no row).
std::string queryText(sqlite3* db, std::string_view sql) {
  Statement statement = prepare(db, sql);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE)
    return {};
  if (rc != SQLITE_ROW)
    fail(db, rc, sql);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  const int size = sqlite3_column_bytes(statement.get(), 0);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::int64_t queryInt(sqlite3* db, std::string_view sql) {
  Statement statement = prepare(db, sql);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE)
    return 0;
  if (rc != SQLITE_ROW)
    fail(db, rc, sql);
  return sqlite3_column_int64(statement.get(), 0);
}

Connection openConnection(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  // An absolute path never starts with "file:", so it is never taken for a URI.
  const std::string name = fs::absolute(file).string();
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);  // Closed even when the open failed.
  if (rc != SQLITE_OK)
    fail(db.get(), rc, "opening the database");
  // SQLite falls back to read-only when it may not write the file; every flush would fail.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    throw SqliteError(SQLITE_READONLY, "opening the database: the file is read-only");
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // The file may come from anywhere: run nothing its schema asks for, and let no statement
  // write to the schema itself.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  return db;
}

// WAL with synchronous=FULL: a commit returns only after the WAL is synced, so a flushed
// value survives power loss, and a crash mid-commit leaves the previous commit in force.
void configure(sqlite3* db) {
  const std::string mode = queryText(db, "PRAGMA journal_mode=WAL");
  if (mode != "wal") {
    throw SqliteError(SQLITE_ERROR,
                      "the database refuses WAL mode (journal mode is \"" + mode + "\")");
  }
  exec(db, "PRAGMA synchronous=FULL");
  exec(db, "PRAGMA fullfsync=ON");             // Only acts on macOS, where fsync is not enough.
  exec(db, "PRAGMA checkpoint_fullfsync=ON");  // Likewise.
  exec(db, "PRAGMA wal_autocheckpoint=64");    // The store is small: keep its WAL small too.
  exec(db, "PRAGMA journal_size_limit=524288");
}

void createSchema(sqlite3* db) {
  exec(db, "BEGIN IMMEDIATE");
  try {
    exec(db, kCreateTable);
    exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId));
    exec(db, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
    exec(db, "COMMIT");
  } catch (...) {
    if (sqlite3_get_autocommit(db) == 0)
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// ---- Reading the file --------------------------------------------------------------------

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

StoredValue decodeValue(sqlite3_stmt* row, const std::string& key) {
  const std::int64_t type = sqlite3_column_int64(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  const std::int64_t number = sqlite3_column_int64(row, 2);
  auto bad = [&](const char* what) -> NotAStore {
    return NotAStore("key \"" + key + "\" holds " + what);
  };
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
    throw bad("a type that is not a number");
  switch (type) {
    case kBool:
      if (storage != SQLITE_INTEGER || (number != 0 && number != 1))
        throw bad("a bad boolean");
      return number == 1;
    case kInt:
      if (storage != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        throw bad("a bad 32-bit integer");
      }
      return static_cast<std::int32_t>(number);
    case kFloat:
      if (storage != SQLITE_INTEGER || number < 0 ||
          number > std::numeric_limits<std::uint32_t>::max()) {
        throw bad("a bad float");
      }
      return std::bit_cast<float>(static_cast<std::uint32_t>(number));
    case kString: {
      if (storage != SQLITE_TEXT)
        throw bad("a string value that is not text");
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      const int size = sqlite3_column_bytes(row, 2);
      return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    default:
      throw bad(("an unknown type code " + std::to_string(type)).c_str());
  }
}

// A row that cannot be read as a value: it is set aside on its own, so one bad key does not
// cost the player every other value.
struct BadRow {
  std::string key;  // as shown in reports
  struct ValueFree {
    void operator()(sqlite3_value* value) const noexcept { sqlite3_value_free(value); }
  };
  using StoredKey = std::unique_ptr<sqlite3_value, ValueFree>;
  StoredKey storedKey;  // the key column exactly as stored
  std::string reason;
};

struct LoadedRows {
  ValueMap values;
  std::vector<BadRow> bad;
};

LoadedRows loadRows(sqlite3* db) {
  LoadedRows loaded;
  Statement statement = prepare(db, "SELECT key, type, value FROM kv");
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    const int size = sqlite3_column_bytes(statement.get(), 0);
    std::string key(text != nullptr ? text : "", static_cast<std::size_t>(size));
    try {
      if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT)
        throw NotAStore("a key that is not text");
      StoredValue value = decodeValue(statement.get(), key);
      loaded.values.emplace(std::move(key), std::move(value));
    } catch (const NotAStore& error) {
      BadRow row{std::move(key),
                 BadRow::StoredKey(sqlite3_value_dup(sqlite3_column_value(statement.get(), 0))),
                 error.what()};
      if (!row.storedKey)
        fail(db, SQLITE_NOMEM, "keeping an unreadable key");
      loaded.bad.push_back(std::move(row));
    }
  }
  if (rc != SQLITE_DONE)
    fail(db, rc, "reading the stored values");
  return loaded;
}

// Moves the unreadable rows, bytes as they are, into a table of their own in one transaction,
// so that they are reported once and stay there for whoever wants to look at them.
void setRowsAside(sqlite3* db, const std::vector<BadRow>& rows) {
  if (rows.empty())
    return;
  exec(db, "BEGIN IMMEDIATE");
  try {
    exec(db, kCreateSetAside);
    Statement copy = prepare(db,
                             "INSERT INTO kv_set_aside(key, type, value, reason) "
                             "SELECT key, type, value, ?2 FROM kv WHERE key = ?1");
    Statement remove = prepare(db, "DELETE FROM kv WHERE key = ?1");
    for (const BadRow& row : rows) {
      for (sqlite3_stmt* statement : {copy.get(), remove.get()}) {
        StatementUse use(statement);
        int rc = sqlite3_bind_value(statement, 1, row.storedKey.get());
        if (rc == SQLITE_OK && statement == copy.get()) {
          rc = sqlite3_bind_text(statement, 2, row.reason.data(),
                                 static_cast<int>(row.reason.size()), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK)
          fail(db, rc, "binding \"" + row.key + "\"");
        rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE)
          fail(db, rc, "setting \"" + row.key + "\" aside");
      }
    }
    exec(db, "COMMIT");
  } catch (...) {
    if (sqlite3_get_autocommit(db) == 0)
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Checks that the open database is one of our stores (or a still-empty database, which it
// then makes one), and loads it, setting aside the rows it cannot read. Throws SqliteError or
// NotAStore.
LoadedRows checkAndLoad(sqlite3* db) {
  // Any read of a file that is no database fails here with SQLITE_NOTADB.
  const std::string check = queryText(db, "PRAGMA quick_check");
  if (check != "ok")
    throw NotAStore("the database is damaged: " + check);

  std::vector<std::string> tables;
  {
    Statement statement = prepare(
        db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name");
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      tables.emplace_back(name != nullptr ? name : "");
    }
    if (rc != SQLITE_DONE)
      fail(db, rc, "listing the tables");
  }
  const std::int64_t applicationId = queryInt(db, "PRAGMA application_id");

  if (tables.empty()) {
    // A new, empty database (a zero-byte file, or one whose creation was cut short).
    if (applicationId != 0 && applicationId != kApplicationId) {
      throw NotAStore("an empty database of another program (application id " +
                      std::to_string(applicationId) + ")");
    }
    configure(db);
    createSchema(db);
    return {};
  }
  if (tables != std::vector<std::string>{"kv"} &&
      tables != std::vector<std::string>{"kv", "kv_set_aside"}) {
    std::string names;
    for (const std::string& name : tables)
      names += (names.empty() ? "" : ", ") + name;
    throw NotAStore("a database with other tables (" + names + ")");
  }
  if (applicationId != kApplicationId) {
    throw NotAStore("a database of another program (application id " +
                    std::to_string(applicationId) + ")");
  }
  const std::int64_t version = queryInt(db, "PRAGMA user_version");
  if (version != kSchemaVersion) {
    throw NotAStore("a store of format version " + std::to_string(version) +
                    ", this program reads version " + std::to_string(kSchemaVersion));
  }
  {
    struct Column {
      const char* name;
      const char* type;
      bool primaryKey;
    };
    const Column expected[] = {
        {"key", "TEXT", true}, {"type", "INTEGER", false}, {"value", "", false}};
    Statement statement =
        prepare(db, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid");
    std::size_t index = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
      const bool primaryKey = sqlite3_column_int(statement.get(), 2) != 0;
      if (index >= std::size(expected) || name == nullptr || type == nullptr ||
          std::strcmp(name, expected[index].name) != 0 ||
          std::strcmp(type, expected[index].type) != 0 ||
          primaryKey != expected[index].primaryKey) {
        throw NotAStore("a kv table of another shape");
      }
      ++index;
    }
    if (rc != SQLITE_DONE)
      fail(db, rc, "reading the table's shape");
    if (index != std::size(expected))
      throw NotAStore("a kv table of another shape");
  }
  LoadedRows loaded = loadRows(db);
  configure(db);
  setRowsAside(db, loaded.bad);
  return loaded;
}

}  // namespace

// ---- The connection of a file store ------------------------------------------------------

struct SettingsStore::Database {
  explicit Database(Connection connection) : db(std::move(connection)) {
    begin = prepare(db.get(), "BEGIN IMMEDIATE");
    commit = prepare(db.get(), "COMMIT");
    upsert = prepare(db.get(), kUpsert);
  }

  // Writes every entry in one transaction; on failure nothing of it is committed.
  void write(const ValueMap& batch) {
    run(db.get(), begin.get(), "starting the transaction");
    try {
      for (const auto& [key, value] : batch) {
        sqlite3_stmt* statement = upsert.get();
        StatementUse use(statement);
        int rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                                   SQLITE_STATIC);
        if (rc == SQLITE_OK)
          rc = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
        if (rc == SQLITE_OK) {
          rc = std::visit(
              [statement](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                  return sqlite3_bind_int(statement, 3, v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                  return sqlite3_bind_int(statement, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                  return sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(v));
                } else {
                  return sqlite3_bind_text(statement, 3, v.data(), static_cast<int>(v.size()),
                                           SQLITE_STATIC);
                }
              },
              value);
        }
        if (rc != SQLITE_OK)
          fail(db.get(), rc, "binding \"" + key + "\"");
        rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE)
          fail(db.get(), rc, "writing \"" + key + "\"");
      }
      run(db.get(), commit.get(), "committing");
    } catch (...) {
      // SQLite may already have rolled back after an I/O error; if not, do it here.
      if (sqlite3_get_autocommit(db.get()) == 0) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      }
      throw;
    }
  }

  Connection db;  // Declared first, so it is closed after the statements are finalised.
  Statement begin;
  Statement commit;
  Statement upsert;
};

static_assert(std::is_same_v<std::variant_alternative_t<kBool, StoredValue>, bool>);
static_assert(std::is_same_v<std::variant_alternative_t<kInt, StoredValue>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, StoredValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kString, StoredValue>, std::string>);

// ---- SettingsStore -----------------------------------------------------------------------

SettingsStore::SettingsStore(std::filesystem::path file, std::unique_ptr<Database> db)
    : file_(std::move(file)), db_(std::move(db)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore({}, nullptr));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file) {
  if (file.empty())
    throw std::runtime_error("settings store: no file name given");
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
      throw std::runtime_error("settings store: cannot make the folder " + quoted(folder) +
                               " for " + quoted(file) + ": " + error.message());
    }
  }

  LoadedRows loaded;
  Connection connection;
  std::optional<fs::path> movedAside;

  if (pathExists(file)) {
    std::string unreadable;
    try {
      requireRegularFile(file);
      unreadable = headerProblem(file);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(std::string("settings store: ") + error.what());
    }
    if (unreadable.empty()) {
      try {
        Connection existing = openConnection(file, SQLITE_OPEN_READWRITE);
        loaded = checkAndLoad(existing.get());
        connection = std::move(existing);
      } catch (const NotAStore& error) {
        unreadable = error.what();
      } catch (const SqliteError& error) {
        if (!error.meansUnreadable()) {
          throw std::runtime_error("settings store: cannot open " + quoted(file) + ": " +
                                   error.what());
        }
        unreadable = error.what();
      }
    }
    if (!connection) {  // The file was closed when `existing` went out of scope.
      loaded = {};
      movedAside = moveAside(file);
      std::cerr << "settings store: " << quoted(file) << " is not a readable settings store ("
                << unreadable << "); moved it aside to " << quoted(*movedAside)
                << " and starting with an empty store\n";
    }
  }
  if (!connection) {
    try {
      connection = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      configure(connection.get());
      createSchema(connection.get());
    } catch (const SqliteError& error) {
      throw std::runtime_error("settings store: cannot create " + quoted(file) + ": " +
                               error.what());
    }
    syncDirectory(folder);
  }

  std::unique_ptr<Database> database;
  try {
    database = std::make_unique<Database>(std::move(connection));
  } catch (const SqliteError& error) {
    throw std::runtime_error("settings store: cannot use " + quoted(file) + ": " + error.what());
  }
  std::unique_ptr<SettingsStore> store(new SettingsStore(file, std::move(database)));
  for (const BadRow& row : loaded.bad) {
    std::cerr << "settings store: the value of \"" << row.key << "\" in " << quoted(file)
              << " cannot be read (" << row.reason
              << "); set it aside in the file's table kv_set_aside and kept every other value\n";
    store->setAside_.push_back(row.key);
  }
  store->values_ = std::move(loaded.values);
  store->movedAside_ = std::move(movedAside);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openOrInMemory(const std::filesystem::path& file) {
  try {
    return open(file);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "; playing on a store in memory, so progress will not be kept ("
              << quoted(file) << " is left as it is)\n";
    return inMemory();
  }
}

std::optional<StoredValue> SettingsStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end())
    return std::nullopt;
  return found->second;
}

namespace {

// The whole text as a number of type T, or nothing.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// A stored value read as another type, when that loses nothing: a bool kept as 0 or 1, a
// number kept as text, a whole float read as an int. Anything else reads as the default.
struct ExactConversion {
  // Same type, or no exact conversion.
  template <typename To, typename From>
  std::optional<To> operator()(std::type_identity<To>, const From&) const {
    return std::nullopt;
  }
  // To bool.
  std::optional<bool> operator()(std::type_identity<bool>, std::int32_t v) const {
    return v == 0 || v == 1 ? std::optional<bool>(v == 1) : std::nullopt;
  }
  std::optional<bool> operator()(std::type_identity<bool>, float v) const {
    return v == 0.0f || v == 1.0f ? std::optional<bool>(v == 1.0f) : std::nullopt;
  }
  std::optional<bool> operator()(std::type_identity<bool>, const std::string& v) const {
    if (v == "1" || v == "true")
      return true;
    if (v == "0" || v == "false")
      return false;
    return std::nullopt;
  }
  // To int.
  std::optional<std::int32_t> operator()(std::type_identity<std::int32_t>, bool v) const {
    return v ? 1 : 0;
  }
  std::optional<std::int32_t> operator()(std::type_identity<std::int32_t>, float v) const {
    // Every float in this range is exact as a double, and so is its cast.
    if (!(v >= -2147483648.0f && v < 2147483648.0f) || std::trunc(v) != v)
      return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  std::optional<std::int32_t> operator()(std::type_identity<std::int32_t>,
                                         const std::string& v) const {
    return parseWhole<std::int32_t>(v);
  }
  // To float.
  std::optional<float> operator()(std::type_identity<float>, bool v) const {
    return v ? 1.0f : 0.0f;
  }
  std::optional<float> operator()(std::type_identity<float>, std::int32_t v) const {
    const auto f = static_cast<float>(v);
    if (static_cast<double>(f) != static_cast<double>(v))
      return std::nullopt;
    return f;
  }
  std::optional<float> operator()(std::type_identity<float>, const std::string& v) const {
    const auto f = parseWhole<float>(v);
    return f && std::isfinite(*f) ? f : std::nullopt;
  }
  // To text: numbers as the shortest decimal that reads back the same.
  std::optional<std::string> operator()(std::type_identity<std::string>, std::int32_t v) const {
    return std::to_string(v);
  }
  std::optional<std::string> operator()(std::type_identity<std::string>, float v) const {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
  }
};

template <typename T>
T readAs(const ValueMap& values, std::string_view key) {
  const auto found = values.find(key);
  if (found == values.end())
    return T{};
  if (const T* value = std::get_if<T>(&found->second))
    return *value;
  const std::optional<T> converted = std::visit(
      [](const auto& stored) -> std::optional<T> {
        return ExactConversion{}(std::type_identity<T>{}, stored);
      },
      found->second);
  return converted.value_or(T{});
}

}  // namespace

bool SettingsStore::getBool(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return readAs<bool>(values_, key);
}

std::int32_t SettingsStore::getInt(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return readAs<std::int32_t>(values_, key);
}

float SettingsStore::getFloat(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return readAs<float>(values_, key);
}

std::string SettingsStore::getString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return readAs<std::string>(values_, key);
}

std::vector<std::string> SettingsStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_)
    result.push_back(entry.first);
  return result;
}

void SettingsStore::setBool(std::string_view key, bool value) {
  set(key, value);
}
void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  set(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
  set(key, value);
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void SettingsStore::set(std::string_view key, StoredValue value) {
  std::string name(key);
  std::lock_guard lock(mutex_);
  dirty_.insert_or_assign(name, value);
  values_.insert_or_assign(std::move(name), std::move(value));
}

void SettingsStore::flush() {
  std::lock_guard flushLock(flushMutex_);
  ValueMap batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(dirty_);
  }
  if (batch.empty() || !db_)
    return;
  try {
    db_->write(batch);
    ++commits_;
  } catch (const std::exception& error) {
    const std::size_t count = batch.size();
    {
      std::lock_guard lock(mutex_);
      dirty_.merge(batch);  // Keeps any newer write made while this flush ran.
    }
    std::cerr << "settings store: could not save " << count
              << (count == 1 ? " pending change to " : " pending changes to ") << quoted(file_)
              << " (" << error.what() << "); " << (count == 1 ? "it is" : "they are")
              << " kept and the next flush will try again\n";
  }
}

// ---- The process's store -----------------------------------------------------------------

namespace {
std::mutex& globalMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unique_ptr<SettingsStore>& globalStore() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}
}  // namespace

SettingsStore& settings() {
  std::lock_guard lock(globalMutex());
  std::unique_ptr<SettingsStore>& store = globalStore();
  if (!store)
    store = SettingsStore::inMemory();
  return *store;
}

void setSettings(std::unique_ptr<SettingsStore> store) {
  std::unique_ptr<SettingsStore> previous;
  {
    std::lock_guard lock(globalMutex());
    previous = std::exchange(globalStore(), std::move(store));
  }
  // `previous` closes here, outside the lock.
}

}  // namespace engine
