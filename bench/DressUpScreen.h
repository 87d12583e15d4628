#pragma once

// What the dress-up screen's frame benchmarks share: a launched game on a fresh in-memory store
// with the real pictures' sizes, and a look that puts something on every layer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "RatioReporter.h"
#include "SyntheticScene.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "platform/engine.h"

namespace dressup_bench {

inline void stepFor(double seconds) {
  const auto frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    engine::Director::instance().step();
  }
}

// The game launched as on a first install; it lives as long as the object.
class LaunchedGame {
 public:
  // The game's pictures from `assetDir`, in a window of `window` pixels.
  explicit LaunchedGame(const std::filesystem::path& assetDir = GAME_ASSET_DIR,
                        engine::Size window = {640, 1136}) {
    engine::Director::instance().reset();
    engine::Director::instance().setView(std::make_unique<engine::View>("bench", window));
    engine::setSettings(engine::SettingsStore::inMemory());
    engine::setAudio(nullptr);
    engine::assets().clear();
    engine::assets().setAssetDir(assetDir);
    engine::assets().loadCatalog(assetDir / "catalog.txt");
    resetGameState();
    app_ = std::make_unique<GameApplication>();
    app_->applicationDidFinishLaunching();
  }
  ~LaunchedGame() { engine::Director::instance().reset(); }
  LaunchedGame(const LaunchedGame&) = delete;
  LaunchedGame& operator=(const LaunchedGame&) = delete;

  // A new dress-up screen as the only scene, its entrance played.
  std::shared_ptr<MakeUpDressUp> openDressUp(bool battle) {
    isBattleView = battle;
    auto scene = MakeUpDressUp::createScene();
    auto screen = std::dynamic_pointer_cast<MakeUpDressUp>(scene->children().front());
    engine::Director::instance().replaceStack(std::move(scene));
    stepFor(3);
    return screen;
  }

  static std::size_t nodeCount() {
    return engine::Director::instance().drawOrder(engine::HiddenNodes::kInclude).size();
  }

 private:
  std::unique_ptr<GameApplication> app_;
};

// Every dress category but the first (a two-piece outfit) and every makeup tool.
inline void dressEveryLayer(MakeUpDressUp& screen) {
  for (int c = 2; c <= MakeUpDressUp::kDressCategories; ++c) {
    const auto i = static_cast<std::size_t>(c);
    screen.dressLayer[i]->setPicture(printfText("DP_UseItmes_%d_%d.png", c, 3));
    screen.dressLayer[i]->setVisible(true);
    screen.dressUsed[i] = screen.dressApplied[i] = true;
  }
  screen.dressLayer[1]->setVisible(false);
  for (int t = 1; t <= MakeUpDressUp::kTools; ++t) {
    const auto i = static_cast<std::size_t>(t);
    screen.makeupLayer[i]->setPicture(printfText("MP_UseItmes_%d_%d.png", t, 5));
    screen.makeupLayer[i]->setVisible(true);
    screen.toolUsed[i] = screen.toolApplied[i] = true;
  }
}

// The engine's synthetic frame of `nodes` nodes, the yardstick of the screen's frames.
inline void syntheticFrame(benchmark::State& state, int nodes) {
  auto& director = engine::Director::instance();
  director.reset();
  const auto scene = engine::Scene::create();
  std::int64_t fired = 0;
  synthetic::populate(*scene, nodes, fired);
  director.runWithScene(scene);
  for (auto _ : state) {
    director.step();
  }
  benchmark::DoNotOptimize(fired);
  state.counters["nodes"] = nodes;
  director.reset();
}

// The benchmark program: the screen's frame `name` beside the synthetic frame of the node count
// `countNodes` gives, five runs each, then their medians and ratio on one line. Fails when the
// screen's frame costs more than `budget` synthetic frames.
inline int compareWithSyntheticFrame(int argc, char** argv, const char* name,
                                     void (*screenFrame)(benchmark::State&),
                                     const std::function<int()>& countNodes, double budget) {
  benchmark::Initialize(&argc, argv);
  const int nodes = countNodes();
  benchmark::RegisterBenchmark(name, screenFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("BM_SyntheticFrame", syntheticFrame, nodes)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.microseconds();
  const auto screen = times.find(name);
  const auto synthetic = times.find("BM_SyntheticFrame");
  if (screen == times.end() || synthetic == times.end()) {
    return 0;
  }
  const double ratio = screen->second / synthetic->second;
  std::printf("%s %.2f us, synthetic frame of %d nodes %.2f us, ratio %.2f (budget %.2f)\n", name,
              screen->second, nodes, synthetic->second, ratio, budget);
  return ratio <= budget ? 0 : 1;
}

}  // namespace dressup_bench
