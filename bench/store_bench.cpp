// The settings store's flush against the simplest durable alternative.
//
// The game keeps about 400 keys and flushes after each small group of writes,
// most often one changed key. The baseline is what a store that rewrites a whole file would
// do for the same flush: serialise the 400 keys, write them to a temp file, fsync it, rename
// it over the target and fsync the folder. The store's flush must not be slower than that.
//
// Temp files go under $TMPDIR (or /tmp); point TMPDIR at a folder on a disk, since fsync
// costs nothing on tmpfs. Both benchmarks measure wall time (fsync waits are not CPU time).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/StoredKeys.h"
#include "engine/settings_store.h"
#include "engine/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::StoredValue;
using ValueMap = std::map<std::string, StoredValue>;

// This must match the benchmark function's own name letter for letter, as the reporter files
// figures under that name and the comparison looks them up by this text.
constexpr const char* kStoreFlush = "BM_StoreFlushOneChangedKey";
constexpr const char* kReplace = "BM_ReplaceFileBaseline";

// The settings folders and the tmpfs warning both take their root from here, so the warning speaks
// of the folder that is really measured.
fs::path benchRoot() {
  return fs::temp_directory_path();
}

// 400 keys shaped like the game's: 320 unlock flags, level counters, the profile.
ValueMap gameKeys() {
  ValueMap values;
  // Two wardrobes of 10 panels with items 5 to 20 give 2 * 10 * 16 = 320 flags. Items 6, 9, 12, 15
  // and 18 of each panel are true, the rest false.
  for (const bool makeup : {false, true}) {
    for (int panel = 1; panel <= 10; ++panel) {
      for (int item = 5; item <= 20; ++item) {
        values.emplace(purchaseKey(makeup, panel, item), item % 3 == 0);
      }
    }
  }
  // The type each value holds matters, because serialize and the all-keys benchmark both branch on
  // it. That is why the numbers name their width and the texts are built as std::string.
  const std::pair<const char*, StoredValue> profile[] = {
      {keys::isGameLaunchFirstTime1, true},
      {keys::isGamePlayFirstTime, true},
      {keys::isGamePlayFirstTimeStart, true},
      {keys::isSpinEnable, true},
      {keys::IsRivewDone, false},
      {keys::PrvDate, std::int32_t{23122024}},
      {keys::SFXSound, 0.7f},
      {keys::MusicSound, 0.1f},
      {keys::isMusicOn, true},
      {keys::isSoundOn, true},
      {keys::isAdmobEnable, true},
      {keys::isFirstTime, true},
      {keys::MainCoin, std::int32_t{500}},
      {keys::CountLevel, std::int32_t{3}},
      {keys::Avatar, std::int32_t{1}},
      {keys::AvatarTag, std::int32_t{1}},
      {keys::SingleCoinEarn, std::int32_t{120}},
      {keys::BattleCoinEarn, std::int32_t{80}},
      {keys::SingleGamePlay, std::int32_t{12}},
      {keys::BattleGamePlay, std::int32_t{9}},
      {keys::BattleWin, std::int32_t{4}},
      {keys::MyAvatarWin, std::int32_t{3}},
      {keys::AverageScore, std::int32_t{8450}},
      {keys::GameStartNewDay, std::int32_t{0}},
      {keys::AdScale, 1.0f},
      {keys::IsVideoComplated, false},
      {keys::nextAdmobSeconds, std::string("0")},
      {keys::nextAdmobTime, std::string("1734950000000")},
      {keys::AdCounter, std::int32_t{1734949940}},
      {keys::OpenAdCounter, std::int32_t{1734949940}},
      {keys::SECOND_AFTER_AD, std::int32_t{60}},
      {keys::FirstTimeRateUs, true},
      {keys::isLevelIncrease, false},
      {keys::IsBettleWin, true},
  };
  // emplace keeps the first value of a repeated key, so a duplicate would add nothing to the size.
  for (const auto& [key, value] : profile)
    values.emplace(key, value);
  // Level counters fill whatever room is left, so the map ends at exactly 400 keys. With 320 flags
  // and 34 distinct profile keys that takes 46 of them. The loop ends only because new levels give
  // new keys.
  for (int level = 1; values.size() < 400; ++level) {
    values.emplace(levelPlayKey(level), std::int32_t{level % 7});
  }
  return values;
}

