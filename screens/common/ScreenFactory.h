#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"

// Every screen is a layer class that names itself in `kClassName` and builds itself in
// `bool init()`. Its default constructor must not be user-provided, so that creation
// value-initialises it and every field starts at 0, false, null or empty.

// The screen built and ready, or null when its creation routine failed.
template <class Screen>
std::shared_ptr<Screen> createScreen() {
  auto screen = std::make_shared<Screen>();
  return screen->init() ? screen : nullptr;
}

// A new scene holding a new screen; a screen that fails to build leaves the scene empty.
// The scene reports the screen's class name to tools that show the running screen.
template <class Screen>
engine::ScenePtr createScreenScene() {
  auto scene = engine::Scene::create();
  scene->setScreenName(std::string(Screen::kClassName));
  if (auto screen = createScreen<Screen>()) {
    scene->addChild(std::move(screen));
  }
  return scene;
}
