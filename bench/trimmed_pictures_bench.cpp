// The first frame of a dressed dress-up screen at 1080x1920, drawn by a fresh software renderer
// so that every picture on show is read and made a texture: with the character's layers cut to
// their ink (the game's asset folder) beside the same pictures whole (the art build's untrimmed
// folder), measured in the same run. Each run also tells the texture memory of the pictures
// drawn. Run by hand, not by ctest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "DressUpScreen.h"
#include "engine/draw_walk.h"
#include "render/screenshot.h"

namespace {

constexpr engine::Size kWindow{1080, 1920};

// The bytes of the textures a frame of the running scene makes: one 4-byte pixel for each pixel
// of each picture's PNG, as the renderer loads them.
double drawnTextureMiB() {
  engine::DrawWalk walk;
  std::set<std::string> pictures;
  for (const auto& item : walk.walk(*engine::Director::instance().runningScene())) {
    if (!item.node->picture().empty() && engine::assets().knowsPicture(item.node->picture())) {
      pictures.insert(item.node->picture());
    }
  }
  double bytes = 0;
  for (const std::string& picture : pictures) {
    const engine::Size pixels = engine::assets().pictureArea(picture).size;
    bytes += 4.0 * pixels.width * pixels.height;
  }
  return bytes / (1 << 20);
}

void firstFrame(benchmark::State& state, const char* assetDir) {
  dressup_bench::LaunchedGame game(assetDir, kWindow);
  const auto screen = game.openDressUp(false);
  const MakeUpDressUp::View view(*screen);
  dressup_bench::dressEveryLayer(view);
  view.setSelectedDressItem(1, 2);
  view.SubPanelcome();
  dressup_bench::stepFor(1.1);
  std::ostringstream told;
  render::Reports reports(told);
  for (auto _ : state) {
    render::OffscreenFrame frame(static_cast<int>(kWindow.width), static_cast<int>(kWindow.height),
                                 reports);
    frame.draw(engine::Director::instance());
  }
  state.counters["texture_MiB"] = drawnTextureMiB();
}

void BM_FirstFrameUntrimmed(benchmark::State& state) {
  firstFrame(state, UNTRIMMED_ASSET_DIR);
}
void BM_FirstFrameTrimmed(benchmark::State& state) {
  firstFrame(state, GAME_ASSET_DIR);
}
BENCHMARK(BM_FirstFrameUntrimmed)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FirstFrameTrimmed)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.microseconds();
  const auto whole = times.find("BM_FirstFrameUntrimmed");
  const auto cut = times.find("BM_FirstFrameTrimmed");
  if (whole != times.end() && cut != times.end()) {
    std::printf("first frame, trimmed / untrimmed: %.2f\n", cut->second / whole->second);
  }
  benchmark::Shutdown();
  return 0;
}
