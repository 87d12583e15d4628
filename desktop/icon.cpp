/*
 * Paints an icon pixel by pixel from shape tests instead of an image. drawIcon() maps each pixel
 * to a point between 0 and 1, so the same shapes serve any size, and asks the tests in turn which
 * colour lies there.
 */
#include "desktop/icon.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

struct Colour {
  Uint8 r, g, b;
};

constexpr Colour kTile{236, 94, 142};
constexpr Colour kDress{255, 246, 250};
constexpr Colour kHanger{90, 40, 70};

// Whether the point (u, v), both 0..1 from the top left, lies on each part.
bool onTile(float u, float v) {
  const float r = 0.2f;
  // dx and dy are 0 inside the inner band and grow towards the edge, so only corners are rounded.
  // At (0, 0) both are 0.2, and 0.08 exceeds 0.04: outside.
  const float dx = std::max({r - u, 0.0f, u - (1 - r)});
  const float dy = std::max({r - v, 0.0f, v - (1 - r)});
  return dx * dx + dy * dy <= r * r;
}

bool onHanger(float u, float v) {
  // A hook above a bar.
  const float hx = u - 0.5f;
  const float hy = v - 0.17f;
  const float ring = std::sqrt(hx * hx + hy * hy);
  // v grows downwards, so the last condition cuts away the ring's lower left quarter and leaves an
  // open hook.
  const bool hook = ring > 0.045f && ring < 0.075f && !(hx < 0 && hy > 0);
  // The bar's half width grows from 0.20 at its top to 0.24 at its bottom.
  const bool bar = v > 0.27f && v < 0.31f && std::abs(u - 0.5f) < 0.24f - (0.31f - v);
  return hook || bar;
}

bool onDress(float u, float v) {
  const float x = std::abs(u - 0.5f);
  if (v >= 0.28f && v < 0.5f) {  // the bodice narrows to the waist
    return x < 0.12f - (v - 0.28f) * 0.15f;
  }
  if (v >= 0.5f && v < 0.86f) {  // the skirt flares out
    return x < 0.09f + (v - 0.5f) * 0.65f;
  }
  return false;
}

}  // namespace

render::SurfacePtr drawIcon(int size) {
  render::SurfacePtr surface = render::makeSurface(size, size);
  SDL_LockSurface(surface.get());
  for (int y = 0; y < size; ++y) {
    // Rows are pitch bytes apart, which may be more than size * 4.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      Uint32 pixel = SDL_MapRGBA(surface->format, 0, 0, 0, 0);
      if (onTile(u, v)) {
        // The hanger is tested first, so its bar stays visible where it overlaps the bodice.
        const Colour c = onHanger(u, v) ? kHanger : onDress(u, v) ? kDress : kTile;
        pixel = SDL_MapRGBA(surface->format, c.r, c.g, c.b, 255);
      }
      row[x] = pixel;
    }
  }
  SDL_UnlockSurface(surface.get());
  return surface;
}

}  // namespace desktop
