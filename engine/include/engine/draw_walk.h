#pragma once

#include <cstdint>
#include <vector>

#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

// A node in draw order with its transform to world (design) space.
struct DrawItem {
  Node* node = nullptr;
  Affine world;
};

// The draw order and world transforms of a tree, found in one walk from the root down: each
// node's world transform is its parent's composed with its own cached local one. The item list
// is kept between walks, so a frame allocates nothing once the scene has stopped growing.
class DrawWalk {
 public:
  // The nodes of `root`'s tree in the order of engine::drawOrder.
  const std::vector<DrawItem>& walk(Node& root, HiddenNodes hidden = HiddenNodes::kSkip);
  const std::vector<DrawItem>& items() const { return items_; }

 private:
  void visit(Node& node, const Affine& parentWorld);
  void sortByGlobalZOrder();

  std::vector<DrawItem> items_;
  std::vector<DrawItem> sorted_;
  std::vector<std::uint32_t> order_;
  HiddenNodes hidden_ = HiddenNodes::kSkip;
  float rootZ_ = 0;
  bool layered_ = false;  // some global z-order differs from the root's
};

// The draw order of a tree, hidden nodes included, walked again only when the tree asked for
// differs or Node::drawOrderVersion() has moved on: a poll or a tap on a scene that keeps its
// shape costs nothing per node.
class DrawOrderCache {
 public:
  const std::vector<Node*>& of(Node& root);

 private:
  Node* root_ = nullptr;
  std::uint64_t version_ = 0;
  std::vector<Node*> order_;
};

}  // namespace engine
