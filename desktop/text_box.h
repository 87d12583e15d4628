#pragma once

#include <string>

#include "render/resources.h"
#include "render/sdl.h"

namespace desktop {

// A filled box with its text wrapped and centred inside a margin, the text made smaller until it
// fits (down to a size still readable); `textSize` is the size it starts from.
void drawTextBox(SDL_Renderer* renderer, render::Fonts& fonts, const SDL_Rect& box, SDL_Color fill,
                 const std::string& text, int textSize);

// The text size drawTextBox settles on for `text` in `box`.
int fittingTextSize(render::Fonts& fonts, const SDL_Rect& box, const std::string& text,
                    int textSize);

}  // namespace desktop
