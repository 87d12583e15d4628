#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/Bannerly.h"
#include "engine/automation.h"
#include "host/SimHost.h"
#include "tests/game_fixture.h"

// A launched game on the simulated host on a 1080 x 1920 window, ready to show the screen under
// test.
class ScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    host_ = std::make_unique<simhost::SimHost>();
    engine::Director::instance().setView(
        std::make_unique<engine::View>("window", engine::Size{1080, 1920}));
    launch();
    const auto before = engine::hostCalls().log().size();
    Bannerly::hideIconAd();
    const auto call = engine::hostCalls().log().at(before);
    hideIconAd_ = call.method.name + "(" + engine::formatHostArgs(call.args) + ")";
  }

  void TearDown() override {
    GameTest::TearDown();
    host_.reset();
  }

  simhost::SimHost& host() { return *host_; }
  static engine::Director& director() { return engine::Director::instance(); }

  // Makes `scene` the only scene and runs its first frame; host calls and sounds are counted
  // from its creation on.
  void show(engine::ScenePtr (*createScene)()) {
    mark();
    director().replaceStack(createScene());
    director().step();
  }

  // Pushes `scene` over the running one and runs a frame, counting from its creation.
  void push(engine::ScenePtr (*createScene)()) {
    mark();
    director().pushScene(createScene());
    director().step();
  }

  // The screen of the running scene, as its class.
  template <class Screen>
  Screen& running() {
    auto* scene = director().runningScene();
    Screen* screen = nullptr;
    if (scene != nullptr && !scene->children().empty()) {
      screen = dynamic_cast<Screen*>(scene->children().front().get());
    }
    if (screen == nullptr) {
      throw std::logic_error("the running scene does not hold that screen");
    }
    return *screen;
  }

  void mark() {
    callsMark_ = host_->callLog().since(0).next;
    soundsMark_ = audio().effectsPlayed().size();
  }
  std::vector<std::string> callsSinceMark() const {
    return host_->callLog().since(callsMark_).calls;
  }
  int calledSinceMark(const std::string& call) const {
    const auto calls = callsSinceMark();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  std::vector<std::string> soundsSinceMark() {
    auto all = audio().effectsPlayed();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(soundsMark_, all.size())),
            all.end()};
  }

  // Screen class names of the scene stack, bottom to top.
  static std::vector<std::string> stack() {
    std::vector<std::string> names;
    for (const auto* scene : director().sceneStack()) {
      names.push_back(scene->screenName());
    }
    return names;
  }
  static std::string runningName() {
    const auto* scene = director().runningScene();
    return scene != nullptr ? scene->screenName() : "none";
  }

  std::string property(const std::string& selector, const std::string& name) const {
    return automation_.property(selector, name);
  }

  // A numeric property in design units of the scene.
  double number(const std::string& selector, const std::string& name) const {
    return std::stod(property(selector, name));
  }

  // What the host receives when the icon ad is taken away, on this window.
  const std::string& hideIconAdCall() const { return hideIconAd_; }

  engine::Automation automation_;

 private:
  std::unique_ptr<simhost::SimHost> host_;
  std::uint64_t callsMark_ = 0;
  std::size_t soundsMark_ = 0;
  std::string hideIconAd_;
};
