/*
 * Draws a filled box with wrapped, centred text. drawTextBox fills the box, asks fittingTextSize
 * for a size and renders the text once more at that size, so both must work with the same margin
 * and wrap width.
 */
#include "desktop/text_box.h"

#include <algorithm>

#include "render/ads.h"

namespace desktop {

namespace {

constexpr const char* kFont = "DejaVuSans-Bold.ttf";
constexpr int kSmallestText = 8;

// A tenth of the shorter side, at least 3 pixels: a 200 by 60 box gets 6, leaving 188 by 48 for
// text.
int marginOf(const SDL_Rect& box) {
  return std::max(std::min(box.w, box.h) / 10, 3);
}

render::SurfacePtr renderWrapped(render::Fonts& fonts, const std::string& text, int size,
                                 int width) {
  TTF_Font* font = fonts.get(kFont, size);
  if (font == nullptr) {
    return nullptr;
  }
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
#endif
  // The floor of 8 keeps a box narrower than its margins from giving a negative width, which would
  // turn huge as a Uint32.
  return render::SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(std::max(width, 8))));
}

}  // namespace

int fittingTextSize(render::Fonts& fonts, const SDL_Rect& box, const std::string& text,
                    int textSize) {
  const int margin = marginOf(box);
  const int width = box.w - 2 * margin;
  const int height = box.h - 2 * margin;
  int size = std::max(textSize, kSmallestText);
  // Integer division still shrinks every size above 8: 20 goes 18, 16, 14, 12, 10, 9, 8. Size 8 is
  // taken without measuring.
  for (; size > kSmallestText; size = size * 9 / 10) {
    const render::SurfacePtr surface = renderWrapped(fonts, text, size, width);
    if (surface && surface->w <= width && surface->h <= height) {
      break;
    }
  }
  return std::max(size, kSmallestText);
}

void drawTextBox(SDL_Renderer* renderer, render::Fonts& fonts, const SDL_Rect& box, SDL_Color fill,
                 const std::string& text, int textSize) {
  render::drawCaptionBox(renderer, fonts, box, fill, "", textSize);
  if (text.empty()) {
    return;
  }
  const int size = fittingTextSize(fonts, box, text, textSize);
  const render::SurfacePtr surface = renderWrapped(fonts, text, size, box.w - 2 * marginOf(box));
  if (!surface) {
    return;
  }
  const render::TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
  const SDL_Rect where{box.x + (box.w - surface->w) / 2, box.y + (box.h - surface->h) / 2,
                       surface->w, surface->h};
  SDL_RenderCopy(renderer, texture.get(), nullptr, &where);
}

}  // namespace desktop
