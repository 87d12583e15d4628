/*
 * Paints the ads that AdDisplay lists as flat, captioned boxes over a finished frame. drawAds()
 * turns each one into a rectangle in output pixels and hands it to drawCaptionBox(), which fills,
 * outlines and labels it. The banner strip and the icon arrive in window pixels and are scaled by
 * windowToOutput, while the rectangle banner is sized from the viewport's width. The renderer's
 * draw colour and blend mode are left changed afterwards.
 */
#include "render/ads.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// An ad SDK lays its banners out in density-independent units, 360 across a phone.
constexpr float kUnitsAcross = 360;
constexpr int kRectangleWidth = 300;
constexpr int kRectangleHeight = 250;

int scaled(int pixels, float factor) {
  return static_cast<int>(std::lround(static_cast<float>(pixels) * factor));
}

}  // namespace

void drawCaptionBox(SDL_Renderer* renderer, Fonts& fonts, const SDL_Rect& box, SDL_Color fill,
                    const char* caption, int textSize) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
  SDL_RenderFillRect(renderer, &box);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 160);
  SDL_RenderDrawRect(renderer, &box);
  TTF_Font* font = fonts.get("DejaVuSans-Bold.ttf", std::max(textSize, 6));
  if (font == nullptr || caption[0] == '\0') {
    return;
  }
  // The text wraps 4 pixels short of each side; the floor of 8 keeps a narrow box from turning a
  // negative width into a huge Uint32.
  SurfacePtr text(TTF_RenderUTF8_Blended_Wrapped(font, caption, {255, 255, 255, 255},
                                                 static_cast<Uint32>(std::max(box.w - 8, 8))));
  if (!text) {
    return;
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, text.get()));
  const SDL_Rect where{box.x + (box.w - text->w) / 2, box.y + (box.h - text->h) / 2, text->w,
                       text->h};
  SDL_RenderCopy(renderer, texture.get(), nullptr, &where);
}

void drawAds(SDL_Renderer* renderer, Fonts& fonts, const AdDisplay& ads, float windowToOutput) {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_Rect area{};
  SDL_RenderGetViewport(renderer, &area);
  const int width = area.w;
  const int height = area.h;
  if (ads.bannerHeight > 0) {
    const int strip = scaled(ads.bannerHeight, windowToOutput);
    drawCaptionBox(renderer, fonts, {0, 0, width, strip}, {40, 48, 64, 255}, "Banner ad",
                   strip / 3);
  }
  if (ads.rectangleBanner) {
    // At a viewport width of 720 a unit is 2 pixels, so the box is 600 by 500, with 60 pixels free
    // on each side and its foot on the bottom edge.
    const float unit = static_cast<float>(width) / kUnitsAcross;
    const int w = scaled(kRectangleWidth, unit);
    const int h = scaled(kRectangleHeight, unit);
    drawCaptionBox(renderer, fonts, {(width - w) / 2, height - h, w, h}, {52, 60, 80, 255},
                   "Rectangle banner", h / 10);
  }
  if (ads.iconAd && ads.iconAd->w > 0 && ads.iconAd->h > 0) {
    const SDL_Rect icon{
        scaled(ads.iconAd->x, windowToOutput), scaled(ads.iconAd->y, windowToOutput),
        scaled(ads.iconAd->w, windowToOutput), scaled(ads.iconAd->h, windowToOutput)};
    drawCaptionBox(renderer, fonts, icon, {200, 90, 30, 255}, "Icon ad", icon.h / 5);
  }
}

}  // namespace render
