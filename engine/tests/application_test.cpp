/*
 * Checks the application's global state: the single live instance, the stored surface attributes
 * and the replaceable URL handler.
 */
#include "engine/application.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

class TestApplication : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(Application, OneLiveInstanceAtATime) {
  // Needs a process in which no other Application is alive at this point.
  EXPECT_EQ(Application::instance(), nullptr);
  {
    TestApplication first;
    EXPECT_EQ(Application::instance(), &first);
    // The refused second object must not unregister the first, which the next line confirms.
    EXPECT_THROW(TestApplication{}, std::logic_error);
    EXPECT_EQ(Application::instance(), &first);
  }
  EXPECT_EQ(Application::instance(), nullptr);
  TestApplication next;
  EXPECT_EQ(Application::instance(), &next);
}

TEST(Application, SurfaceAttributesAreKept) {
  const SurfaceAttributes requested{5, 6, 5, 0, 16, 0, 4};
  Application::setSurfaceAttributes(requested);
  EXPECT_EQ(Application::surfaceAttributes(), requested);
}

TEST(OpenUrl, GoesToTheInstalledHandlerOnly) {
  std::vector<std::string> opened;
  setUrlHandler([&opened](const std::string& url) { opened.push_back(url); });
  openUrl("https://example.com/game");
  // An empty handler turns later calls into no-ops, and also drops the callback that refers to the
  // local `opened` before it goes out of scope.
  setUrlHandler({});
  openUrl("https://example.com/ignored");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/game"});
}

}  // namespace
}  // namespace engine
