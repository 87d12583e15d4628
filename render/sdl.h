#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace render {

// Owners of SDL's objects, each released by its own function.
template <auto Release>
struct Releaser {
  template <typename T>
  void operator()(T* object) const {
    Release(object);
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, Releaser<SDL_DestroyWindow>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Releaser<SDL_DestroyRenderer>>;
using TexturePtr = std::unique_ptr<SDL_Texture, Releaser<SDL_DestroyTexture>>;
using SurfacePtr = std::unique_ptr<SDL_Surface, Releaser<SDL_FreeSurface>>;
using FontPtr = std::unique_ptr<TTF_Font, Releaser<TTF_CloseFont>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, Releaser<Mix_FreeChunk>>;
using MusicPtr = std::unique_ptr<Mix_Music, Releaser<Mix_FreeMusic>>;

// SDL failed at something the program cannot do without.
class SdlError : public std::runtime_error {
 public:
  explicit SdlError(const std::string& what) : std::runtime_error(what + ": " + SDL_GetError()) {}
};

// SDL with its picture and font libraries, for as long as it lives. `subsystems` are SDL_Init's
// flags: none is needed for drawing into pictures.
class SdlLibraries {
 public:
  explicit SdlLibraries(Uint32 subsystems);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// An empty 32-bit picture with alpha.
SurfacePtr makeSurface(int width, int height);

// Whether `renderer` draws through the graphics card, not SDL's software renderer.
bool isAccelerated(SDL_Renderer* renderer);

}  // namespace render