// One line per key: key, type, value (floats as their bit pattern, so the file is exact too).
std::string serialize(const ValueMap& values) {
  std::string out;
  // 40 bytes a key is a guess at the line length, 16,000 bytes for 400 keys. It only spares
  // reallocations; longer lines still fit, as the string grows.
  out.reserve(values.size() * 40);
  for (const auto& [key, value] : values) {
    out += key;
    out += '\t';
    // The type is written as the position of the held alternative in StoredValue, so reordering
    // the alternatives changes the file's text.
    out += std::to_string(value.index());
    out += '\t';
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            out += v ? '1' : '0';
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            out += std::to_string(v);
          } else if constexpr (std::is_same_v<T, float>) {
            // 1.0f is written as 1065353216, its 32 bits read as an unsigned integer, where
            // std::to_string on the float itself would round to six decimals.
            out += std::to_string(std::bit_cast<std::uint32_t>(v));
          } else {
            out += v;
          }
        },
        value);
    out += '\n';
  }
  return out;
}

// The message is taken from errno, so call this straight after the system call it judges, before
// another call can overwrite errno.
void check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The baseline's durable replace: temp file, fsync, rename over the target, fsync the folder.
void replaceFile(const fs::path& folder, const fs::path& temp, const fs::path& target,
                 const std::string& bytes) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0, "open");
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop carries on from where the last one stopped.
  // A result of 0 counts as a failure too, which keeps the loop from spinning without progress.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    check(wrote > 0, "write");
    done += static_cast<std::size_t>(wrote);
  }
  // The data must reach the disk before the rename. In the other order a crash could leave the
  // target's name on a file whose contents were never written.
  check(::fsync(fd) == 0, "fsync");
  check(::close(fd) == 0, "close");
  // Both names lie in one folder, hence on one file system, so the rename swaps the file in as a
  // single step.
  check(::rename(temp.c_str(), target.c_str()) == 0, "rename");
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(dirFd >= 0, "open folder");
  // The rename is a change to the folder, and syncing the file does not cover it. Without this a
  // crash could bring the old file back.
  check(::fsync(dirFd) == 0, "fsync folder");
  ::close(dirFd);
}

std::unique_ptr<SettingsStore> filledStore(const fs::path& file) {
  auto store = SettingsStore::open(file);
  for (const auto& [key, value] : gameKeys())
    store->set(key, value);
  // Writes the 400 keys out before any timing starts, so the first timed flush does not carry
  // them.
  store->flush();
  return store;
}

void storeSizeCounters(benchmark::State& state, const fs::path& file) {
  // With an error code file_size does not throw, so a missing file is reported as 0 bytes. The
  // second call sets the code afresh, so a failure on the first does not spoil it.
  std::error_code error;
  const auto db = fs::file_size(file, error);
  state.counters["db_bytes"] = error ? 0.0 : static_cast<double>(db);
  const auto wal = fs::file_size(fs::path(file.string() + "-wal"), error);
  state.counters["wal_bytes"] = error ? 0.0 : static_cast<double>(wal);
}

void BM_StoreFlushOneChangedKey(benchmark::State& state) {
  const engine::TemporaryFolder dir("store_bench.", benchRoot());
  const fs::path file = dir.path() / "settings.db";
  // The store is declared after the folder and so is destroyed first, while its folder object
  // still exists.
  auto store = filledStore(file);
  std::int32_t coin = 500;
  for (auto _ : state) {
    // The filled value is 500, so the passes write 501, 502 and so on. A repeated value would
    // leave the flush with no changed key.
    store->setInt(keys::MainCoin, ++coin);
    store->flush();
  }
  state.counters["keys"] = static_cast<double>(store->keys().size());
  storeSizeCounters(state, file);
}

