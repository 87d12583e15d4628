#include "desktop/loop.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "desktop/frame_pacer.h"
#include "engine/director.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// While the loop stands the window still draws what changes over it: an ad's countdown.
constexpr int kStandingRedrawMs = 100;

engine::Director& director() {
  return engine::Director::instance();
}

}  // namespace

void playAsPlayer(GameWindow& window) {
  FramePacer pacer;
  Clock::time_point last = Clock::now();
  for (;;) {
    if (!window.handlePending() || director().hasEnded()) {
      return;
    }
    window.updateOverlays();
    if (!director().isAnimating()) {
      // In the background the frame loop stands: nothing is owed for the time it stood.
      window.show();
      if (!window.waitForEvent(kStandingRedrawMs)) {
        return;
      }
      pacer.restart();
      last = Clock::now();
      continue;
    }
    const Clock::time_point now = Clock::now();
    const int frames = pacer.framesFor(now - last);
    last = now;
    // A frame that ends the game ends the catching up too: a step after the end would be
    // recorded, and the recording could not be replayed past the end.
    for (int i = 0; i < frames && director().isAnimating() && !director().hasEnded(); ++i) {
      window.stepGame();
    }
    if (frames > 0) {
      window.show();
    }
    std::this_thread::sleep_for(pacer.untilNextFrame());
  }
}

void followScript(GameWindow& window, engine::Automation& automation, std::optional<double> speed) {
  auto pacer = std::make_shared<ScriptPacer>(speed, Clock::now());
  auto frameEnded = std::make_shared<Clock::time_point>(Clock::now());
  automation.setFrameObserver([&window, pacer, frameEnded] {
    window.noteScriptFrame(std::chrono::duration<double>(Clock::now() - *frameEnded).count());
    if (!window.handlePending()) {
      throw std::runtime_error("the window was closed");
    }
    window.updateOverlays();
    if (window.isCovered()) {
      // The ad stands the game's clock: the script goes on once it is closed.
      while (window.isCovered()) {
        window.show();
        if (!window.waitForEvent(10)) {
          throw std::runtime_error("the window was closed");
        }
        window.updateOverlays();
      }
      pacer->restart(Clock::now());
    }
    const ScriptPacer::Decision decision = pacer->afterFrame(Clock::now());
    if (decision.show) {
      window.show();
    }
    std::this_thread::sleep_until(Clock::now() + decision.wait);
    *frameEnded = Clock::now();
  });
  automation.setStandingWait([&window, pacer] {
    // Only the world outside can bring the game back: the focus, or an ad closing.
    window.show();
    const bool open = window.waitForEvent(kStandingRedrawMs);
    window.updateOverlays();
    pacer->restart(Clock::now());
    return open;
  });
}

void holdOpen(GameWindow& window) {
  while (window.waitForEvent(kStandingRedrawMs)) {
    window.updateOverlays();
    window.show();
  }
}

}  // namespace desktop
