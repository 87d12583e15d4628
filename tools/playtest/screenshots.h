#pragma once

#include <filesystem>
#include <ostream>

#include "engine/geometry.h"
#include "host/SimHost.h"
#include "render/ads.h"
#include "render/screenshot.h"

namespace playtest {

// What the simulated ad SDK shows now, for drawing over the frame.
render::AdDisplay adDisplayOf(const simhost::SimHost& host);

// Screenshots of the window as SDL's software renderer draws it, ads included; asset problems
// are told once on `reports`.
class Screenshots {
 public:
  Screenshots(engine::Size window, std::ostream& reports);
  void take(const simhost::SimHost& host, const std::filesystem::path& file);

 private:
  render::SdlLibraries libraries_{0};
  render::Reports reports_;
  render::OffscreenFrame frame_;
};

}  // namespace playtest