void BM_ReplaceFileBaseline(benchmark::State& state) {
  const engine::TemporaryFolder dir("store_bench.", benchRoot());
  const fs::path target = dir.path() / "settings.txt";
  const fs::path temp = dir.path() / "settings.txt.tmp";
  ValueMap values = gameKeys();
  // An untimed first write, so that every timed pass replaces an existing file.
  replaceFile(dir.path(), temp, target, serialize(values));
  std::int32_t coin = 500;
  std::size_t bytes = 0;
  for (auto _ : state) {
    values[keys::MainCoin] = ++coin;
    // Serialising stays on the clock, since a store that rewrites its whole file pays for it at
    // each flush.
    const std::string data = serialize(values);
    replaceFile(dir.path(), temp, target, data);
    bytes = data.size();
  }
  state.counters["keys"] = static_cast<double>(values.size());
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// For scale: a flush that rewrites every one of the 400 keys.
void BM_StoreFlushAllKeysChanged(benchmark::State& state) {
  const engine::TemporaryFolder dir("store_bench.", benchRoot());
  const fs::path file = dir.path() / "settings.db";
  auto store = filledStore(file);
  const ValueMap values = gameKeys();
  std::int32_t round = 0;
  for (auto _ : state) {
    ++round;
    for (const auto& [key, value] : values) {
      // Integers take the round number and flags its evenness: round 1 writes 1 and false, round 2
      // writes 2 and true. Both kinds therefore differ from the round before.
      if (std::holds_alternative<std::int32_t>(value)) {
        store->setInt(key, round);
      } else if (std::holds_alternative<bool>(value)) {
        store->setBool(key, round % 2 == 0);
      } else {
        store->set(key, value);
      }
    }
    store->flush();
  }
  storeSizeCounters(state, file);
}

// With only aggregates reported, the reporter below receives the mean, median and spread rows of
// the five repetitions, not the repetitions themselves.
BENCHMARK(BM_StoreFlushOneChangedKey)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplaceFileBaseline)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreFlushAllKeysChanged)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Shows the runs as usual and keeps each benchmark's median (or its only run) for the
// comparison printed at the end.
class ComparingReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only on a terminal, so output sent to a file or pipe holds no escape codes.
  ComparingReporter()
      : benchmark::ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred)
        continue;
      // The full run name also carries suffixes for options such as real time and repetitions. The
      // function name alone stays equal to the constants used for the lookup.
      const std::string& name = run.run_name.function_name;
      // The adjusted time is per iteration in the benchmark's own unit, and the multiplier is that
      // unit's count per second. For 2.5 ms this gives 2.5 * 1e6 / 1e3 = 2500 us.
      const double micros =
          run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        median_[name] = micros;
      } else if (run.run_type == Run::RT_Iteration) {
        // A later repetition overwrites an earlier one, so this holds the last run seen.
        single_[name] = micros;
      } else {
        continue;  // The stddev and cv rows carry spreads, not the counters' values.
      }
      for (const auto& [counter, value] : run.counters)
        counters_[name][counter] = value;
    }
  }

  // Prints the comparison; returns false when the two figures are not both there.
  bool printComparison() const {
    const auto flush = figure(kStoreFlush);
    const auto replace = figure(kReplace);
    if (!flush || !replace) {
      std::printf("(the comparison needs both %s and %s)\n", kStoreFlush, kReplace);
      return false;
    }
    const double ratio = flush->first / replace->first;
    std::printf("\nstore flush, 1 changed key among %.0f:  %9.1f us (%s)\n",
                counter(kStoreFlush, "keys"), flush->first, flush->second);
    std::printf(
        "replace of a %.0f-byte file (write, fsync, rename, fsync folder):  %9.1f us (%s)\n",
        counter(kReplace, "file_bytes"), replace->first, replace->second);
    // The verdict uses the unrounded ratio, so 1.004 prints as 1.00 and still reads SLOWER.
    std::printf("flush / replace = %.2f: the flush is %s than the replace\n", ratio,
                ratio <= 1.0 ? "no slower" : "SLOWER");
    return true;
  }

 private:
  // The median wins over a single run when both are there. The second part labels the source in
  // the printout, and an empty result means the benchmark gave no usable figure.
  std::optional<std::pair<double, const char*>> figure(const std::string& name) const {
    if (const auto found = median_.find(name); found != median_.end()) {
      return std::make_pair(found->second, "median");
    }
    if (const auto found = single_.find(name); found != single_.end()) {
      return std::make_pair(found->second, "one run");
    }
    return std::nullopt;
  }
  // An unknown benchmark or counter gives 0. Looking up with find keeps the method const and adds
  // no empty entries.
  double counter(const std::string& name, const std::string& counter) const {
    const auto found = counters_.find(name);
    if (found == counters_.end())
      return 0.0;
    const auto value = found->second.find(counter);
    return value == found->second.end() ? 0.0 : static_cast<double>(value->second);
  }

  // All three maps are keyed by the benchmark's function name, and the times in the first two are
  // in microseconds.
  std::map<std::string, double> median_;
  std::map<std::string, double> single_;
  std::map<std::string, std::map<std::string, benchmark::Counter>> counters_;
};

void describeFolder() {
  const fs::path root = benchRoot();
  struct statfs info {};
  std::printf("temp files under %s\n", root.c_str());
  constexpr long kTmpfsMagic = 0x01021994;
  // If statfs fails the kind of file system is unknown, and the warning is left out.
  if (::statfs(root.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic) {
    std::printf(
        "warning: %s is tmpfs, where fsync costs nothing; set TMPDIR to a folder on a "
        "disk for figures that mean something\n",
        root.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows from argv, so anything left is a mistyped or
  // foreign argument and stops the program before the slow runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  describeFolder();
  ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The comparison is for reading only: its result is not used, and the program exits with 0 even
  // when the flush is slower or a filter left out one side.
  reporter.printComparison();
  benchmark::Shutdown();
  return 0;
}
