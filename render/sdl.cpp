/*
 * Brings up SDL, its PNG loader and its font library as one unit, and offers small helpers for
 * surfaces and renderers.
 */
#include "render/sdl.h"

namespace render {

SdlLibraries::SdlLibraries(Uint32 subsystems) {
  if (SDL_Init(subsystems) != 0) {
    throw SdlError("cannot start SDL");
  }
  // IMG_Init returns the flags that are ready, so the PNG bit is tested. A constructor that throws
  // gets no destructor call, so each failing step undoes the earlier ones itself.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    SDL_Quit();
    throw SdlError("cannot start SDL_image");
  }
  if (TTF_Init() != 0) {
    IMG_Quit();
    SDL_Quit();
    throw SdlError("cannot start SDL_ttf");
  }
}

SdlLibraries::~SdlLibraries() {
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

SurfacePtr makeSurface(int width, int height) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    throw SdlError("cannot make a picture of " + std::to_string(width) + "x" +
                   std::to_string(height));
  }
  return surface;
}

bool isAccelerated(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

}  // namespace render
