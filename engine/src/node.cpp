#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/action_manager.h"
#include "engine/scheduler.h"

namespace engine {

namespace {

// Counts up from 1 for all nodes together. Among siblings of equal z, the lower number sorts
// first.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Shares the node's key space with callers' timers, so no other timer may use it; the leading
// control byte makes a clash unlikely.
constexpr std::string_view kUpdateKey = "\x01update";

const std::string kNone;

// A teardown's walk over children reads each child elsewhere in memory; asked for a few children
// early, the reads of several children overlap instead of each waiting in turn.
constexpr std::size_t kPrefetchStage = 4;

// Asks for the two lines of a node that the walks of a teardown read (see the layout in node.h).
void prefetchTeardownLines(const Node& node) {
  const auto* bytes = reinterpret_cast<const char*>(&node);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
}

// For a walk from the last child to the first: asks for the lines of the child two stages ahead
// of child `i`, and for the actions of the one a stage ahead, found through that child.
void prefetchBefore(const std::vector<NodePtr>& children, std::size_t i) {
  if (i >= 2 * kPrefetchStage) {
    prefetchTeardownLines(*children[i - 2 * kPrefetchStage]);
  }
  if (i >= kPrefetchStage) {
    ActionManager::prefetchActionsOf(*children[i - kPrefetchStage]);
  }
}

// The reference counts of children are changed by locked instructions, and each of those waits
// for every load before it: asked for together first, the children's lines arrive side by side
// rather than one after another.
void prefetchChildren(const std::vector<NodePtr>& children) {
  for (const NodePtr& child : children) {
    prefetchTeardownLines(*child);
  }
}

}  // namespace

const std::string& Node::picture() const {
  return kNone;
}

const std::string& Node::text() const {
  return kNone;
}

std::shared_ptr<Node> Node::create() {
  return makePooled<Node>();
}

Node::Node() = default;

Node::~Node() {
  drawOrderChanged();
  prefetchChildren(children_);
  // Children outlive their parent pointer only if someone else holds them; a child that dies
  // with its parent is left as it is, so that a teardown reads nothing of it beyond the lines
  // its own destruction reads.
  for (auto& child : children_) {
    if (child.use_count() > 1) {
      child->parent_ = nullptr;
    }
  }
  actionManager().removeAll(*this);
  dropTimers();
}

void Node::dropTimers() {
  if (mayHaveTimers_) {
    mayHaveTimers_ = false;
    scheduler().unscheduleAll(this);
  }
}

// --- Tree ---

void Node::addChild(NodePtr child) {
  addChild(std::move(child), 0);
}

void Node::addChild(NodePtr child, int localZOrder) {
  insertChild(std::move(child), localZOrder);
}

void Node::addChild(NodePtr child, int localZOrder, int tag) {
  child->setTag(tag);
  insertChild(std::move(child), localZOrder);
}

void Node::addChild(NodePtr child, int localZOrder, std::string name) {
  child->setName(std::move(name));
  insertChild(std::move(child), localZOrder);
}

void Node::insertChild(NodePtr child, int localZOrder) {
  if (!child || child.get() == this) {
    return;
  }
  if (child->parent_ != nullptr) {
    // Moving a node between parents keeps it alive and its actions running.
    child->removeFromParent(false);
  }
  child->parent_ = this;
  child->localZ_ = localZOrder;
  child->arrival_ = nextArrival();
  Node* raw = child.get();
  drawOrderChanged();
  children_.push_back(std::move(child));
  insertInZOrder(raw);
  if (running_) {
    raw->setRunningRecursive(true);
  }
}

// A null pointer or a node that is not a direct child matches nothing and is ignored.
void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const NodePtr& c) { return c.get() == child; });
  if (it != children_.end()) {
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = childByTag(tag)) {
    removeChild(child, cleanup);
  }
}

