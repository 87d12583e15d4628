#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "engine/host_calls.h"
#include "gameplay/GameScenes.h"
#include "platform/analytics.h"
#include "platform/engine.h"

// Shows a parameterised case by its `name` in test output; a test file brings it into its own
// namespace with `using ::PrintTo;` so that the printer finds it.
template <class Case>
requires requires(const Case& c) {
  std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Names a parameterised case by the `name` of its parameter.
inline constexpr auto kCaseName = [](const auto& testCase) {
  return std::string(testCase.param.name);
};

// Each test starts as a fresh process would: start values in every global, an empty store, a
// wall clock standing at a fixed local instant and advancing with virtual time, a recording
// audio engine, a seeded random engine, the game's assets and a host that offers no methods.
class GameTest : public ::testing::Test {
 public:
  static constexpr const char* kStartTime = "2025-02-01 10:00:00";

  void SetUp() override {
    engine::Director::instance().reset();
    engine::hostCalls().clear();
    engine::hostCalls().clearLog();
    engine::setSettings(engine::SettingsStore::inMemory());
    auto recording = std::make_unique<engine::RecordingAudioEngine>();
    audio_ = recording.get();
    engine::setAudio(std::move(recording));
    setClock(kStartTime);
    engine::seedRandom(1);
    platform::setAnalytics(nullptr);
    resetGameState();
    engine::assets().clear();
    engine::assets().setAssetDir(GAME_ASSET_DIR);
    engine::assets().loadCatalog(std::filesystem::path(GAME_ASSET_DIR) / "catalog.txt");
  }

  void TearDown() override {
    app_.reset();
    engine::Director::instance().reset();
    engine::setWallClock(nullptr);
    engine::assets().clear();
  }

  static std::int64_t epochMillis(const std::string& localDateTime) {
    const auto millis = engine::parseLocalDateTime(localDateTime);
    EXPECT_TRUE(millis.has_value()) << localDateTime;
    return millis.value_or(0);
  }

  static void setClock(const std::string& localDateTime) {
    engine::setWallClock(std::make_unique<engine::VirtualWallClock>(epochMillis(localDateTime)));
  }

  // The engine's launch call on a new application object, which lives until the test ends.
  GameApplication& launch() {
    app_ = std::make_unique<GameApplication>(gameSceneRoutes());
    EXPECT_TRUE(app_->applicationDidFinishLaunching());
    return *app_;
  }

  engine::RecordingAudioEngine& audio() { return *audio_; }
  static engine::SettingsStore& store() { return engine::settings(); }

  // A host method that answers `result` to every call.
  static void offerHostMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature, const engine::HostResult& result = {}) {
    engine::hostCalls().registerMethod(
        {classPath, name, signature},
        [result](const std::vector<engine::HostArg>&) { return result; });
  }

  // "name(args)" for every host call made so far, in order.
  static std::vector<std::string> hostCallsMade() {
    std::vector<std::string> calls;
    for (const auto& call : engine::hostCalls().log()) {
      calls.push_back(call.method.name + "(" + engine::formatHostArgs(call.args) + ")");
    }
    return calls;
  }

  // Whole frames of the 1/60 s interval covering `seconds`.
  static void runFor(double seconds) {
    const auto frames = std::llround(seconds * 60);
    for (long long i = 0; i < frames; ++i) {
      engine::Director::instance().step();
    }
  }

 private:
  engine::HostCallRecorder hostCallRecorder_;
  std::unique_ptr<GameApplication> app_;
  engine::RecordingAudioEngine* audio_ = nullptr;
};
