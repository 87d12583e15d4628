#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

enum class ResolutionPolicy { kExactFit, kFixedWidth, kFixedHeight };

// The rendering view: window size in pixels and how the design resolution maps onto it.
// Window pixels have their origin at the top-left with y down; design units have their
// origin at the bottom-left with y up.
class View {
 public:
  // Starts with the design equal to the frame size, fitted exactly.
  explicit View(std::string name, Size frameSize = {640, 1136});

  const std::string& name() const { return name_; }
  Size frameSize() const { return frameSize_; }
  void setFrameSize(Size pixels);

  // For fixed width (height) the design height (width) is widened to the window's aspect.
  void setDesignResolution(Size design, ResolutionPolicy policy);
  Size designResolution() const { return design_; }
  ResolutionPolicy policy() const { return policy_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  Size visibleSize() const;
  Vec2 visibleOrigin() const;

  // Window pixels to design units, and back.
  Vec2 windowToDesign(Vec2 pixel) const;
  Vec2 designToWindow(Vec2 design) const;
  // A design-unit rectangle as window pixels: left, top measured from the top edge, width, height.
  Rect designRectToWindow(const Rect& design) const;

 private:
  void update();

  std::string name_;
  Size frameSize_;
  Size requestedDesign_{640, 1136};
  Size design_{640, 1136};
  ResolutionPolicy policy_ = ResolutionPolicy::kExactFit;
  float scaleX_ = 1;
  float scaleY_ = 1;
};

}  // namespace engine
