#pragma once

#include <memory>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace engine {

// A layer filled with one colour. The fill's colour and alpha are the node's colour and
// opacity, so tints and fades act on the fill.
class ColorLayer : public Layer {
 public:
  // Fills the design area.
  static std::shared_ptr<ColorLayer> create(Color4B color);
  static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
  explicit ColorLayer(Color4B color);

  std::string_view kind() const override { return "colorlayer"; }
  Color4B fillColor() const;
};

}  // namespace engine
