/*
 * Holds the one route table in a function-local static, replaced whole on install.
 */
#include "app/SceneRoutes.h"

#include <utility>

namespace {

SceneRoutes& installed() {
  static SceneRoutes routes;
  return routes;
}

}  // namespace

const SceneRoutes& sceneRoutes() {
  return installed();
}

void installSceneRoutes(SceneRoutes routes) {
  installed() = std::move(routes);
}
