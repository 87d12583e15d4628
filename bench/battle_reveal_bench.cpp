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
#include <memory>

#include "DressUpScreen.h"

namespace {

// From the opponent's entrance: 2.5 s to the first comparison, 3 × 6.7 s of comparisons, 4.5 s
// of finale and 2.7 s to the Next button, then a few seconds of the celebration's loops.
constexpr std::uint64_t kRevealFrames = std::uint64_t{60} * 35;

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
    if (++frames == kRevealFrames) {
      state.PauseTiming();
      reveal.restart();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(reveal.nodeCount());
}

// The node count of the screen halfway through its reveal, for the synthetic frame.
int revealNodeCount() {
  Reveal reveal;
  stepFor(15);
  return static_cast<int>(reveal.nodeCount());
}

}  // namespace

int main(int argc, char** argv) {
  return dressup_bench::compareWithSyntheticFrame(argc, argv, "BM_RevealFrame", BM_RevealFrame,
                                                  revealNodeCount, 2.0);
}
