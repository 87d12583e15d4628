#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/sdl.h"

namespace render {

// Pictures made while the game runs (the lines of text labels, particle shapes), each by a key,
// packed on shelves into shared pages so that the quads showing them batch with one another:
// a screen's labels, a counter that changes every frame and the sparkles around them are drawn
// from one texture. A piece is drawn from its page at its own size, pixel for pixel.
//
// Pieces not drawn for kKeepFrames frames give their place back, and so do those not drawn in
// the frame that ends when the engine has purged its texture cache since the last one. When no
// page has room, the least recently drawn pieces (not drawn in this frame or the last) give
// theirs; then a page is added, up to maxPages. A piece that still finds no room, or is larger
// than a page, gets a texture of its own; so does every piece while pages are off: SDL's
// software renderer faults on turned parts of a texture.
class DynamicAtlas {
 public:
  static constexpr int kPageWidth = 1024;
  static constexpr int kPageHeight = 512;
  static constexpr int kMaxPages = 4;
  static constexpr std::uint64_t kKeepFrames = 120;

  struct Piece {
    SDL_Texture* texture = nullptr;
    SDL_FRect source{0, 0, 1, 1};  // the piece's part of its texture, in texture units (v down)
    int width = 0;                 // pixels
    int height = 0;
  };

  explicit DynamicAtlas(SDL_Renderer* renderer, int pageWidth = kPageWidth,
                        int pageHeight = kPageHeight, int maxPages = kMaxPages);
  DynamicAtlas(const DynamicAtlas&) = delete;
  DynamicAtlas& operator=(const DynamicAtlas&) = delete;

  // Lets go of every piece when it changes.
  void usePages(bool use);
  bool usesPages() const { return usePages_; }
  // The piece kept under `key`, counted as drawn in this frame; null when there is none.
  const Piece* find(const std::string& key);
  // Keeps a copy of `pixels` under `key` and returns it; null when no texture can be made.
  const Piece* add(const std::string& key, SDL_Surface& pixels);
  // Ends the frame: lets go of the pieces no longer drawn, and of pages left empty.
  void endFrame();

  // The memory of the pages and of the pieces' own textures, 4 bytes a pixel.
  std::size_t bytes() const;
  std::size_t pages() const;
  std::size_t pieces() const { return entries_.size(); }

 private:
  struct Span {
    int x = 0;
    int width = 0;
  };
  struct Shelf {
    int y = 0;
    int height = 0;
    std::vector<Span> free;  // by x, none touching another
  };
  struct Page {
    TexturePtr texture;          // none: an empty slot, for the next page added
    std::vector<Shelf> shelves;  // by y, from the top
    int pieces = 0;
  };
  struct Place {
    int page = -1;  // -1: a texture of its own
    int shelf = 0;
    SDL_Rect rect{};  // the piece with its clear border, in page pixels
  };
  struct Entry {
    Piece piece;
    Place place;
    TexturePtr own;
    std::uint64_t lastFrame = 0;
  };

  bool findRoom(int width, int height, Place& place);
  bool roomOnPage(int page, int width, int height, Place& place);
  // The number of the page added, or -1.
  int addPage();
  void release(Place place);
  void erase(std::unordered_map<std::string, Entry>::iterator entry);
  const Piece* addOwn(const std::string& key, SDL_Surface& pixels);

  SDL_Renderer* renderer_;
  int pageWidth_;
  int pageHeight_;
  int maxPages_;
  bool usePages_ = true;
  std::vector<Page> pages_;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<Uint32> bordered_;
  std::uint64_t frame_ = 1;
  std::uint64_t purgesSeen_ = 0;
};

}  // namespace render
