#pragma once

// The running scene's frame drawn the cheapest way SDL allows: the very quads the renderer sends,
// each showing as many texels of a region as large as the texture the renderer drew it from (its
// page, its own PNG, or the level of it drawn: a picture shown small samples the same smaller
// level here), all from one atlas in one SDL_RenderGeometry call. The yardstick of the
// renderer's draws.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "render/frame_renderer.h"

namespace batched {

// The frame's quads as one draw: each texture the frame used (a picture's, an atlas page, a page
// of texts) has a region of its size in one atlas (flat fills sample a white corner), and every
// quad keeps its corners and colours.
struct BatchedFrame {
  render::TexturePtr atlas;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::string problem;  // why there is no atlas, else empty

  void draw(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, atlas.get(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
  }
};

// A picture's place in the atlas, mirrored as its quads show it.
struct Region {
  SDL_Texture* texture = nullptr;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Rect at{0, 0, 0, 0};
  bool sameAs(const Region& other) const { return texture == other.texture && flip == other.flip; }
};

// Quads come with their corners clockwise from the top left: the picture runs the other way
// where they show it mirrored.
inline Region regionFor(const render::DrawnQuad& quad) {
  Region region{quad.texture, SDL_FLIP_NONE, {0, 0, 0, 0}};
  const auto& c = quad.corners;
  const int flip = (c[0].tex_coord.x > c[1].tex_coord.x ? SDL_FLIP_HORIZONTAL : 0) |
                   (c[0].tex_coord.y > c[3].tex_coord.y ? SDL_FLIP_VERTICAL : 0);
  region.flip = static_cast<SDL_RendererFlip>(flip);
  if (quad.texture != nullptr) {
    SDL_QueryTexture(quad.texture, nullptr, nullptr, &region.at.w, &region.at.h);
  }
  return region;
}

inline BatchedFrame batchFrame(SDL_Renderer* renderer, render::Reports& reports) {
  // The renderer keeps the frame's textures while their pixels are copied.
  std::vector<render::DrawnQuad> quads;
  render::FrameRenderer frame(renderer, reports);
  frame.setQuadLog(&quads);
  frame.draw(engine::Director::instance());
  frame.setQuadLog(nullptr);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // No wider than 4096: SDL 2.26's software renderer faults drawing turned quads from a wider one.
  const int width = info.max_texture_width > 0 ? std::min(info.max_texture_width, 4096) : 4096;
  // A picture shown mirrored gets a mirrored copy of its own: SDL's software renderer faults on
  // a scaled, mirrored part of a texture.
  std::vector<Region> regions;
  for (const auto& quad : quads) {
    const Region wanted = regionFor(quad);
    if (quad.texture != nullptr && std::none_of(regions.begin(), regions.end(),
                                                [&](const auto& r) { return r.sameAs(wanted); })) {
      regions.push_back(wanted);
    }
  }
  // Shelves, tallest pictures first, after a 2x2 white corner for the fills; a clear gap around
  // each picture, as an atlas has, keeps the scaled copies' edges to their own picture.
  constexpr int kGap = 2;
  std::sort(regions.begin(), regions.end(),
            [](const Region& a, const Region& b) { return a.at.h > b.at.h; });
  int x = 2;
  int y = 0;
  int shelf = 2;
  for (auto& [texture, flip, r] : regions) {
    if (x + r.w + kGap > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    r.x = x;
    r.y = y;
    x += r.w + kGap;
    shelf = std::max(shelf, r.h + kGap);
  }
  const int height = y + shelf;
  BatchedFrame batched;
  if (info.max_texture_height > 0 && height > info.max_texture_height) {
    batched.problem = "the frame's pictures need an atlas taller than the renderer takes";
    return batched;
  }
  batched.atlas.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, width, height));
  if (!batched.atlas) {
    batched.problem = std::string("no atlas: ") + SDL_GetError();
    return batched;
  }
  // The pictures' own pixels, so that every texel blends (or is skipped) as it does in the frame.
  std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (const int at : {0, 1, width, width + 1}) {
    pixels[static_cast<std::size_t>(at)] = 0xffffffffu;
  }
  for (const auto& [texture, flip, r] : regions) {
    const render::TexturePtr copy(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, r.w, r.h));
    SDL_SetRenderTarget(renderer, copy.get());
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyEx(renderer, texture, nullptr, nullptr, 0, nullptr, flip);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                         &pixels[static_cast<std::size_t>(r.y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(r.x)],
                         width * 4);
    SDL_SetRenderTarget(renderer, nullptr);
  }
  SDL_UpdateTexture(batched.atlas.get(), nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(batched.atlas.get(), SDL_BLENDMODE_BLEND);
  const auto fw = static_cast<float>(width);
  const auto fh = static_cast<float>(height);
  for (const auto& quad : quads) {
    const Region wanted = regionFor(quad);
    const auto region = std::find_if(regions.begin(), regions.end(),
                                     [&](const Region& r) { return r.sameAs(wanted); });
    const int first = static_cast<int>(batched.vertices.size());
    for (SDL_Vertex v : quad.corners) {
      if (region == regions.end()) {
        v.tex_coord = {1 / fw, 1 / fh};
      } else {
        const SDL_Rect& r = region->at;
        const float u =
            (region->flip & SDL_FLIP_HORIZONTAL) != 0 ? 1 - v.tex_coord.x : v.tex_coord.x;
        const float w = (region->flip & SDL_FLIP_VERTICAL) != 0 ? 1 - v.tex_coord.y : v.tex_coord.y;
        v.tex_coord = {(static_cast<float>(r.x) + u * static_cast<float>(r.w)) / fw,
                       (static_cast<float>(r.y) + w * static_cast<float>(r.h)) / fh};
      }
      batched.vertices.push_back(v);
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) {
      batched.indices.push_back(first + i);
    }
  }
  return batched;
}

}  // namespace batched
