#pragma once

#include <filesystem>

#include "engine/director.h"
#include "render/frame_renderer.h"
#include "render/resources.h"
#include "render/sdl.h"

namespace render {

// Writes what the renderer shows now as an RGB PNG; the same pixels always give the same bytes.
// Throws SdlError naming the file when it cannot be read back or written.
void savePng(SDL_Renderer* renderer, const std::filesystem::path& file);

// A frame drawn by SDL's software renderer into a picture of the window's size: no display
// needed.
class OffscreenFrame {
 public:
  OffscreenFrame(int width, int height, Reports& reports);
  FrameRenderer& renderer() { return *frame_; }
  void draw(const engine::Director& director) { frame_->draw(director); }
  void save(const std::filesystem::path& file) { savePng(renderer_.get(), file); }

 private:
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<FrameRenderer> frame_;
};

}  // namespace render
