#include "screenshots.h"

#include "engine/director.h"

namespace playtest {

render::AdDisplay adDisplayOf(const simhost::SimHost& host) {
  const simhost::AdState state = host.adState();
  render::AdDisplay ads;
  ads.bannerHeight = state.banner ? host.bannerHeight() : 0;
  ads.rectangleBanner = state.rectangle;
  if (state.icon) {
    const auto& [left, top, width, height] = *state.icon;
    ads.iconAd = SDL_Rect{left, top, width, height};
  }
  return ads;
}

Screenshots::Screenshots(engine::Size window, std::ostream& reports)
    : reports_(reports),
      frame_(static_cast<int>(window.width), static_cast<int>(window.height), reports_) {}

void Screenshots::take(const simhost::SimHost& host, const std::filesystem::path& file) {
  frame_.draw(engine::Director::instance());
  render::drawAds(frame_.renderer().sdlRenderer(), frame_.renderer().fonts(), adDisplayOf(host),
                  1.0f);
  frame_.save(file);
}

}  // namespace playtest
