// The busiest screen's frame drawn by the renderer, beside the same frame drawn the cheapest way
// SDL allows in the same run: the very quads the renderer sent, each showing as many texels of a
// region as large as its picture, all from one atlas in one SDL_RenderGeometry call. With the
// software renderer into a 640x1136 picture, and in a 540x960 window with the accelerated
// renderer (GL under Xvfb where there is no screen). The renderer's draw should take at most 1.1
// times the batched one's wall time and 1.25 times its main thread's CPU. Run by hand, not by
// ctest; the last lines give the renderer's counters on the dress-up screen, a battle's reveal
// and its celebration at a phone's size (software), and in the window, where pictures come from
// the atlas pages and texts and particle shapes from the renderer's shared pages.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "BatchedFrame.h"
#include "RatioReporter.h"

#include "engine/director.h"
#include "engine/draw_walk.h"
#include "engine/scene.h"
#include "render/frame_renderer.h"
#include "render/screenshot.h"
#include "runner.h"
#include "script.h"

namespace {

// The dress-up screen with its panels in: the screen with the most nodes.
constexpr const char* kToBusiestScreen = R"(host interstitial "YES"
launch
until scene == MainScreen within 65
wait 3
tap "MS_Play.png"
until scene == LevelScreen within 2
wait 3
tap "LevelScreenLevel_1.png"
until scene == MakeUpDressUp within 3
wait 4
)";

// A first battle from the dress-up screen to its reveal, a few seconds in.
constexpr const char* kToReveal = R"(launch
until scene == MainScreen within 65
wait 3
tap "MS_Play.png"
until scene == LevelScreen within 2
wait 3
tap "LevelScreenLevel_2.png"
until scene == MakeUpDressUp within 6
until node "Opposite_Time_Done.png" scale == 1 within 52
tap "preview_Btn.png"[onscreen]
wait 1.2
tap "preview_Submit.png"[onscreen]
wait 1.3
tap "OpPoDP_Popup_Submit_Anyway.png"
wait 9
)";
// From there to the celebration after the third comparison.
constexpr const char* kToCelebration = "wait 25\n";

// Gathers the renderer's reports in a string instead of printing them among the results. The
// stream is declared first so that it outlives the reports built on it.
render::Reports& reports() {
  static std::ostringstream told;
  static render::Reports reports(told);
  return reports;
}

// Needs a running scene, since the pointer is dereferenced unchecked; main plays the script first
// to provide one.
std::size_t drawnNodes() {
  engine::DrawWalk walk;
  return walk.walk(*engine::Director::instance().runningScene()).size();
}

void frames(benchmark::State& state, SDL_Renderer* renderer) {
  render::FrameRenderer frame(renderer, reports());
  engine::Director& director = engine::Director::instance();
  frame.draw(director);  // loads what the frame shows
  for (auto _ : state) {
    frame.draw(director);
    SDL_RenderPresent(renderer);
  }
  state.counters["nodes"] = static_cast<double>(drawnNodes());
  state.counters["draws"] = static_cast<double>(frame.counters().drawCalls);
  state.counters["binds"] = static_cast<double>(frame.counters().textureBinds);
}

void batchedFrames(benchmark::State& state, SDL_Renderer* renderer) {
  const batched::BatchedFrame batched = batched::batchFrame(renderer, reports());
  if (!batched.problem.empty()) {
    state.SkipWithError(batched.problem.c_str());
    return;
  }
  for (auto _ : state) {
    batched.draw(renderer);
    SDL_RenderPresent(renderer);
  }
  state.counters["quads"] = static_cast<double>(batched.indices.size() / 6);
}

// The renderer draws into the surface, so the surface must be declared first: it is then created
// before the renderer and destroyed after it.
struct Software {
  render::SurfacePtr surface = render::makeSurface(640, 1136);
  render::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

// On failure the constructor leaves renderer null instead of stopping the program, and callers
// test for that. The window is declared first so that the renderer is released before it.
struct Window {
  Window() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return;
    }
    window.reset(SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_SHOWN));
    if (window) {
      renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    }
  }
  render::WindowPtr window;
  render::RendererPtr renderer;
};

