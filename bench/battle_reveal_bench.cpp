// One frame of the dress-up screen during a battle's reveal, beside the engine's synthetic
// frame of the same number of nodes, measured in the same run.
//
// The reveal frame steps the real screen from the opponent's entrance through the three
// comparisons (point boxes flipping, stars flying, tallies counting) into the celebration
// (light, winner flourish, particles, the pulsing Next button), with both characters dressed.
// It starts over, off the clock, once the celebration has run for a while, so every part of
// the reveal is in the figure. The game should cost no more than twice the synthetic frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "SyntheticScene.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "gameplay/DressUpText.h"
#include "gameplay/MakeUpDressUp.h"
#include "platform/engine.h"

namespace {

// From the opponent's entrance: 2.5 s to the first comparison, 3 × 6.7 s of comparisons, 4.5 s
// of finale and 2.7 s to the Next button, then a few seconds of the celebration's loops.
constexpr std::uint64_t kRevealFrames = 60 * 35;

void stepFor(double seconds) {
  const auto frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    engine::Director::instance().step();
  }
}

// A launched game whose dress-up screen, in battle mode, has just sent the player's look in.
class Reveal {
 public:
  Reveal() {
    engine::Director::instance().reset();
    engine::setSettings(engine::SettingsStore::inMemory());
    engine::setAudio(nullptr);
    engine::assets().clear();
    engine::assets().setAssetDir(GAME_ASSET_DIR);
    engine::assets().loadCatalog(std::filesystem::path(GAME_ASSET_DIR) / "catalog.txt");
    resetGameState();
    app_ = std::make_unique<GameApplication>();
    app_->applicationDidFinishLaunching();
    restart();
  }

  ~Reveal() { engine::Director::instance().reset(); }
  Reveal(const Reveal&) = delete;
  Reveal& operator=(const Reveal&) = delete;

  void restart() {
    isBattleView = true;
    auto scene = MakeUpDressUp::createScene();
    screen_ = std::dynamic_pointer_cast<MakeUpDressUp>(scene->children().front());
    engine::Director::instance().replaceStack(std::move(scene));
    stepFor(3);
    dress(*screen_);
    screen_->opponentDoneBadge->setScale(1);
    screen_->isBattleSubmitPressed = true;
    screen_->viewComplete();
  }

  std::size_t nodeCount() const {
    return engine::Director::instance().drawOrder(engine::HiddenNodes::kInclude).size();
  }

 private:
  // Every dress category but the first (a two-piece outfit) and every makeup tool.
  static void dress(MakeUpDressUp& screen) {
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

  std::unique_ptr<GameApplication> app_;
  std::shared_ptr<MakeUpDressUp> screen_;
};

void BM_RevealFrame(benchmark::State& state) {
  Reveal reveal;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::Director::instance().step();
    if (++frames == kRevealFrames) {
      state.PauseTiming();
      reveal.restart();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(reveal.nodeCount());
}

void BM_SyntheticFrame(benchmark::State& state, int nodes) {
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

// The node count of the screen halfway through its reveal, for the synthetic frame.
int revealNodeCount() {
  Reveal reveal;
  stepFor(15);
  return static_cast<int>(reveal.nodeCount());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int nodes = revealNodeCount();
  benchmark::RegisterBenchmark("BM_RevealFrame", BM_RevealFrame)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("BM_SyntheticFrame", BM_SyntheticFrame, nodes)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.microseconds();
  const auto reveal = times.find("BM_RevealFrame");
  const auto synthetic = times.find("BM_SyntheticFrame");
  if (reveal == times.end() || synthetic == times.end()) {
    return 0;
  }
  const double ratio = reveal->second / synthetic->second;
  std::printf(
      "reveal frame %.2f us, synthetic frame of %d nodes %.2f us, ratio %.2f (budget 2.00)\n",
      reveal->second, nodes, synthetic->second, ratio);
  return ratio <= 2.0 ? 0 : 1;
}
