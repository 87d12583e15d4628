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

// Scales a full-screen picture so that it covers the whole visible area on a window of any shape.
// Call it once the node is in its parent.
void coverVisibleArea(engine::Node& node);
