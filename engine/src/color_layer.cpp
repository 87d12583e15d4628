/*
 * Keeps a layer's fill as the node's own colour and opacity, splitting the four-part colour on
 * construction and joining it again whenever the fill is asked for.
 */
#include "engine/color_layer.h"

namespace engine {

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
  return makePooled<ColorLayer>(color);
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
  auto layer = makePooled<ColorLayer>(color);
  layer->setContentSize({width, height});
  return layer;
}

ColorLayer::ColorLayer(Color4B color) {
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
}

Color4B ColorLayer::fillColor() const {
  const Color3B c = color();
  return {c.r, c.g, c.b, opacity()};
}

}  // namespace engine
