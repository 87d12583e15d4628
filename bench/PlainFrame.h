#pragma once

// A frame's actions and timers written by hand over plain structs: tweens of the synthetic
// scene's four kinds writing floats, and timers counting their fires, with no engine at all.
// The yardstick the engine's frames are measured against.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "SyntheticScene.h"
#include "engine/easing.h"

namespace plain {

struct Node {
  float x = 100, y = 200, scale = 1, opacity = 255;
};

struct Tween {
  float* out[2];
  float from[2];
  float to[2];
  std::int64_t elapsed = 0;
  std::int64_t duration = 0;
  synthetic::Phase phases[2];
  int phase = 0;
};

struct Timer {
  std::int64_t interval = 0;
  std::int64_t accumulated = 0;
};

// `tweens` looping tweens over as many nodes and `timers` timers, half firing every frame and
// half every 0.1 s, stepped one 1/60 s frame at a time.
class Frame {
 public:
  Frame(int tweens, int timers) : nodes_(static_cast<std::size_t>(tweens)) {
    for (int i = 0; i < tweens; ++i) {
      tweens_.push_back(tweenFor(i, nodes_[static_cast<std::size_t>(i)]));
    }
    timers_.resize(static_cast<std::size_t>(timers));
    for (int i = 0; i < timers; ++i) {
      timers_[static_cast<std::size_t>(i)].interval =
          i % 2 == 0 ? 0 : std::llround(synthetic::kTimerInterval * 1e6);
    }
  }

  void step() {
    ++frame_;
    const std::int64_t end = std::llround(static_cast<double>(frame_) * 1e6 / 60);
    const std::int64_t dt = end - now_;
    now_ = end;
    for (Timer& t : timers_) {
      t.accumulated += dt;
      while (t.accumulated >= t.interval) {
        ++fired_;
        if (t.interval == 0) {
          t.accumulated = 0;
          break;
        }
        t.accumulated -= t.interval;
      }
    }
    for (Tween& t : tweens_) {
      t.elapsed += dt;
      if (t.elapsed >= t.duration) {
        t.elapsed -= t.duration;
        t.phase ^= 1;
        std::swap(t.from, t.to);
      }
      const synthetic::Phase& p = t.phases[t.phase];
      const float progress =
          static_cast<float>(static_cast<double>(t.elapsed) / static_cast<double>(t.duration));
      const float e = p.eased ? engine::ease(p.kind, progress, p.parameter) : progress;
      *t.out[0] = std::lerp(t.from[0], t.to[0], e);
      *t.out[1] = std::lerp(t.from[1], t.to[1], e);
    }
    benchmark::ClobberMemory();
  }

  std::int64_t fired() const { return fired_; }

 private:
  static Tween tweenFor(int i, Node& n) {
    const synthetic::Motion& m = synthetic::kMotions[i % 4];
    Tween t;
    t.duration = std::llround(m.duration * 1e6);
    t.phases[0] = m.there;
    t.phases[1] = m.back;
    switch (i % 4) {
      case 0:
        t.out[0] = &n.x;
        t.out[1] = &n.y;
        t.from[0] = 100;
        t.from[1] = 200;
        t.to[0] = 150;
        t.to[1] = 200;
        break;
      case 1:
        t.out[0] = t.out[1] = &n.scale;
        t.from[0] = t.from[1] = 1;
        t.to[0] = t.to[1] = 1.2f;
        break;
      case 2:
        t.out[0] = t.out[1] = &n.opacity;
        t.from[0] = t.from[1] = 255;
        t.to[0] = t.to[1] = 100;
        break;
      default:
        t.out[0] = &n.x;
        t.out[1] = &n.y;
        t.from[0] = 100;
        t.from[1] = 200;
        t.to[0] = 300;
        t.to[1] = 400;
        break;
    }
    return t;
  }

  std::vector<Node> nodes_;
  std::vector<Tween> tweens_;
  std::vector<Timer> timers_;
  std::int64_t frame_ = 0;
  std::int64_t now_ = 0;
  std::int64_t fired_ = 0;
};

}  // namespace plain
