#pragma once

#include "render/sdl.h"

namespace desktop {

// The window's icon, drawn here rather than loaded: a dress on a hanger on a rounded tile.
render::SurfacePtr drawIcon(int size);

}  // namespace desktop
