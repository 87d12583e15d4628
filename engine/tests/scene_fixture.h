#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "test_support.h"

namespace engine::testing {

// A running scene on a 640 x 1136 window that maps one pixel to one design unit, with the
// pictures of the catalog only. Touches are given in design units.
class SceneFixture : public test::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    assets().clear();
    textureCache().purge();
    Director& director = Director::instance();
    director.setView(std::make_unique<View>("test", Size{640, 1136}));
    director.view()->setDesignResolution({640, 1136}, ResolutionPolicy::kExactFit);
    scene_ = Scene::create();
    director.runWithScene(scene_);
    director.step();
  }

  void TearDown() override {
    DirectorTest::TearDown();
    textureCache().purge();
    assets().clear();
  }

  Scene& scene() { return *scene_; }
  static EventDispatcher& dispatcher() { return Director::instance().eventDispatcher(); }
  static Vec2 pixel(Vec2 design) { return Director::instance().view()->designToWindow(design); }

  static void touchBegan(Vec2 p, int id = 1) { dispatcher().queueTouchBegan(id, pixel(p)); }
  static void touchMoved(Vec2 p, int id = 1) { dispatcher().queueTouchMoved(id, pixel(p)); }
  static void touchEnded(Vec2 p, int id = 1) { dispatcher().queueTouchEnded(id, pixel(p)); }
  static void step() { Director::instance().step(); }
  static void step(Time dt) { Director::instance().step(dt); }

 private:
  std::shared_ptr<Scene> scene_;
};

// A listener in the manner of a screen's own: claims every touch, never swallows, and keeps
// what it heard.
struct RecordingListener {
  int began = 0;
  int moved = 0;
  int ended = 0;
  Vec2 firstPoint;
  Vec2 lastPoint;

  std::shared_ptr<TouchListener> make() {
    auto listener = std::make_shared<TouchListener>();
    listener->onBegan = [this](const Touch& t) {
      ++began;
      firstPoint = lastPoint = t.location;
      return true;
    };
    listener->onMoved = [this](const Touch& t) {
      ++moved;
      lastPoint = t.location;
    };
    listener->onEnded = [this](const Touch& t) {
      ++ended;
      lastPoint = t.location;
    };
    return listener;
  }
};

}  // namespace engine::testing
