#pragma once

#include <optional>

#include "engine/geometry.h"

namespace desktop {

// A rectangle of whole pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The device's screen shown in an output of another shape: the largest rectangle of the device's
// aspect that fits, centred, with bars beside it or above and below it.
class Letterbox {
 public:
  // `points` is the window's size as the desktop measures it (mouse positions come in it),
  // `pixels` the size of what is drawn into; they differ on a high-density display.
  Letterbox(engine::Size device, engine::Size points, engine::Size pixels);

  // Where the device's screen sits, in output pixels.
  PixelRect screen() const { return screen_; }
  // A mouse position in window points as a pixel of the device; nothing over the bars.
  std::optional<engine::Vec2> toDevice(engine::Vec2 point) const;
  // The same, kept to the nearest edge: a finger that slides onto a bar stays on the screen.
  engine::Vec2 toDeviceClamped(engine::Vec2 point) const;
  // A window point as an output pixel.
  engine::Vec2 toOutput(engine::Vec2 point) const;

 private:
  engine::Size device_;
  engine::Vec2 pointToPixel_;
  PixelRect screen_;
};

}  // namespace desktop
