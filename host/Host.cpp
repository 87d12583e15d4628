/*
 * Records analytics and opened URLs, and merges the URLs with the host calls in order.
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
    urls_.push_back({hostCalls().size(), url});
  });
}

Host::~Host() {
  // The handler holds `this`, so it must go before the object does.
  engine::setUrlHandler({});
  platform::setAnalytics(nullptr);
}

std::vector<std::string> Host::calls() const {
  const std::vector<std::string> received = hostCalls();
  std::vector<std::string> calls;
  auto url = urls_.begin();
  // One extra round places URLs opened after the last call: with two calls, those at i = 2.
  for (std::size_t i = 0; i <= received.size(); ++i) {
    for (; url != urls_.end() && url->hostCallsBefore == i; ++url) {
      calls.push_back("openURL(" + url->url + ")");
    }
    if (i < received.size()) {
      calls.push_back(received[i]);
    }
  }
  return calls;
}

}  // namespace simhost