void Node::removeAllChildren(bool cleanup) {
  // Emptiness is tested afresh on each pass because an onExit hook may change the list. Working
  // from the back spares shifting the remaining children.
  while (!children_.empty()) {
    detachChild(children_.size() - 1, cleanup);
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_ != nullptr) {
    // If the parent held the last reference, this node is destroyed before the call returns, so no
    // member may be touched after it.
    parent_->removeChild(this, cleanup);
  }
}

void Node::detachChild(std::size_t index, bool cleanup) {
  // Keep the child alive until it is fully detached; it may be its last owner's only link.
  NodePtr child = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  drawOrderChanged();
  eraseFromZOrder(child.get());
  if (child->running_) {
    child->setRunningRecursive(false);
  }
  if (cleanup) {
    child->cleanup();
  }
  child->parent_ = nullptr;
}

// Needs zOrdered_ to be sorted already. With z values 0, 0, 2, a newly arrived child at z 0 goes
// in at index 2, after its equals.
void Node::insertInZOrder(Node* child) {
  const auto before = [](const Node* a, const Node* b) {
    return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
  };
  zOrdered_.insert(std::upper_bound(zOrdered_.begin(), zOrdered_.end(), child, before), child);
}

// Searches by pointer rather than by order, because setLocalZOrder has already changed the sort
// key when it calls this.
void Node::eraseFromZOrder(const Node* child) {
  const auto it = std::find(zOrdered_.begin(), zOrdered_.end(), child);
  if (it != zOrdered_.end()) {
    zOrdered_.erase(it);
  }
}

// Looks at direct children only, in the order of children_ rather than z, and the first match
// wins.
Node* Node::childByTag(int tag) const {
  for (const auto& c : children_) {
    if (c->tag_ == tag) {
      return c.get();
    }
  }
  return nullptr;
}

Node* Node::childByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) {
      return c.get();
    }
  }
  return nullptr;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_ != nullptr) {
    n = n->parent_;
  }
  return n;
}

void Node::cleanup() {
  actionManager().removeAll(*this);
  dropTimers();
  // From the last child to the first: a scene is cleaned up right after the walk that exits it
  // in order, and the nodes that walk left last are the ones still in the cache. Walked the
  // same way again, a scene larger than the cache would meet each node only once it had been
  // pushed out.
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (i >= children_.size()) {
      continue;  // what a released action held took children with it
    }
    prefetchBefore(children_, i);
    children_[i]->cleanup();
  }
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::setRunningRecursive(bool running) {
  running_ = running;
  if (running) {
    onEnter();
  }
  prefetchChildren(children_);
  // Copy: a hook may add or remove children.
  auto children = children_;
  for (const auto& c : children) {
    c->setRunningRecursive(running);
  }
  if (!running) {
    onExit();
  }
}

// --- Transform ---

void Node::transformChanged() {
  // Only this node is marked: its local transform does not depend on its ancestors, and
  // nodeToWorldTransform reads the chain anew on each call.
  localTransformDirty_ = true;
  onTransformChanged();
}

void Node::setPosition(Vec2 p) {
  position_ = p;
  transformChanged();
}

void Node::setAnchorPoint(Vec2 a) {
  anchor_ = a;
  transformChanged();
}

void Node::setIgnoreAnchorForPosition(bool ignore) {
  ignoreAnchorForPosition_ = ignore;
  transformChanged();
}

void Node::setContentSize(Size s) {
  contentSize_ = s;
  transformChanged();
}

void Node::setScale(float s) {
  setScale(s, s);
}

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transformChanged();
}

void Node::setScaleX(float sx) {
  setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
  setScale(scaleX_, sy);
}

// The sine and cosine are cached and recomputed only for a new angle, so their initial values must
// match the initial rotation_. At 90 degrees the cosine is about 0 and the sine -1, which turns
// the x axis to point down.
void Node::setRotation(float degrees) {
  if (degrees != rotation_) {
    rotation_ = degrees;
    // Positive rotation turns clockwise on a y-up plane.
    const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    cosRotation_ = static_cast<float>(std::cos(radians));
    sinRotation_ = static_cast<float>(std::sin(radians));
  }
  transformChanged();
}

