#pragma once

#include <cstdint>

namespace render {

// What drawing the last frame cost the renderer, for a developer's overlay.
struct DrawCounters {
  std::uint64_t drawCalls = 0;     // calls into SDL that draw, in the last frame
  std::uint64_t textureBytes = 0;  // held in textures now, at 4 bytes a pixel
};

}  // namespace render
