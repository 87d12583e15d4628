#pragma once

#include "app/SceneRoutes.h"
#include "platform/engine.h"

// The application object the engine drives: launch, background and foreground.
class GameApplication : public engine::Application {
 public:
  // The portrait design every screen is laid out on.
  static constexpr engine::Size designSize{640, 1136};

  // Installs the routes to the screens the layers below open, for the whole process.
  explicit GameApplication(SceneRoutes routes);

  void initSurfaceAttributes() override;
  // Fits the design to the window, initialises the store, analytics and open mode, starts
  // the music and runs the start loading screen.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop, mutes both channels and flushes the store.
  void applicationDidEnterBackground() override;
  // Restarts the frame loop and restores each channel whose switch is on.
  void applicationWillEnterForeground() override;

  // Asks the host how the application was opened; a host without the method leaves 0.
  int isOpenFromList();

  // One step of the banner squeeze: a node still at vertical scale 1 is shrunk from its
  // bottom edge by the banner's share of the window height.
  static void GetBannerHeight(engine::Node* node);
};

// Squeezes `node` vertically so that the top banner does not cover it: now, and every second
// until the banner reports a height. `node` keeps the squeeze for its life.
void viewScale(engine::Node* node);
