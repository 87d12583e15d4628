#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

// A sprite of `picture` at `position` in `parent`.
std::shared_ptr<engine::Sprite> addSprite(engine::Node& parent, const std::string& picture,
                                          engine::Vec2 position, int localZOrder = 0);

// Shows `frames` on `sprite` one after another, `frameSeconds` each, for ever.
void animateForever(engine::Sprite& sprite, std::vector<std::string> frames, float frameSeconds);

// Scales a full-screen picture, centred on the visible area, so that it covers all of it on a
// window of any shape; `parentScale` is the scale of the layer that holds it.
void coverVisibleArea(engine::Node& node, float parentScale = 1);
