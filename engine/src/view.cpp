/*
 * Converts between window pixels, whose y grows downwards, and design coordinates, whose y grows
 * upwards. The setters validate and store their input, then call update(), which derives the
 * scales and the effective design size that the conversions and visibleSize() read.
 */
#include "engine/view.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

void requirePositive(Size s, const char* what) {
  // The finite check also stops infinities, which would pass the comparison with zero.
  if (!(std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0)) {
    throw std::invalid_argument(std::string(what) + " must be positive, got " +
                                std::to_string(s.width) + " x " + std::to_string(s.height));
  }
}

}  // namespace

// With the design equal to the frame, both scales start at 1 under any policy.
View::View(std::string name, Size frameSize)
    : name_(std::move(name)), frameSize_(frameSize), requestedDesign_(frameSize) {
  requirePositive(frameSize, "frame size");
  update();
}

void View::setFrameSize(Size pixels) {
  requirePositive(pixels, "frame size");
  frameSize_ = pixels;
  update();
}

void View::setDesignResolution(Size design, ResolutionPolicy policy) {
  requirePositive(design, "design resolution");
  requestedDesign_ = design;
  policy_ = policy;
  update();
}

void View::update() {
  // Doubles keep the widened side exact to float precision (1536 x 2048 gives 852, not 851.99).
  const double fw = frameSize_.width;
  const double fh = frameSize_.height;
  const double dw = requestedDesign_.width;
  const double dh = requestedDesign_.height;
  double sx = fw / dw;
  double sy = fh / dh;
  // Starts again from the request, not the last result, so a side widened for one frame size does
  // not carry into the next.
  design_ = requestedDesign_;
  switch (policy_) {
    case ResolutionPolicy::kExactFit:
      break;
    case ResolutionPolicy::kFixedWidth:
      // A 500 x 800 design in a 1000 x 2000 frame scales by 2 on both axes, and its height becomes
      // 1000.
      sy = sx;
      design_.height = static_cast<float>(fh / sx);
      break;
    case ResolutionPolicy::kFixedHeight:
      sx = sy;
      design_.width = static_cast<float>(fw / sy);
      break;
  }
  scaleX_ = static_cast<float>(sx);
  scaleY_ = static_cast<float>(sy);
}

Size View::visibleSize() const {
  return design_;
}

Vec2 View::visibleOrigin() const {
  return {0, 0};
}

// The design always spans the whole frame, so the window's bottom edge is design y = 0.
Vec2 View::windowToDesign(Vec2 pixel) const {
  return {pixel.x / scaleX_, (frameSize_.height - pixel.y) / scaleY_};
}

Vec2 View::designToWindow(Vec2 design) const {
  return {design.x * scaleX_, frameSize_.height - design.y * scaleY_};
}

Rect View::designRectToWindow(const Rect& design) const {
  // Flipping y makes the design's top edge, maxY, the window rectangle's origin.
  const Vec2 topLeft = designToWindow({design.minX(), design.maxY()});
  return {topLeft, {design.size.width * scaleX_, design.size.height * scaleY_}};
}

}  // namespace engine
