// One frame of the dress-up screen during a battle's reveal, step and draw, beside a plain
// frame doing the same work, measured in the same run.
//
// The reveal frame steps the real screen from the opponent's entrance through the three
// comparisons (point boxes flipping, stars flying, tallies counting) into the finale, with both
// characters dressed, and starts over, off the clock, as the celebration begins. The game should
// cost no more than 1.5 plain frames: as many actions and timers over plain structs, and the
// same quads drawn from one atlas in one call, sampled every 2.5 s. The celebration is left out:
// SDL 2.26's software renderer faults drawing its turned light from an atlas, so the plain frame
// cannot draw it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "DressUpScreen.h"

namespace {

// From the opponent's entrance: 2.5 s to the first comparison, 3 × 6.7 s of comparisons, 4.5 s
// of finale and 2.7 s to the Next button and the celebration.
constexpr std::uint64_t kRevealFrames = std::uint64_t{60} * 30;
constexpr int kSamples = 12;  // every 2.5 s of those

using dressup_bench::stepFor;

// A launched game whose dress-up screen, in battle mode, has just sent the player's look in.
class Reveal {
 public:
  Reveal() { restart(); }

  void restart() {
    screen_ = game_.openDressUp(true);
    dressup_bench::dressEveryLayer(view());
    view().clock().opponentDoneBadge->setScale(1);
    view().setBattleSubmitPressed(true);
    view().viewComplete();
  }

  std::size_t nodeCount() const { return dressup_bench::LaunchedGame::nodeCount(); }

 private:
  MakeUpDressUp::View view() const { return MakeUpDressUp::View(*screen_); }

  dressup_bench::LaunchedGame game_;
  std::shared_ptr<MakeUpDressUp> screen_;
};

void BM_RevealFrame(benchmark::State& state) {
  Reveal reveal;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::Director::instance().step();
    dressup_bench::drawFrame();
    if (++frames == kRevealFrames) {
      state.PauseTiming();
      reveal.restart();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(reveal.nodeCount());
}

// The work of a frame every 2.5 s through the reveal, for the plain frame.
std::vector<dressup_bench::FrameWork> revealFrameWork() {
  Reveal reveal;
  std::vector<dressup_bench::FrameWork> samples;
  for (int i = 0; i < kSamples; ++i) {
    stepFor(2.5);
    samples.push_back(dressup_bench::workNow());
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  return dressup_bench::compareWithPlainFrame(argc, argv, "BM_RevealFrame", BM_RevealFrame,
                                              revealFrameWork, 1.5);
}
