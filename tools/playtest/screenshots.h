#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/geometry.h"
#include "host/Host.h"
#include "render/ads.h"
#include "render/screenshot.h"
#include "runner.h"

namespace playtest {

// Follows what the host's ad SDK shows from the calls the game makes, for drawing over the frame.
class AdTracker {
 public:
  // `bannerHeight` is what the SDK answers for the banner's height.
  const render::AdDisplay& follow(const simhost::Host& host, std::string_view bannerHeight);

 private:
  std::uint64_t callsSeen_ = 0;
  bool banner_ = false;
  render::AdDisplay display_;
};

// Screenshots of the window as SDL's software renderer draws it, ads included; asset problems
// are told once on `reports`.
class Screenshots {
 public:
  // With `requireArt`, a frame that draws a placeholder is not saved: take() throws naming
  // the pictures that had no art.
  Screenshots(engine::Size window, std::ostream& reports, bool requireArt = false);
  void take(const Runner& runner, const std::filesystem::path& file);

 private:
  bool requireArt_;
  // Started here unless the program already runs SDL (a window beside it), so that these
  // screenshots never shut SDL down under it.
  std::optional<render::SdlLibraries> libraries_;
  render::Reports reports_;
  render::OffscreenFrame frame_;
  AdTracker ads_;
};

}  // namespace playtest
