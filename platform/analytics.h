#pragma once

#include <memory>
#include <string_view>

namespace platform {

// The analytics service the game reports to. The game relies on nothing it returns.
class Analytics {
 public:
  virtual ~Analytics() = default;
  // Creates the service's application object for the host activity.
  virtual void createApp(std::string_view hostActivityClassPath) = 0;
  virtual void initialise() = 0;
  virtual void setCurrentScreen(std::string_view screenName, std::string_view screenClass) = 0;
};

// The installed service; one that reports nowhere until the host installs another.
Analytics& analytics();
// Installs `service`; null puts back the one that reports nowhere.
void setAnalytics(std::unique_ptr<Analytics> service);

}  // namespace platform
