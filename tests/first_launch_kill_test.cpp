// A launch killed at any moment of its writes: before each change that it asks of the store's
// files in turn, a child running the real launch is killed. The store it leaves must hold each
// group of first-launch defaults whole or not at all, and the next launch must end with a whole
// store.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tests/support/fault_vfs.h"
#include "game_fixture.h"
#include "gameplay/GameScenes.h"
#include "temp_store.h"

namespace {

using engine::StoredValue;
using Values = std::map<std::string, StoredValue>;

Values firstLaunchSettings() {
  return {
      {"isGamePlayFirstTime", true},
      {"isGamePlayFirstTimeStart", true},
      {"isGameLaunchFirstTime1", true},
      {"isSpinEnable", true},
      {"IsRivewDone", false},
      {"PrvDate", std::int32_t{1022025}},
      {"SFXSound", 0.7f},
      {"MusicSound", 0.1f},
      {"isMusicOn", true},
      {"isSoundOn", true},
      {"isAdmobEnable", true},
  };
}

Values firstLaunchProfile() {
  Values profile = {
      {"isFirstTime", true}, {"MainCoin", 500}, {"CountLevel", 0}, {"Avatar", 1}, {"AvatarTag", 1}};
  for (const char* statistic : {"SingleCoinEarn", "BattleCoinEarn", "SingleGamePlay",
                                "BattleGamePlay", "BattleWin", "MyAvatarWin", "AverageScore"}) {
    profile[statistic] = 0;
  }
  for (const char* family : {"DP", "MK"}) {
    for (int panel = 1; panel <= 10; ++panel) {
      for (int item = 5; item <= 20; ++item) {
        profile[std::string(family) + "_PurchaseItem_" + std::to_string(panel) + "_" +
                std::to_string(item)] = false;
      }
    }
  }
  return profile;
}

// What an earlier run left, and so what each group must hold after any launch.
struct Start {
  const char* name;
  Values stored;
  Values settings;  // the settings group as it must end up
  Values profile;   // the profile group as it must end up
};

std::vector<Start> starts() {
  Values playedProfile = firstLaunchProfile();
  playedProfile["MainCoin"] = 9999;
  playedProfile["DP_PurchaseItem_3_7"] = true;
  Values played = playedProfile;
  Values mutedSettings = firstLaunchSettings();
  mutedSettings["isMusicOn"] = false;
  Values both = played;
  both.insert(mutedSettings.begin(), mutedSettings.end());
  // What a launch of an earlier build, killed between its flushes, could leave behind.
  Values cut = played;
  cut.insert({{"isGamePlayFirstTime", true},
              {"isGamePlayFirstTimeStart", true},
              {"isGameLaunchFirstTime1", true},
              {"isSpinEnable", true},
              {"IsRivewDone", true}});
  Values mendedSettings = firstLaunchSettings();
  mendedSettings["IsRivewDone"] = true;
  return {
      {"a fresh installation", {}, firstLaunchSettings(), firstLaunchProfile()},
      {"a profile without the settings group", played, firstLaunchSettings(), playedProfile},
      {"a later launch", both, mutedSettings, playedProfile},
      {"settings an earlier build's launch left cut short", cut, mendedSettings, playedProfile},
  };
}

// "" when the store holds the group's keys as `expected` has them, each absent where it
// has none.
std::string groupProblem(const engine::SettingsStore& store, const Values& group,
                         const Values& expected) {
  for (const auto& [key, value] : group) {
    const auto want = expected.find(key);
    const auto wanted = want != expected.end() ? std::optional<StoredValue>(want->second)
                                               : std::optional<StoredValue>();
    if (store.get(key) != wanted)
      return "\"" + key + "\" is not as it should be";
  }
  return "";
}

// "" when the group is still as the earlier run left it, or whole as it must end up.
std::string groupUntouchedOrWhole(const engine::SettingsStore& store, const Values& group,
                                  const Values& before) {
  const std::string untouched = groupProblem(store, group, before);
  const std::string whole = groupProblem(store, group, group);
  return untouched.empty() || whole.empty()
             ? ""
             : "neither as it was (" + untouched + ") nor whole (" + whole + ")";
}

class FirstLaunchKill : public GameTest {
 protected:
  // A kill, unlike a power cut, loses nothing the kernel was given: syncing to disk would only
  // slow the test down.
  const storefault::FaultVfs withoutDiskSyncs_{[](const storefault::FileChange&) { return true; },
                                               false};

  // Runs a launch in a child that is killed just before the `n`th change to the store's files,
  // or, `halfWritten`, with only the first half of that change written when it is a write (a
  // kill can land while the kernel copies a long write). True when it was killed, false when
  // the launch made fewer changes than that.
  static bool launchKilledAt(const TempStoreFile& file, int n, bool halfWritten) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
      ADD_FAILURE() << "fork: " << std::strerror(errno);
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      int changes = 0;
      const storefault::FaultVfs killer([&](const storefault::FileChange& change) {
        if (++changes != n)
          return true;
        if (halfWritten && change.kind == storefault::FileChange::Kind::kWrite) {
          const int fd = ::open(change.file.c_str(), O_WRONLY);
          const ssize_t written =
              ::pwrite(fd, change.bytes.data(), change.bytes.size() / 2, change.offset);
          static_cast<void>(written);  // the kill comes whatever the write did
        }
        ::raise(SIGKILL);
        return true;
      });
      engine::setSettings(file.open());
      GameApplication app{gameSceneRoutes()};
      app.applicationDidFinishLaunching();
      std::_Exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      return false;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the launch ended otherwise than killed: status " << status;
    return true;
  }

  static void store(const TempStoreFile& file, const Values& values) {
    auto store = file.open();
    for (const auto& [key, value] : values)
      store->set(key, value);
    store->flush();
  }

  // The next launch, in this process, as the player's next start of the game.
  static void relaunch(const TempStoreFile& file) {
    engine::Director::instance().reset();
    resetGameState();
    engine::setSettings(file.open());
    {
      GameApplication app{gameSceneRoutes()};
      EXPECT_TRUE(app.applicationDidFinishLaunching());
      engine::Director::instance().reset();
    }
    engine::setSettings(engine::SettingsStore::inMemory());
  }
};

TEST_F(FirstLaunchKill, EveryKillLeavesEachGroupWholeOrAbsentAndTheNextLaunchMendsIt) {
  for (const Start& start : starts()) {
    SCOPED_TRACE(start.name);
    int kills = 0;
    for (int cut = 2;; ++cut) {
      const int n = cut / 2;
      const bool halfWritten = cut % 2 == 1;
      SCOPED_TRACE("killed at change " + std::to_string(n) + (halfWritten ? ", half written" : ""));
      const TempStoreFile file;
      store(file, start.stored);
      if (!launchKilledAt(file, n, halfWritten))
        break;
      ++kills;
      {
        const auto left = file.open();
        ASSERT_EQ(groupUntouchedOrWhole(*left, start.settings, start.stored), "");
        ASSERT_EQ(groupUntouchedOrWhole(*left, start.profile, start.stored), "");
      }
      relaunch(file);
      const auto next = file.open();
      ASSERT_EQ(groupProblem(*next, start.settings, start.settings), "");
      ASSERT_EQ(groupProblem(*next, start.profile, start.profile), "");
      ASSERT_EQ(CountCoin, std::get<std::int32_t>(start.profile.at("MainCoin")));
    }
    EXPECT_GT(kills, 10) << "the launch made too few changes to its store to be killed in them";
  }
}

}  // namespace
