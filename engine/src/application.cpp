/*
 * Process-wide state in function-local statics, created on first use: the single live Application,
 * the surface attributes and the URL handler. Attributes and handler can be set before an
 * Application exists and outlast it.
 */
#include "engine/application.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

Application*& liveApplication() {
  static Application* application = nullptr;
  return application;
}

SurfaceAttributes& requestedSurface() {
  static SurfaceAttributes attributes;
  return attributes;
}

std::function<void(const std::string&)>& urlHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

Application::Application() {
  if (liveApplication() != nullptr) {
    // A constructor that throws runs no destructor, so the first Application stays registered.
    throw std::logic_error("an Application already exists; there can be only one at a time");
  }
  liveApplication() = this;
}

Application::~Application() {
  liveApplication() = nullptr;
}

Application* Application::instance() {
  return liveApplication();
}

void Application::setSurfaceAttributes(const SurfaceAttributes& attributes) {
  requestedSurface() = attributes;
}

SurfaceAttributes Application::surfaceAttributes() {
  return requestedSurface();
}

void openUrl(const std::string& url) {
  // Without a handler the request is silently dropped.
  if (urlHandler()) {
    urlHandler()(url);
  }
}

void setUrlHandler(std::function<void(const std::string&)> handler) {
  urlHandler() = std::move(handler);
}

}  // namespace engine
