#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/small_pool.h"
#include "engine/time.h"

namespace engine {

class Action;
class Node;
struct ActionEntry;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

// Base of everything in a scene: a transform, looks, children, actions and timers.
// Nodes are owned by reference counting: a parent holds its children, the director holds scenes.
class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kNoTag = -1;

  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Kind shown in scene dumps ("node", "sprite", "label", ...).
  virtual std::string_view kind() const { return "node"; }
  // The file the node shows by: the picture of sprites and buttons, the definition of particle
  // systems; else empty.
  virtual const std::string& picture() const;
  // Text for labels, else empty.
  virtual const std::string& text() const;
  // Whether a renderer shows this node's subtree only within some window of its own.
  bool clipsChildren() const { return clipsChildren_; }

  // --- Tree ---
  void addChild(NodePtr child);
  void addChild(NodePtr child, int localZOrder);
  void addChild(NodePtr child, int localZOrder, int tag);
  void addChild(NodePtr child, int localZOrder, std::string name);
  // Detaches `child`; with `cleanup` its actions and timers (and its subtree's) are stopped.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* parent() const { return parent_; }
  // In order of addition.
  const std::vector<NodePtr>& children() const { return children_; }
  // By local z-order, equal ones in order of addition; kept in order as children come, go and
  // change their z-order, so a walk never sorts.
  const std::vector<Node*>& childrenInZOrder() const { return zOrdered_; }
  Node* childByTag(int tag) const;
  Node* childByName(std::string_view name) const;
  // The scene at the root of this node's tree, or null when it is not in one.
  Node* root();
  // Stops this node's and its subtree's actions and timers.
  void cleanup();
  // Changes whenever a node anywhere joins or leaves a parent, changes its z-order or is
  // destroyed: what is known of a tree's draw order holds while this stays the same.
  static std::uint64_t drawOrderVersion() { return drawOrderVersion_; }

  // Called when the node joins or leaves a scene of the director's stack.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }

  // --- Transform ---
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  Vec2 anchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 a);
  // Layers and scenes place their bottom-left corner at the position but still scale and
  // rotate around the anchor point.
  bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
  void setIgnoreAnchorForPosition(bool ignore);
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // The uniform scale; meaningful when both axes agree.
  float scale() const { return scaleX_; }
  void setScale(float s);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  // Degrees, clockwise.
  float rotation() const { return rotation_; }
  void setRotation(float degrees);

  // Cached until a transform property changes; trigonometry only runs when the rotation does.
  const Affine& nodeToParentTransform() const {
    return localTransformDirty_ ? updateLocalTransform() : localTransform_;
  }
  Affine nodeToWorldTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The content rectangle in the parent's coordinate space.
  Rect boundingBox() const;
  // The content rectangle in world (design) coordinates.
  Rect worldBoundingBox() const;

  // --- Looks ---
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  // Visible together with every ancestor.
  bool isVisibleInTree() const;
  std::uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
  Color3B color() const { return color_; }
  virtual void setColor(Color3B c) { color_ = c; }

  // --- Ordering and identity ---
  int localZOrder() const { return localZ_; }
  void setLocalZOrder(int z);
  float globalZOrder() const { return globalZ_; }
  void setGlobalZOrder(float z);
  // Increases with every addChild anywhere, so siblings of equal z keep the order of addition.
  std::uint64_t orderOfArrival() const { return arrival_; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // --- Actions ---
  Action* runAction(ActionPtr action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* actionByTag(int tag) const;
  std::size_t numberOfRunningActions() const;

  // --- Timers ---
  using TimerCallback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;
  // Calls `callback` every `interval` seconds (0: every frame), `repeat` + 1 times in all,
  // first after `delay`. Re-scheduling an existing key only updates its timing.
  void schedule(std::string key, TimerCallback callback, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(std::string key, TimerCallback callback, float delay);
  void unschedule(std::string_view key);
  void unscheduleAllCallbacks();
  bool isScheduled(std::string_view key) const;
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);

 protected:
  // For kinds that show their subtree only within a window of their own.
  void setClipsChildren(bool clips) { clipsChildren_ = clips; }
  // Hook for kinds that keep derived state in step with the content size or transform.
  virtual void onTransformChanged() {}

 private:
  // The director enters and exits whole scenes as they join and leave its stack.
  friend class Director;
  // Keeps actions_ pointing at the node's own actions.
  friend class ActionManager;

  static void drawOrderChanged() { ++drawOrderVersion_; }
  void insertChild(NodePtr child, int localZOrder);
  void detachChild(std::size_t index, bool cleanup);
  void insertInZOrder(Node* child);
  void eraseFromZOrder(const Node* child);
  void setRunningRecursive(bool running);
  void dropTimers();
  void transformChanged();
  const Affine& updateLocalTransform() const;

  // Grouped by who reads them, each group in as few cache lines as it fits: first, beside the
  // control block and the vtable pointer, what tweens change every frame and what the walk
  // that exits a scene sets; then, on the next line, all a teardown reads of the tree (the
  // string's pointer is all its destructor reads); then the transform cache and the rest, which
  // a teardown never touches.
  mutable bool localTransformDirty_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool running_ = false;
  // Set once the node schedules a timer, cleared when its timers are all dropped: a node that
  // never had one skips the scheduler's lookup when it is cleaned up or destroyed.
  bool mayHaveTimers_ = false;
  Vec2 position_;
  float scaleX_ = 1;
  float scaleY_ = 1;

  // This node's running actions, null when it has none.
  mutable ActionEntry* actions_ = nullptr;
  std::vector<NodePtr> children_;
  std::vector<Node*> zOrdered_;
  std::string name_;

  Node* parent_ = nullptr;
  int localZ_ = 0;
  float globalZ_ = 0;
  bool visible_ = true;
  bool clipsChildren_ = false;
  bool ignoreAnchorForPosition_ = false;
  int tag_ = kNoTag;
  mutable Affine localTransform_;
  float rotation_ = 0;
  float cosRotation_ = 1;
  float sinRotation_ = 0;
  Vec2 anchor_;
  Size contentSize_;
  std::uint64_t arrival_ = 0;

  static inline std::uint64_t drawOrderVersion_ = 0;
};

}  // namespace engine
