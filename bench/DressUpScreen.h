#pragma once

// What the dress-up screen's frame benchmarks share: a launched game on a fresh in-memory store
// with the real pictures' sizes, and a look that puts something on every layer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "BatchedFrame.h"
#include "PlainFrame.h"
#include "RatioReporter.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "gameplay/DressUpText.h"
#include "gameplay/GameScenes.h"
#include "gameplay/MakeUpDressUp.h"
#include "platform/engine.h"
#include "render/frame_renderer.h"
#include "render/sdl.h"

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
    app_ = std::make_unique<GameApplication>(gameSceneRoutes());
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
inline void dressEveryLayer(const MakeUpDressUp::View& screen) {
  for (int c = 2; c <= MakeUpDressUp::kDressCategories; ++c) {
    const auto i = static_cast<std::size_t>(c);
    screen.character().dressLayer[i]->setPicture(printfText("DP_UseItmes_%d_%d.png", c, 3));
    screen.character().dressLayer[i]->setVisible(true);
    screen.setDressUsed(c, true);
    screen.setDressApplied(c, true);
  }
  screen.character().dressLayer[1]->setVisible(false);
  for (int t = 1; t <= MakeUpDressUp::kTools; ++t) {
    const auto i = static_cast<std::size_t>(t);
    screen.character().makeupLayer[i]->setPicture(printfText("MP_UseItmes_%d_%d.png", t, 5));
    screen.character().makeupLayer[i]->setVisible(true);
    screen.setToolUsed(t, true);
    screen.setToolApplied(t, true);
  }
}

// Frames are drawn with the software renderer into a picture of the game's design size.
struct Canvas {
  render::SurfacePtr surface = render::makeSurface(640, 1136);
  render::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  std::ostringstream told;
  render::Reports reports{told};
  render::FrameRenderer frame{renderer.get(), reports};
};

// Made and dropped by compareWithPlainFrame, while SDL's libraries are up.
inline std::unique_ptr<Canvas>& canvasSlot() {
  static std::unique_ptr<Canvas> instance;
  return instance;
}

inline Canvas& canvas() {
  return *canvasSlot();
}

// Draws the running scene as the window does.
inline void drawFrame() {
  canvas().frame.draw(engine::Director::instance());
}

// What a screen's frame does at some moment: its actions and timers, and the quads it draws.
struct FrameWork {
  int actions = 0;
  int timers = 0;
  std::shared_ptr<batched::BatchedFrame> drawn;
};

inline FrameWork workNow() {
  return {static_cast<int>(engine::actionManager().totalCount()),
          static_cast<int>(engine::scheduler().timerCount()),
          std::make_shared<batched::BatchedFrame>(
              batched::batchFrame(canvas().renderer.get(), canvas().reports))};
}

// The yardstick: as many actions and timers over plain structs, and the same quads drawn from
// one atlas in one call; with several samples of a changing screen, frames take them in turn.
inline void plainFrame(benchmark::State& state, const std::vector<FrameWork>& samples) {
  std::vector<plain::Frame> frames;
  for (const FrameWork& work : samples) {
    frames.emplace_back(work.actions, work.timers);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    frames[next].step();
    samples[next].drawn->draw(canvas().renderer.get());
    next = (next + 1) % samples.size();
  }
  for (const plain::Frame& frame : frames) {
    benchmark::DoNotOptimize(frame.fired());
  }
}

// The benchmark program: the screen's frame `name` (step and draw) beside the plain frame of the
// work `sample` finds, five runs each, then their medians and ratio on one line. Fails when the
// screen's frame costs more than `budget` plain frames.
inline int compareWithPlainFrame(int argc, char** argv, const char* name,
                                 void (*screenFrame)(benchmark::State&),
                                 const std::function<std::vector<FrameWork>()>& sample,
                                 double budget) {
  const render::SdlLibraries sdl(0);
  struct CanvasScope {
    CanvasScope() { canvasSlot() = std::make_unique<Canvas>(); }
    ~CanvasScope() { canvasSlot().reset(); }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;
  } canvasScope;
  benchmark::Initialize(&argc, argv);
  const std::vector<FrameWork> samples = sample();
  benchmark::RegisterBenchmark(name, screenFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
  benchmark::RegisterBenchmark("BM_PlainFrame",
                               [&samples](benchmark::State& state) { plainFrame(state, samples); })
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.microseconds();
  const auto screen = times.find(name);
  const auto plain = times.find("BM_PlainFrame");
  if (screen == times.end() || plain == times.end()) {
    return 0;
  }
  const double ratio = screen->second / plain->second;
  double actions = 0;
  double timers = 0;
  double quads = 0;
  for (const FrameWork& work : samples) {
    actions += work.actions;
    timers += work.timers;
    quads += static_cast<double>(work.drawn->indices.size() / 6);
  }
  const auto count = static_cast<double>(samples.size());
  std::printf(
      "%s %.1f us, plain frame of %.1f actions, %.1f timers and %.0f quads (mean of %zu "
      "samples) %.1f us, ratio %.2f (budget %.2f)\n",
      name, screen->second, actions / count, timers / count, quads / count, samples.size(),
      plain->second, ratio, budget);
  return ratio <= budget ? 0 : 1;
}

}  // namespace dressup_bench
