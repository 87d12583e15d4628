#pragma once

#include <cstdint>

namespace render {

// What drawing the last frame cost the renderer, for a developer's overlay and the benchmarks.
struct DrawCounters {
  std::uint64_t drawCalls = 0;     // calls into SDL that draw, in the last frame
  std::uint64_t textureBinds = 0;  // of those, the ones drawing from another texture than the last
  std::uint64_t quadsDrawn = 0;
  std::uint64_t quadsCulled = 0;   // wholly outside the output or the clip, so not sent
  std::uint64_t textureBytes = 0;  // held in textures now, at 4 bytes a pixel
};

}  // namespace render
