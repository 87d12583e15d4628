/*
 * Connects the game's analytics and URL opening to this object while it lives, and detaches both
 * when it is destroyed.
 */
#include "host/Host.h"

#include <memory>

#include "engine/application.h"
#include "platform/analytics.h"

namespace simhost {

Host::Host() {
  auto analytics = std::make_unique<RecordingAnalytics>();
  analytics_ = analytics.get();
  platform::setAnalytics(std::move(analytics));
  engine::setUrlHandler([this](const std::string& url) {
    // Pending host calls are logged first, so the URL lands after the calls made before it.
    catchUp();
    record("openURL(" + url + ")");
  });
}

Host::~Host() {
  engine::setUrlHandler({});
  platform::setAnalytics(nullptr);
}

const CallLog& Host::callLog() const {
  catchUp();
  return log_;
}

std::vector<std::string> Host::calls() const {
  return callLog().since(0).calls;
}

}  // namespace simhost
