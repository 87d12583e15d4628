/*
 * Keeps one analytics service for the whole program: analytics() dereferences the slot that
 * setAnalytics refills, and the slot starts with, and falls back to, a service whose methods do
 * nothing, so callers need no null check.
 */
#include "platform/analytics.h"

namespace platform {

namespace {

class NoAnalytics final : public Analytics {
 public:
  void createApp(std::string_view) override {}
  void initialise() override {}
  void setCurrentScreen(std::string_view, std::string_view) override {}
};

std::unique_ptr<Analytics>& installed() {
  static std::unique_ptr<Analytics> service = std::make_unique<NoAnalytics>();
  return service;
}

}  // namespace

Analytics& analytics() {
  return *installed();
}

void setAnalytics(std::unique_ptr<Analytics> service) {
  installed() = service ? std::move(service) : std::make_unique<NoAnalytics>();
}

}  // namespace platform
