/*
 * Draws the game's current frame into an offscreen picture, lays the host's ads over it and saves
 * it to a file. The ads are worked out by replaying the host's logged calls: AdTracker remembers
 * how far it has read and what was showing then, so each screenshot handles just the calls made
 * since the one before. Screenshots ties the frame, the tracker and SDL's lifetime together, and
 * SDL must be up before the frame is made.
 */
#include "screenshots.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/director.h"
#include "platform/HostMethods.h"

namespace playtest {

namespace {

// The leading digits of an answer, as the game reads the banner height; 0 without any.
int leadingNumber(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    // Stopping above 100000 keeps the int from overflowing: "1234567890" gives 123456.
    if (c < '0' || c > '9' || value > 100000) {
      break;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// "showIconAd(10,20,100,100)" -> its four numbers.
std::optional<SDL_Rect> iconBox(std::string_view call) {
  int numbers[4] = {};
  // Numbers that the call does not give stay 0, so a call cut short before its height yields no
  // box.
  std::size_t at = call.find('(') + 1;
  for (int& n : numbers) {
    n = leadingNumber(call.substr(at));
    at = call.find(',', at);
    if (at == std::string_view::npos) {
      break;
    }
    ++at;
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) {
    return std::nullopt;  // an empty box takes the icon ad away
  }
  return SDL_Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

const render::AdDisplay& AdTracker::follow(const simhost::Host& host,
                                           std::string_view bannerHeight) {
  const simhost::CallLog::Recent recent = host.callLog().since(callsSeen_);
  callsSeen_ = recent.next;
  for (const std::string_view call : recent.calls) {
    const std::string_view method = call.substr(0, call.find('('));
    if (method == hostmethods::bannerAdTop.name || method == hostmethods::hideBanner.name) {
      banner_ = method == hostmethods::bannerAdTop.name;
    } else if (method == hostmethods::showRectangleBanner.name ||
               method == hostmethods::rectangleBannerHide.name) {
      display_.rectangleBanner = method == hostmethods::showRectangleBanner.name;
    } else if (method == hostmethods::showIconAd.name) {
      display_.iconAd = iconBox(call);
    }
  }
  // The height counts only while the banner shows; banner_ carries that over from earlier calls.
  display_.bannerHeight = banner_ ? leadingNumber(bannerHeight) : 0;
  return display_;
}

namespace {

std::optional<render::SdlLibraries> librariesUnlessRunning() {
  if (TTF_WasInit() != 0) {
    return std::nullopt;
  }
  return std::optional<render::SdlLibraries>(std::in_place, 0u);
}

}  // namespace

Screenshots::Screenshots(engine::Size window, std::ostream& reports, bool requireArt)
    : requireArt_(requireArt),
      libraries_(librariesUnlessRunning()),
      reports_(reports),
      frame_(static_cast<int>(window.width), static_cast<int>(window.height), reports_) {}

// The placeholder check comes before the ads are followed, so a refused frame leaves its calls
// unread for the next screenshot.
void Screenshots::take(const Runner& runner, const std::filesystem::path& file) {
  frame_.draw(engine::Director::instance());
  if (const auto& missing = frame_.renderer().placeholdersDrawn();
      requireArt_ && !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) {
      names += (names.empty() ? "" : ", ") + name;
    }
    throw std::runtime_error("the frame draws placeholders for want of art: " + names);
  }
  render::drawAds(frame_.renderer().sdlRenderer(), frame_.renderer().fonts(),
                  ads_.follow(runner.host(), runner.bannerHeightAnswer()), 1.0f);
  frame_.save(file);
}

}  // namespace playtest
