#pragma once

#include <optional>

#include "render/resources.h"
#include "render/sdl.h"

namespace render {

// What the ad SDK shows over the game, in window pixels.
struct AdDisplay {
  int bannerHeight = 0;  // the top banner's strip; 0 when none shows
  bool rectangleBanner = false;
  std::optional<SDL_Rect> iconAd;
};

// Draws the ads over the frame; `windowToOutput` scales window pixels to the output's.
void drawAds(SDL_Renderer* renderer, Fonts& fonts, const AdDisplay& ads, float windowToOutput);

// A filled box with a centred caption, for ads, dialogs and toasts.
void drawCaptionBox(SDL_Renderer* renderer, Fonts& fonts, const SDL_Rect& box, SDL_Color fill,
                    const char* caption, int textSize);

}  // namespace render
