/*
 * Creates an unscaled layer and places it at GameLayerPositionX, GameLayerPositionY.
 */
#include "screens/common/ContentLayer.h"

#include "app/GameState.h"

std::shared_ptr<engine::Layer> createContentLayer() {
  auto layer = engine::Layer::create();
  layer->setScale(1);
  layer->setPosition(GameLayerPositionX, GameLayerPositionY);
  return layer;
}
