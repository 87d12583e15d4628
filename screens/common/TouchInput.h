#pragma once

#include <functional>

#include "platform/engine.h"

using TouchHandler = std::function<void(const engine::Touch&)>;

// Registers `screen`'s one touch listener. Began claims every touch, whatever its handler does,
// so that moved and ended always follow.
void listenForTouches(engine::Node& screen, TouchHandler began, TouchHandler moved = {},
                      TouchHandler ended = {});

// Registers `screen`'s keyboard listener; `onRelease` hears the code of every key released.
void listenForKeys(engine::Node& screen, std::function<void(int keyCode)> onRelease);
// Registers `screen`'s keyboard listener; `onBack` runs when the back key is released.
void listenForBackKey(engine::Node& screen, std::function<void()> onBack);

// Switches all touch and key input of the running screens on or off. A screen that leaves
// switches it off; the next screen switches it on when it has been built.
void enableInput(bool enabled);

// Whether a touch at `location` (design units of the scene) lies inside `button`'s bounding
// box. The test is made in the space of the button's parent, so a button on a content layer
// or on a popup layer is hit where it shows; one on a layer shrunk to nothing is never hit.
bool isTouchOn(const engine::Node& button, engine::Vec2 location);
// The same, for a button that reacts only while it is active.
bool isTouchOnActive(const engine::Node& button, engine::Vec2 location);
