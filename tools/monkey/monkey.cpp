#include "monkey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "app/StoredKeys.h"
#include "engine/audio.h"
#include "engine/automation.h"
#include "engine/director.h"
#include "engine/host_calls.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/temporary_folder.h"
#include "engine/wall_clock.h"
#include "gameplay/GameScenes.h"
#include "host/SimHost.h"
#include "platform/natives.h"
#include "progress.h"
#include "soft_lock.h"

namespace monkey {
namespace {

namespace fs = std::filesystem;

constexpr int kBackKey = 6;
constexpr const char* kLaunchTime = "2025-06-15 10:00:00";

// The run's store lives in memory-backed files where there are any: the checks need a real
// file, not a disk's speed.
fs::path scratchParent() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

engine::Director& director() {
  return engine::Director::instance();
}

// The screens pushed over another one, each over the one screen that pushes it; every other
// screen replaces the whole stack. A stack of any other shape holds a screen that no way back
// can reach.
bool isReachableStack(const std::vector<engine::Scene*>& stack) {
  static const std::set<std::pair<std::string_view, std::string_view>> kPushes = {
      {"LevelScreen", "UserProfile"},
      {"MakeUpDressUp", "Exit_PopUp_Ad_View"},
      {"MakeUpDressUp", "PlayArea_NewScreen"},
  };
  if (stack.size() <= 1)
    return true;
  return stack.size() == 2 && kPushes.contains({stack[0]->screenName(), stack[1]->screenName()});
}

std::string stackText(const std::vector<engine::Scene*>& stack) {
  std::string text;
  for (const engine::Scene* scene : stack)
    text += (text.empty() ? "" : ",") + scene->screenName();
  return text.empty() ? "none" : text;
}

// Counts what the game plays, so that a tap that did something can be told from one that did
// not, without keeping a log that grows for a million events.
class CountingAudio : public engine::AudioEngine {
 public:
  void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
  void stopBackgroundMusic() override { playing_ = false; }
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  bool isBackgroundMusicPlaying() const override { return playing_; }
  void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }
  float backgroundMusicVolume() const override { return musicVolume_; }
  unsigned playEffect(const std::string&, bool) override { return ++effects_; }
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
  float effectsVolume() const override { return effectsVolume_; }

  unsigned effects() const { return effects_; }

 private:
  bool playing_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  unsigned effects_ = 0;
};

class Run {
 public:
  explicit Run(const Options& options)
      : options_(options),
        random_(options.seed),
        anyVisible_(engine::parseSelector("\"*\"[onscreen]")),
        watch_(automation_, [this] { return look(); }) {
    if (!options.store)
      scratch_.emplace("monkey-", scratchParent());
    storeFile_ = options.store.value_or(scratch_ ? scratch_->path() / "store.db" : fs::path());
    auto audio = std::make_unique<CountingAudio>();
    audio_ = audio.get();
    engine::setAudio(std::move(audio));
    const auto now = engine::parseLocalDateTime(kLaunchTime);
    engine::setWallClock(std::make_unique<engine::VirtualWallClock>(now.value_or(0)));
    engine::seedRandom(options.seed);
    engine::assets().setAssetDir(GAME_ASSET_DIR);
    if (const fs::path catalog = fs::path(GAME_ASSET_DIR) / "catalog.txt"; fs::exists(catalog))
      engine::assets().loadCatalog(catalog);
    director().setView(std::make_unique<engine::View>("monkey", options.window));
    // A path the game cannot use is said so and left alone; the run plays on a store in memory.
    auto store = engine::SettingsStore::openOrInMemory(storeFile_);
    if (store->file().empty())
      storeFile_.clear();
    engine::setSettings(std::move(store));
    host_ = std::make_unique<simhost::SimHost>();
    chooseOpenMode();
    host_->setInterstitialAnswer(pick(0, 3) == 0 ? "" : "YES");
    host_->setIconAnswer(pick(0, 1) == 0 ? "YES" : "");
    host_->setBannerHeightAnswer(std::to_string(pick(0, 150)));
  }