// Rebuilds the cached matrix. With size 100x50, anchor (0.5, 0.5), position (200, 100), scale 2
// and no rotation, anchorPts is (50, 25) and the translation (100, 50), so the anchor point lands
// at 2*50+100 = 200 and 2*25+50 = 100, exactly the position.
const Affine& Node::updateLocalTransform() const {
  const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  Vec2 pos = position_;
  if (ignoreAnchorForPosition_) {
    // Position then names the unscaled node's lower-left corner, while scaling and rotation still
    // turn about the anchor.
    pos = pos + anchorPts;
  }
  const float cs = cosRotation_;
  const float sn = sinRotation_;
  Affine& t = localTransform_;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  // Scale and rotate around the anchor point, then place it at the position.
  t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
  t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
  localTransformDirty_ = false;
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) {
    // Works outwards from the node: its own transform applies first, then each ancestor's in turn.
    t = p->nodeToParentTransform().after(t);
  }
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  const Affine toWorld = nodeToWorldTransform();
  if (toWorld.determinant() == 0) {
    // A node collapsed to zero scale has no inside: no point maps into it, so no hit test
    // against the result can succeed.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
  }
  return toWorld.inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
  return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
  // The local rectangle starts at (0, 0) whatever the anchor is; the anchor already counts in the
  // transform.
  return nodeToParentTransform().applyToRect(Rect{{0, 0}, contentSize_});
}

Rect Node::worldBoundingBox() const {
  return nodeToWorldTransform().applyToRect(Rect{{0, 0}, contentSize_});
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->visible_) {
      return false;
    }
  }
  return true;
}

void Node::setLocalZOrder(int z) {
  if (z == localZ_) {
    return;
  }
  localZ_ = z;
  drawOrderChanged();
  if (parent_ != nullptr) {
    parent_->eraseFromZOrder(this);
    parent_->insertInZOrder(this);
  }
}

void Node::setGlobalZOrder(float z) {
  if (z != globalZ_) {
    globalZ_ = z;
    drawOrderChanged();
  }
}

// --- Actions ---

Action* Node::runAction(ActionPtr action) {
  if (!action) {
    return nullptr;
  }
  // The manager takes over the action; the raw pointer returned does not keep it alive.
  return actionManager().add(std::move(action), *this);
}

void Node::stopAllActions() {
  actionManager().removeAll(*this);
}
void Node::stopAction(Action* action) {
  // The action alone is passed on, so this is not limited to actions of this node.
  actionManager().remove(action);
}
void Node::stopActionByTag(int tag) {
  actionManager().removeByTag(tag, *this);
}
Action* Node::actionByTag(int tag) const {
  return actionManager().findByTag(tag, *this);
}
std::size_t Node::numberOfRunningActions() const {
  return actionManager().runningCount(*this);
}

// --- Timers ---

void Node::schedule(std::string key, TimerCallback callback, float interval, unsigned repeat,
                    float delay) {
  mayHaveTimers_ = true;
  scheduler().schedule(this, std::move(key), std::move(callback), Time::seconds(interval), repeat,
                       Time::seconds(delay));
}

void Node::scheduleOnce(std::string key, TimerCallback callback, float delay) {
  // With repeat 0 the first fire is also the last. The delay sets when it comes; a delay of 0
  // means the next update the timer takes part in.
  schedule(std::move(key), std::move(callback), 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
  scheduler().unschedule(this, key);
}
void Node::unscheduleAllCallbacks() {
  dropTimers();
}
bool Node::isScheduled(std::string_view key) const {
  return scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate() {
  // Calling this again re-arms the timer under kUpdateKey instead of adding a second one.
  schedule(std::string(kUpdateKey), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
  unschedule(kUpdateKey);
}

void Node::update(float) {}

}  // namespace engine
