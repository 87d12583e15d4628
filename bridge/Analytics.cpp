/*
 * Forwards to the service from platform::analytics(), creating the app for AppActivityPath1 before
 * initialising it.
 */
#include "bridge/Analytics.h"

#include "app/GameState.h"
#include "platform/analytics.h"

void startAnalytics() {
  auto& service = platform::analytics();
  service.createApp(AppActivityPath1);
  service.initialise();
}

void setAnalyticsScreen(std::string_view name) {
  platform::analytics().setCurrentScreen(name, name);
}
