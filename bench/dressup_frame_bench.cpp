// One frame of the dress-up screen at its busiest in a single play, step and draw, beside a
// plain frame doing the same work, measured in the same run.
//
// Both item lists and the category list are filled, every layer of the character is dressed,
// the chosen item pulses, the five sparkles emit, the more-coins popup turns its rays and pulses
// its video button, and 25 coins of a grant fly to the coin panel and count the label up. The
// grant starts over, off the clock, when its last coin lands, so the flight is always in the
// figure. The game should cost no more than 1.5 plain frames: as many actions and timers over
// plain structs, and the same quads drawn from one atlas in one call.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "DressUpScreen.h"

namespace {

// The last coin of a grant lands 3.3 s after it starts.
constexpr std::uint64_t kGrantFrames = 60 * 33 / 10;

class BusyPlay {
 public:
  BusyPlay() {
    screen_ = game_.openDressUp(false);
    dressup_bench::dressEveryLayer(view());
    view().setSelectedDressItem(1, 2);
    view().SubPanelcome();
    dressup_bench::stepFor(1.1);
    view().MoreCoinPopupOpn();
    dressup_bench::stepFor(1.1);
    for (auto* effect : {&view().character().toolCompltPart, &view().character().mkToolCompltPart,
                         &view().character().toolCompleteParticle, &view().character().fallingStar,
                         &view().character().charDressParticle}) {
      (*effect)->resetSystem();
    }
    startGrant();
  }

  void startGrant() {
    view().controls().background->stopAllActions();
    isRewardVideoCall = true;
    view().AddMoreCoin(100);
  }

 private:
  MakeUpDressUp::View view() const { return MakeUpDressUp::View(*screen_); }

  dressup_bench::LaunchedGame game_;
  std::shared_ptr<MakeUpDressUp> screen_;
};

void BM_DressUpFrame(benchmark::State& state) {
  BusyPlay play;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine::Director::instance().step();
    dressup_bench::drawFrame();
    if (++frames == kGrantFrames) {
      state.PauseTiming();
      play.startGrant();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(dressup_bench::LaunchedGame::nodeCount());
}

// The work of a frame while the coins are in flight, for the plain frame.
std::vector<dressup_bench::FrameWork> busyFrameWork() {
  BusyPlay play;
  dressup_bench::stepFor(1);
  return {dressup_bench::workNow()};
}

}  // namespace

int main(int argc, char** argv) {
  return dressup_bench::compareWithPlainFrame(argc, argv, "BM_DressUpFrame", BM_DressUpFrame,
                                              busyFrameWork, 1.5);
}
