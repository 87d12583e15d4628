#pragma once

#include <functional>
#include <string>

namespace engine {

// Rendering surface request: bits per channel and buffer depths.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
  bool operator==(const SurfaceAttributes&) const = default;
};

// The object the engine drives: told when launching ends and when the app leaves and returns.
// There is one at a time: constructing a second while one lives throws std::logic_error.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The live application, null when there is none.
  static Application* instance();

  virtual void initSurfaceAttributes() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setSurfaceAttributes(const SurfaceAttributes& attributes);
  static SurfaceAttributes surfaceAttributes();
};

// Asks the platform to open a URL; the hosting program decides what that does. With no handler
// installed nothing happens.
void openUrl(const std::string& url);
void setUrlHandler(std::function<void(const std::string&)> handler);

}  // namespace engine
