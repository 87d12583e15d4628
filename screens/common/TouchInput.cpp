/*
 * Connects a screen's handlers to the director's event dispatcher and tells whether a touch hits a
 * button. Listeners are registered together with the screen node, and the back-key listener is the
 * general key listener with a filter on the code. Switching input on or off acts on the shared
 * dispatcher, so it reaches beyond the calling screen.
 */
#include "screens/common/TouchInput.h"

#include <memory>
#include <utility>

#include "screens/common/InputGuard.h"

void listenForTouches(engine::Node& screen, TouchHandler began, TouchHandler moved,
                      TouchHandler ended) {
  auto listener = std::make_shared<engine::TouchListener>();
  listener->onBegan = [began = std::move(began)](const engine::Touch& touch) {
    // Callers may pass an empty handler, and calling an empty std::function throws.
    if (began) {
      began(touch);
    }
    return true;
  };
  listener->onMoved = std::move(moved);
  listener->onEnded = std::move(ended);
  engine::Director::instance().eventDispatcher().addTouchListener(std::move(listener), screen);
}

void listenForKeys(engine::Node& screen, std::function<void(int keyCode)> onRelease) {
  auto listener = std::make_shared<engine::KeyboardListener>();
  listener->onReleased = std::move(onRelease);
  engine::Director::instance().eventDispatcher().addKeyboardListener(std::move(listener), screen);
}

void listenForBackKey(engine::Node& screen, std::function<void()> onBack) {
  listenForKeys(screen, [onBack = std::move(onBack)](int keyCode) {
    if (keyCode == engine::kKeyBack) {
      onBack();
    }
  });
}

void enableInput(bool enabled) {
  engine::Director::instance().eventDispatcher().setEnabled(enabled);
}

bool isTouchOn(const engine::Node& button, engine::Vec2 location) {
  const engine::Node* parent = button.parent();
  // The bounding box is in the parent's units; without a parent the location is tested as it came.
  const engine::Vec2 local = parent != nullptr ? parent->convertToNodeSpace(location) : location;
  return button.boundingBox().contains(local);
}

bool isTouchOnActive(const engine::Node& button, engine::Vec2 location) {
  return isActiveControl(button) && isTouchOn(button, location);
}