  ~Run() {
    director().reset();
    app_.reset();
    host_.reset();
    engine::setSettings(engine::SettingsStore::inMemory());
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Report play() {
    const auto started = std::chrono::steady_clock::now();
    Report report;
    progress::describe("launch");
    launch();
    watch_.restart();
    for (std::uint64_t n = 1; n <= options_.events; ++n) {
      progress::current().event = n;
      report.events = n;
      ++report.eventsPerScreen[screen()];
      std::string problem = playOne();
      if (options_.traceFrom != 0 && n >= options_.traceFrom)
        std::printf("event %llu: %s\n", static_cast<unsigned long long>(n),
                    progress::current().what);
      // A player whose game ended, or crashed, starts it again on what it left in the store.
      const bool restart = !problem.empty() || director().hasEnded();
      if (!problem.empty()) {
        found(report, {n, progress::current().what, problem, automation_.dumpTree()});
        if (!options_.keepGoing)
          break;
      }
      if (restart) {
        if (std::string relaunched = relaunch(); !relaunched.empty()) {
          found(report, {n, "relaunch on the run's store", relaunched, {}});
          if (!options_.keepGoing)
            break;
        }
      }
    }
    if (report.findings.empty()) {
      progress::current().event = options_.events + 1;
      progress::describe("relaunch on the run's store");
      if (std::string relaunched = relaunch(); !relaunched.empty())
        found(report, {options_.events + 1, progress::current().what, relaunched, {}});
    }
    report.virtualSeconds = virtualSeconds_ + director().now().asSeconds();
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // How the host says the game was opened: the modes whose hand-over the design settles (0 and
  // below, 2, 3 and 4); what 1, 5 and above should lead to is left open, so they are left out.
  void chooseOpenMode() {
    static constexpr int kModes[] = {0, 0, 0, 2, 3, 4, -1};
    host_->setOpenMode(kModes[pick(0, static_cast<int>(std::size(kModes)) - 1)]);
  }

  void launch() {
    app_ = std::make_unique<GameApplication>(gameSceneRoutes());
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
  }

  std::string screen() const {
    const engine::Scene* scene = director().runningScene();
    return scene != nullptr ? scene->screenName() : "none";
  }

  // One random event, as a player, the host or the SDK would cause it.
  void step() {
    if (background_) {
      switch (pick(0, 5)) {
        case 0:
        case 1:
          return foreground();
        case 2:
          return sound();
        default:
          return reward();
      }
    }
    // Keys are rare, and rarer still on the start loading screen, where any key ends the game.
    const int roll = pick(0, 99);
    if (roll < 52)
      return tap();
    if (roll < 60)
      return drag();
    if (roll < 64)
      return touch();
    if (roll < 66 && (screen() != "Acc_LodingScreen" || pick(0, 9) == 0))
      return back();
    if (roll < 69)
      return goBackground();
    if (roll < 73)
      return sound();
    if (roll < 81)
      return reward();
    return wait();
  }

  engine::Node* visibleNode() {
    const std::vector<engine::Node*> nodes = automation_.findAll(anyVisible_);
    if (nodes.empty())
      return nullptr;
    return nodes[static_cast<std::size_t>(pick(0, static_cast<int>(nodes.size()) - 1))];
  }

  void tap() {
    engine::Node* node = visibleNode();
    if (node == nullptr)
      return wait();
    progress::describe("tap " + nameOf(*node) + " on " + screen());
    const Look before = look();
    automation_.tap(*node);
    watch_.noteInput(before);
  }

  void drag() {
    engine::Node* node = visibleNode();
    if (node == nullptr)
      return wait();
    const engine::Vec2 delta{static_cast<float>(pick(-400, 400)),
                             static_cast<float>(pick(-600, 600))};
    progress::describe("drag " + nameOf(*node) + " by " +
                       std::to_string(static_cast<int>(delta.x)) + "," +
                       std::to_string(static_cast<int>(delta.y)) + " on " + screen());
    const Look before = look();
    automation_.drag(*node, delta);
    watch_.noteInput(before);
  }

  void touch() {
    const engine::Vec2 at{static_cast<float>(pick(0, 640)), static_cast<float>(pick(0, 1136))};
    progress::describe("touch " + std::to_string(static_cast<int>(at.x)) + "," +
                       std::to_string(static_cast<int>(at.y)) + " on " + screen());
    const Look before = look();
    automation_.touch({at.x + GameLayerPositionX, at.y + GameLayerPositionY});
    watch_.noteInput(before);
  }

  void back() {
    progress::describe("back key on " + screen());
    const Look before = look();
    automation_.key(kBackKey);
    watch_.noteInput(before);
  }

  void goBackground() {
    progress::describe("background on " + screen());
    app_->applicationDidEnterBackground();
    background_ = true;
  }

  void foreground() {
    progress::describe("foreground on " + screen());
    app_->applicationWillEnterForeground();
    background_ = false;
  }

  void sound() {
    const bool on = pick(0, 1) == 0;
    progress::describe(std::string("host calls ") + (on ? "soundOn" : "soundOff") + " on " +
                       screen());
    if (on)
      Java_org_stylegame_app_AppActivity_soundOn();
    else
      Java_org_stylegame_app_AppActivity_soundOff();
  }

  void reward() {
    static constexpr simhost::RewardEvent kEvents[] = {
        simhost::RewardEvent::kLoaded, simhost::RewardEvent::kEarned, simhost::RewardEvent::kEarned,
        simhost::RewardEvent::kFailedToLoad};
    static constexpr const char* kNames[] = {"reward-loaded", "reward-earned", "reward-earned",
                                             "reward-failed"};
    const auto which = static_cast<std::size_t>(pick(0, 3));
    progress::describe(std::string("sdk ") + kNames[which] + " on " + screen());
    host_->deliverReward(kEvents[which]);
  }

  void wait() {
    const int frames = pick(1, 90);
    progress::describe("wait " + std::to_string(frames) + " frames on " + screen());
    automation_.advanceFrames(static_cast<std::uint64_t>(frames));
  }

  Look look() const { return {audio_->effects(), stackText(director().sceneStack()), CountCoin}; }

  // A long run says each failure at once, so that a later crash cannot take it along.
  void found(Report& report, Finding finding) const {
    if (options_.keepGoing) {
      std::printf(
          "monkey: seed %u failed at event %llu (%s): %s; replay with --seed %u "
          "--events %llu --keep-going\n",
          options_.seed, static_cast<unsigned long long>(finding.event), finding.what.c_str(),
          finding.failure.c_str(), options_.seed, static_cast<unsigned long long>(finding.event));
      std::fflush(stdout);
    }
    report.findings.push_back(std::move(finding));
  }

  // One event and the checks after it: empty when nothing broke.
  // The soft-lock check may tap too, so it runs where a throw is caught.
  std::string playOne() {
    try {
      step();
      return check();
    } catch (const std::exception& error) {
      return std::string("the game threw: ") + error.what();
    }
  }

  // Empty when every invariant holds after the event, else what broke.
  std::string check() {
    if (CountCoin < 0)
      return "CountCoin is " + std::to_string(CountCoin);
    auto& store = engine::settings();
    if (const int stored = store.getInt(keys::MainCoin); stored < 0)
      return std::string("\"") + keys::MainCoin + "\" holds " + std::to_string(stored);
    // New purchases are looked for now and then; every known one is checked each time.
    if (++sincePurchaseScan_ >= 64) {
      sincePurchaseScan_ = 0;
      for (const std::string& key : store.keys()) {
        if (isPurchaseKey(key) && store.getBool(key))
          bought_.insert(key);
      }
    }
    for (const std::string& key : bought_) {
      if (!store.getBool(key))
        return "the bought item \"" + key + "\" is locked again";
    }
    const auto stack = director().sceneStack();
    if (!isReachableStack(stack))
      return "the scene stack " + stackText(stack) + " holds a screen no way back reaches";
    return background_ ? std::string() : watch_.check(stackText(stack));
  }

  // Closes the game as a kill would (unflushed writes are lost) and launches it again on its
  // file; empty when the new launch finds the coins and purchases that were flushed.
  std::string relaunch() {
    try {
      return relaunchAndCompare();
    } catch (const std::exception& error) {
      return std::string("the relaunch threw: ") + error.what();
    }
  }

  std::string relaunchAndCompare() {
    std::map<std::string, engine::StoredValue> flushed;
    if (!storeFile_.empty()) {
      const auto onDisk = engine::SettingsStore::open(storeFile_);
      for (const std::string& key : onDisk->keys()) {
        if (key == keys::MainCoin || isPurchaseKey(key))
          flushed.emplace(key, *onDisk->get(key));
      }
    }
    virtualSeconds_ += director().now().asSeconds();
    director().reset();
    app_.reset();
    resetGameState();
    // On a store in memory the game starts again with nothing kept, as it would on a phone.
    engine::setSettings(storeFile_.empty() ? engine::SettingsStore::inMemory()
                                           : engine::SettingsStore::open(storeFile_));
    background_ = false;
    chooseOpenMode();
    launch();
    watch_.restart();
    auto& store = engine::settings();
    for (const auto& [key, value] : flushed) {
      if (store.get(key) != std::optional<engine::StoredValue>(value))
        return "the relaunch does not find \"" + key + "\" as the run flushed it";
    }
    if (const auto coins = flushed.find(keys::MainCoin); coins != flushed.end()) {
      if (const auto* value = std::get_if<std::int32_t>(&coins->second);
          value && *value != CountCoin)
        return "the relaunch shows " + std::to_string(CountCoin) + " coins, the run flushed " +
               std::to_string(*value);
    }
    return {};
  }

  const Options& options_;
  std::mt19937 random_;
  const engine::Selector anyVisible_;
  std::optional<engine::TemporaryFolder> scratch_;
  fs::path storeFile_;              // empty: the run plays on a store in memory
  CountingAudio* audio_ = nullptr;  // owned by the engine
  std::unique_ptr<simhost::SimHost> host_;
  engine::Automation automation_;
  SoftLockWatch watch_;
  std::unique_ptr<GameApplication> app_;
  bool background_ = false;
  std::set<std::string> bought_;
  int sincePurchaseScan_ = 0;
  double virtualSeconds_ = 0;
};

}  // namespace

Report play(const Options& options) {
  Run run(options);
  return run.play();
}

}  // namespace monkey
