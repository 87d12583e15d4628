// One frame of the busiest screen, engine step plus draw, beside SDL drawing as many plain
// textured quads in the same run: with the software renderer into a 640x1136 picture, and in a
// 540x960 window with the accelerated renderer (under Xvfb where there is no screen). Run by
// hand, not by ctest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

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

render::Reports& reports() {
  static std::ostringstream told;
  static render::Reports reports(told);
  return reports;
}

std::size_t drawnNodes() {
  engine::DrawWalk walk;
  return walk.walk(*engine::Director::instance().runningScene()).size();
}

void frames(benchmark::State& state, SDL_Renderer* renderer, bool present) {
  render::FrameRenderer frame(renderer, reports());
  engine::Director& director = engine::Director::instance();
  for (auto _ : state) {
    director.step();
    frame.draw(director);
    if (present) {
      SDL_RenderPresent(renderer);
    }
  }
  state.counters["nodes"] = static_cast<double>(drawnNodes());
  state.counters["draws"] = frame.counters().drawCalls;
  state.counters["binds"] = frame.counters().textureBinds;
}

// What the renderer's counters say of the running screen drawn at a phone's size.
void printCounters(const char* screen) {
  render::OffscreenFrame frame(1080, 1920, reports());
  frame.draw(engine::Director::instance());
  const render::RenderCounters& c = frame.renderer().counters();
  std::printf(
      "%s at 1080x1920: %d draw calls, %d binds, %d quads drawn, %d culled, %.1f MB of "
      "textures\n",
      screen, c.drawCalls, c.textureBinds, c.quadsDrawn, c.quadsCulled,
      static_cast<double>(c.textureBytes) / (1 << 20));
}

void quads(benchmark::State& state, SDL_Renderer* renderer, bool present) {
  render::SurfacePtr white = render::makeSurface(64, 64);
  SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  render::TexturePtr texture(SDL_CreateTextureFromSurface(renderer, white.get()));
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  const auto count = static_cast<int>(drawnNodes());
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < count; ++i) {
      const SDL_Rect at{(i * 37) % (width - 100), (i * 53) % (height - 100), 100, 100};
      SDL_RenderCopy(renderer, texture.get(), nullptr, &at);
    }
    if (present) {
      SDL_RenderPresent(renderer);
    }
  }
  state.counters["quads"] = count;
}

struct Software {
  render::SurfacePtr surface = render::makeSurface(640, 1136);
  render::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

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

void BM_FrameSoftware640x1136(benchmark::State& state) {
  frames(state, software().renderer.get(), false);
}
void BM_QuadsSoftware640x1136(benchmark::State& state) {
  quads(state, software().renderer.get(), false);
}
void BM_FrameWindow540x960(benchmark::State& state) {
  if (!windowed().renderer) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  frames(state, windowed().renderer.get(), true);
}
void BM_QuadsWindow540x960(benchmark::State& state) {
  if (!windowed().renderer) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  quads(state, windowed().renderer.get(), true);
}

BENCHMARK(BM_FrameSoftware640x1136)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QuadsSoftware640x1136)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FrameWindow540x960)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_QuadsWindow540x960)->Unit(benchmark::kMillisecond)->Repetitions(3);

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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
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
  return 0;
}
