/*
 * Registers one touch listener with the director's dispatcher and withdraws it again; a non-null
 * dispatcher_ marks it as registered, which makes repeated attach calls harmless.
 */
#include "node_touch_listener.h"

#include "engine/director.h"

namespace engine {

NodeTouchListener::NodeTouchListener(TouchListener callbacks)
    : listener_(std::make_shared<TouchListener>(std::move(callbacks))) {}

NodeTouchListener::~NodeTouchListener() {
  detach();
}

void NodeTouchListener::attach(Node& node) {
  if (dispatcher_ != nullptr) {
    return;
  }
  dispatcher_ = &Director::instance().eventDispatcher();
  dispatcher_->addTouchListener(listener_, node);
}

void NodeTouchListener::detach() {
  if (dispatcher_ != nullptr) {
    dispatcher_->removeListener(listener_.get());
    // Lets the destructor call detach again after onExit without effect.
    dispatcher_ = nullptr;
  }
}

}  // namespace engine
