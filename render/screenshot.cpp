/*
 * Turns what a renderer has drawn into a PNG, and offers a renderer that draws in memory for it.
 * OffscreenFrame builds a surface, a software renderer on that surface and a FrameRenderer on that
 * renderer. Each needs the one before it, and reverse member order destroys them safely for the
 * same reason.
 */
#include "render/screenshot.h"

namespace render {

void savePng(SDL_Renderer* renderer, const std::filesystem::path& file) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
  if (!pixels || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels->pixels,
                                      pixels->pitch) != 0) {
    throw SdlError("cannot read the frame back for " + file.string());
  }
  if (IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
    throw SdlError("cannot write " + file.string());
  }
}

OffscreenFrame::OffscreenFrame(int width, int height, Reports& reports)
    : surface_(makeSurface(width, height)), renderer_(SDL_CreateSoftwareRenderer(surface_.get())) {
  if (!renderer_) {
    throw SdlError("cannot make a software renderer");
  }
  frame_ = std::make_unique<FrameRenderer>(renderer_.get(), reports);
}

}  // namespace render
