#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "render/counters.h"
#include "render/resources.h"
#include "render/sdl.h"

namespace desktop {

// What a frame cost, over the last second of real time, for the developer's overlay: frames
// shown a second, the engine's step and the draw in milliseconds, the draw calls and texture
// memory of the last frame drawn, and the running scene's node count.
class DevOverlay {
 public:
  void toggle() { shown_ = !shown_; }
  void setShown(bool shown) { shown_ = shown; }

  // The engine stepped `frames` frames in `seconds` of real time.
  void stepped(int frames, double seconds);
  // A frame was drawn at real time `now`, taking `seconds`.
  void drew(double now, double seconds, const render::DrawCounters& counters, std::size_t nodes);

  std::vector<std::string> lines() const;
  void draw(SDL_Renderer* renderer, render::Fonts& fonts, const SDL_Rect& screen) const;

 private:
  struct Drawn {
    double at;
    double seconds;
  };
  static constexpr double kSpanSeconds = 1;

  bool shown_ = false;
  std::deque<Drawn> drawn_;
  double stepSeconds_ = 0;  // over the frames below
  int stepFrames_ = 0;
  double stepShown_ = 0;  // milliseconds per engine step over the last span
  double lastSpanStart_ = -1;
  render::DrawCounters counters_;
  std::size_t nodes_ = 0;
};

}  // namespace desktop
