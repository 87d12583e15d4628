#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

namespace {

// Fills the design area of the view, or the default design before a view exists.
void fillDesignArea(Node& node) {
  node.setIgnoreAnchorForPosition(true);
  node.setAnchorPoint({0.5f, 0.5f});
  node.setContentSize(Director::instance().winSize());
}

}  // namespace

std::shared_ptr<Layer> Layer::create() {
  return makePooled<Layer>();
}
Layer::Layer() {
  fillDesignArea(*this);
}

std::shared_ptr<Scene> Scene::create() {
  return makePooled<Scene>();
}
Scene::Scene() {
  fillDesignArea(*this);
}

}  // namespace engine