Software& software() {
  static Software s;
  return s;
}
Window& windowed() {
  static Window w;
  return w;
}

void printCounters(const char* screen, const char* where, const render::FrameRenderer& frame) {
  const render::DrawCounters& c = frame.counters();
  const auto n = [](std::uint64_t count) { return static_cast<unsigned long long>(count); };
  std::printf(
      "%s %s: %llu draw calls, %llu binds, %llu quads drawn, %llu culled, %.1f MB of "
      "textures\n",
      screen, where, n(c.drawCalls), n(c.textureBinds), n(c.quadsDrawn), n(c.quadsCulled),
      static_cast<double>(c.textureBytes) / (1 << 20));
}

// What the renderer's counters say of the running screen drawn at a phone's size by the software
// renderer, and in the window by the accelerated one, which draws from the atlas pages.
void printCounters(const char* screen) {
  render::OffscreenFrame phone(1080, 1920, reports());
  phone.draw(engine::Director::instance());
  printCounters(screen, "at 1080x1920 (software)", phone.renderer());
  if (windowed().renderer) {
    render::FrameRenderer window(windowed().renderer.get(), reports());
    window.draw(engine::Director::instance());
    printCounters(screen, "in the 540x960 window", window);
  }
}

void BM_FrameSoftware640x1136(benchmark::State& state) {
  frames(state, software().renderer.get());
}
void BM_BatchedSoftware640x1136(benchmark::State& state) {
  batchedFrames(state, software().renderer.get());
}
void BM_FrameWindow540x960(benchmark::State& state) {
  if (!windowed().renderer) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  frames(state, windowed().renderer.get());
}
void BM_BatchedWindow540x960(benchmark::State& state) {
  if (!windowed().renderer) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  batchedFrames(state, windowed().renderer.get());
}

BENCHMARK(BM_FrameSoftware640x1136)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_BatchedSoftware640x1136)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FrameWindow540x960)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_BatchedWindow540x960)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The medians' ratios, each against its budget; false when one is over.
bool ratiosWithin(const RatioReporter& reporter) {
  const auto& times = reporter.microseconds();
  bool within = true;
  for (const char* target : {"Software640x1136", "Window540x960"}) {
    const auto frame = times.find(std::string("BM_Frame") + target);
    const auto batched = times.find(std::string("BM_Batched") + target);
    if (frame == times.end() || batched == times.end()) {
      continue;
    }
    const double wall = frame->second / batched->second;
    const double cpu =
        reporter.cpuTimes().at(frame->first) / reporter.cpuTimes().at(batched->first);
    std::printf(
        "%s: wall %.2f of the batched frame (budget 1.10), main-thread CPU %.2f (budget "
        "1.25)\n",
        target, wall, cpu);
    within = within && wall <= 1.10 && cpu <= 1.25;
  }
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  render::SdlLibraries sdl(0);
  playtest::Options options;
  options.window = {640, 1136};
  options.assets = GAME_ASSET_DIR;
  std::ostringstream quiet;
  auto runner = std::make_unique<playtest::Runner>(options, quiet, std::cerr);
  if (runner->run(playtest::parseScript(kToBusiestScreen)) != 0) {
    std::cerr << "draw_bench: the busiest screen was not reached:\n" << quiet.str();
    return 1;
  }
  if (windowed().renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(windowed().renderer.get(), &info);
    std::printf("window renderer: %s\n", info.name);
  }
  printCounters("dress-up");
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const bool within = ratiosWithin(reporter);
  runner.reset();  // one game at a time
  playtest::Runner battle(options, quiet, std::cerr);
  if (battle.run(playtest::parseScript(kToReveal)) != 0) {
    std::cerr << "draw_bench: the reveal was not reached:\n" << quiet.str();
    return 1;
  }
  printCounters("reveal");
  if (battle.run(playtest::parseScript(kToCelebration)) != 0) {
    std::cerr << "draw_bench: the celebration was not reached:\n" << quiet.str();
    return 1;
  }
  printCounters("celebration");
  return within ? 0 : 1;
}
