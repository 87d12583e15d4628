#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engine/node.h"
#include "engine/scene.h"
#include "engine/wall_clock.h"

namespace engine {

namespace {

void collectDrawOrder(Node& node, HiddenNodes hidden, std::vector<Node*>& out) {
  if (hidden == HiddenNodes::kSkip && !node.isVisible()) {
    return;
  }
  const std::vector<Node*>& children = node.childrenInZOrder();
  auto it = children.begin();
  for (; it != children.end() && (*it)->localZOrder() < 0; ++it) {
    collectDrawOrder(**it, hidden, out);
  }
  out.push_back(&node);
  for (; it != children.end(); ++it) {
    collectDrawOrder(**it, hidden, out);
  }
}

// Marks the span of a frame, so that end() called from inside it defers the teardown.
class FrameScope {
 public:
  explicit FrameScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FrameScope() { flag_ = false; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::vector<Node*> childrenByZOrder(const Node& node) {
  return node.childrenInZOrder();
}

std::vector<Node*> drawOrder(Node& root, HiddenNodes hidden) {
  std::vector<Node*> order;
  collectDrawOrder(root, hidden, order);
  const float rootZ = root.globalZOrder();
  if (std::any_of(order.begin(), order.end(),
                  [rootZ](const Node* n) { return n->globalZOrder() != rootZ; })) {
    std::stable_sort(order.begin(), order.end(), [](const Node* a, const Node* b) {
      return a->globalZOrder() < b->globalZOrder();
    });
  }
  return order;
}

Director& Director::instance() {
  static Director director;
  return director;
}

Director::Director() : defaultView_("default", {640, 1136}) {
  // Built first so that they outlive the director's scenes, whose nodes unregister from them.
  engine::scheduler();
  engine::actionManager();
  setVirtualTimeSource([this] { return now_; });
}

Director::~Director() {
  setVirtualTimeSource(nullptr);
}

void Director::reset() {
  releaseAll();
  ended_ = false;
  animating_ = true;
  view_.reset();
  events_.clear();
  events_.setEnabled(true);
  tasks_.clear();
  engine::scheduler().clear();
  engine::actionManager().clear();
  intervalSeconds_ = 1.0 / 60.0;
  intervalFrames_ = 0;
  intervalStart_ = Time();
  now_ = Time();
  frames_ = 0;
  contentScale_ = 1;
}

void Director::setView(std::unique_ptr<View> view) {
  view_ = std::move(view);
}

const View& Director::activeView() const {
  return view_ ? *view_ : defaultView_;
}

// --- Scene stack ---

void Director::runWithScene(ScenePtr scene) {
  if (scene && stack_.empty() && pending_.empty() && !ended_) {
    enterOnTop(std::move(scene));
    return;
  }
  request(ChangeKind::kReplace, std::move(scene));
}

void Director::replaceScene(ScenePtr scene) {
  request(ChangeKind::kReplace, std::move(scene));
}

void Director::replaceStack(ScenePtr scene) {
  request(ChangeKind::kReplaceStack, std::move(scene));
}

void Director::pushScene(ScenePtr scene) {
  request(ChangeKind::kPush, std::move(scene));
}

void Director::popScene() {
  request(ChangeKind::kPop, nullptr);
}

void Director::end() {
  ended_ = true;
  pending_.clear();
  if (!inFrame_) {
    releaseAll();
  }
}

Scene* Director::runningScene() const {
  return stack_.empty() ? nullptr : stack_.back().get();
}

std::vector<Scene*> Director::sceneStack() const {
  std::vector<Scene*> scenes;
  scenes.reserve(stack_.size());
  for (const auto& scene : stack_) {
    scenes.push_back(scene.get());
  }
  return scenes;
}

void Director::request(ChangeKind kind, ScenePtr scene) {
  // A change that cannot be served is dropped with a message: throwing here would unwind
  // through the frame loop from whatever callback asked for it.
  if (ended_) {
    return;  // the loop is over; timers of the ending frame may still ask
  }
  if (kind == ChangeKind::kPop) {
    if (depthAfterPendingChanges() == 0) {
      std::cerr << "director: popScene ignored, no scene to pop\n";
      return;
    }
  } else {
    if (!scene) {
      std::cerr << "director: scene change to a null scene ignored\n";
      return;
    }
    const bool onStack =
        std::any_of(stack_.begin(), stack_.end(), [&](const ScenePtr& s) { return s == scene; });
    const bool asked = std::any_of(pending_.begin(), pending_.end(),
                                   [&](const SceneChange& c) { return c.scene == scene; });
    if (onStack || asked) {
      std::cerr << "director: scene change to a scene already on the stack ignored\n";
      return;
    }
  }
  pending_.push_back({kind, std::move(scene)});
}

std::size_t Director::depthAfterPendingChanges() const {
  std::size_t depth = stack_.size();
  for (const auto& change : pending_) {
    switch (change.kind) {
      case ChangeKind::kReplace:
        depth = std::max<std::size_t>(depth, 1);
        break;
      case ChangeKind::kReplaceStack:
        depth = 1;
        break;
      case ChangeKind::kPush:
        ++depth;
        break;
      case ChangeKind::kPop:
        depth = depth == 0 ? 0 : depth - 1;
        break;
    }
  }
  return depth;
}

void Director::applyPendingChanges() {
  // Changes asked for while these are applied (from onEnter, say) wait for the next frame.
  std::vector<SceneChange> changes;
  changes.swap(pending_);
  for (auto& change : changes) {
    if (ended_) {
      break;
    }
    apply(std::move(change));
  }
}

void Director::apply(SceneChange change) {
  switch (change.kind) {
    case ChangeKind::kReplace:
      if (!stack_.empty()) {
        exitTop();
      }
      enterOnTop(std::move(change.scene));
      break;
    case ChangeKind::kReplaceStack:
      while (!stack_.empty()) {
        exitTop();
      }
      enterOnTop(std::move(change.scene));
      break;
    case ChangeKind::kPush:
      enterOnTop(std::move(change.scene));
      break;
    case ChangeKind::kPop:
      exitTop();
      if (stack_.empty()) {
        ended_ = true;
        pending_.clear();
      }
      break;
  }
}

void Director::enterOnTop(ScenePtr scene) {
  Node& root = *scene;
  stack_.push_back(std::move(scene));
  root.setRunningRecursive(true);
}

void Director::exitTop() {
  // Held until the exit is done: the stack may have been its last owner.
  const ScenePtr top = stack_.back();
  top->setRunningRecursive(false);
  top->cleanup();
  stack_.pop_back();
}

void Director::releaseAll() {
  while (!stack_.empty()) {
    exitTop();
  }
  // Cleared last: an exiting scene may still ask for a change.
  pending_.clear();
}

// --- Frame loop ---

void Director::setAnimationInterval(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    throw std::invalid_argument("animation interval must be positive, got " +
                                std::to_string(seconds));
  }
  intervalSeconds_ = seconds;
  intervalStart_ = now_;
  intervalFrames_ = 0;
}

Time Director::animationInterval() const {
  return Time::seconds(intervalSeconds_);
}

void Director::step() {
  if (!canStep()) {
    return;
  }
  ++intervalFrames_;
  // Each frame ends on the rounded multiple of the interval, so rounding never accumulates.
  const Time frameEnd =
      intervalStart_ + Time::seconds(static_cast<double>(intervalFrames_) * intervalSeconds_);
  runFrame(frameEnd - now_);
}

void Director::step(Time dt) {
  if (dt < Time()) {
    throw std::invalid_argument("step: negative frame time");
  }
  if (!canStep()) {
    return;
  }
  runFrame(dt);
  intervalStart_ = now_;
  intervalFrames_ = 0;
}

void Director::runFrame(Time dt) {
  {
    const FrameScope frame(inFrame_);
    ++frames_;
    // Tasks and input act at the frame's start: what they start runs through the whole frame.
    tasks_.drain();
    events_.dispatchQueued(activeView(), runningScene());
    // Timers fire at the frame's end; what they start begins there.
    now_ += dt;
    engine::actionManager().holdNewActions();
    engine::scheduler().update(dt);
    engine::actionManager().update(dt);
  }
  if (ended_) {
    releaseAll();
  } else {
    applyPendingChanges();
  }
}

// --- Display ---

Size Director::winSize() const {
  return activeView().designResolution();
}

Size Director::visibleSize() const {
  return activeView().visibleSize();
}

Vec2 Director::visibleOrigin() const {
  return activeView().visibleOrigin();
}

Rect Director::nodeToWindowRect(const Node& node) const {
  return activeView().designRectToWindow(node.worldBoundingBox());
}

std::vector<Node*> Director::drawOrder(HiddenNodes hidden) const {
  Scene* scene = runningScene();
  if (scene == nullptr) {
    return {};
  }
  return engine::drawOrder(*scene, hidden);
}

}  // namespace engine
