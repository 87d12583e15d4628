#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"

namespace simhost {

// Stands in for the analytics service: remembers what the game reported, in order.
class RecordingAnalytics final : public platform::Analytics {
 public:
  void createApp(std::string_view hostActivityClassPath) override;
  void initialise() override;
  void setCurrentScreen(std::string_view screenName, std::string_view screenClass) override;

  // The last screen name reported; empty before the first.
  const std::string& screenName() const { return screenName_; }
  // Every report as "createApp(PATH)", "initialise()" or "setCurrentScreen(NAME,CLASS)".
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::string screenName_;
  std::vector<std::string> events_;
};

}  // namespace simhost
