/*
 * Fits the device's screen into the output and converts mouse positions back to device pixels. The
 * constructor fixes the scale and the rectangle once, so a resized window needs a new Letterbox.
 * Both conversions to device pixels go through toOutput() first.
 */
#include "desktop/letterbox.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Letterbox::Letterbox(engine::Size device, engine::Size points, engine::Size pixels)
    : device_(device),
      pointToPixel_{pixels.width / std::max(points.width, 1.0f),
                    pixels.height / std::max(points.height, 1.0f)} {
  // The smaller ratio lets both sides fit. A 1080 by 1920 device in 1280 by 720 pixels scales by
  // 0.375 to 405 by 720, with its left edge at 437.
  const float scale = std::min(pixels.width / std::max(device.width, 1.0f),
                               pixels.height / std::max(device.height, 1.0f));
  const int w = std::max(static_cast<int>(std::lround(device.width * scale)), 1);
  const int h = std::max(static_cast<int>(std::lround(device.height * scale)), 1);
  screen_ = {(static_cast<int>(pixels.width) - w) / 2, (static_cast<int>(pixels.height) - h) / 2, w,
             h};
}

engine::Vec2 Letterbox::toOutput(engine::Vec2 point) const {
  return {point.x * pointToPixel_.x, point.y * pointToPixel_.y};
}

engine::Vec2 Letterbox::toDeviceClamped(engine::Vec2 point) const {
  const engine::Vec2 pixel = toOutput(point);
  // The far edge is included, so a clamped result can equal the device's full width or height.
  const float x =
      std::clamp(pixel.x - static_cast<float>(screen_.x), 0.0f, static_cast<float>(screen_.w));
  const float y =
      std::clamp(pixel.y - static_cast<float>(screen_.y), 0.0f, static_cast<float>(screen_.h));
  return {x * device_.width / static_cast<float>(screen_.w),
          y * device_.height / static_cast<float>(screen_.h)};
}

std::optional<engine::Vec2> Letterbox::toDevice(engine::Vec2 point) const {
  const engine::Vec2 pixel = toOutput(point);
  // The right and bottom edges count as bar, so neighbouring pixels never claim the same position.
  if (pixel.x < static_cast<float>(screen_.x) || pixel.y < static_cast<float>(screen_.y) ||
      pixel.x >= static_cast<float>(screen_.x + screen_.w) ||
      pixel.y >= static_cast<float>(screen_.y + screen_.h)) {
    return std::nullopt;
  }
  return toDeviceClamped(point);
}

}  // namespace desktop
