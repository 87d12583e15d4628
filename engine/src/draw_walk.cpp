#include "engine/draw_walk.h"

#include <algorithm>

namespace engine {

const std::vector<DrawItem>& DrawWalk::walk(Node& root, HiddenNodes hidden) {
  items_.clear();
  hidden_ = hidden;
  layered_ = false;
  rootZ_ = root.globalZOrder();
  visit(root, Affine{});
  if (layered_) {
    sortByGlobalZOrder();
  }
  return items_;
}

void DrawWalk::sortByGlobalZOrder() {
  // Sorting positions with the walk's position as the tie-break keeps the walk's order among
  // equals without the buffer a stable sort would allocate.
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) {
    order_[i] = i;
  }
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const float za = items_[a].node->globalZOrder();
    const float zb = items_[b].node->globalZOrder();
    return za != zb ? za < zb : a < b;
  });
  sorted_.clear();
  for (const std::uint32_t i : order_) {
    sorted_.push_back(items_[i]);
  }
  items_.swap(sorted_);
}

void DrawWalk::visit(Node& node, const Affine& parentWorld) {
  if (hidden_ == HiddenNodes::kSkip && !node.isVisible()) {
    return;
  }
  layered_ = layered_ || node.globalZOrder() != rootZ_;
  const Affine world = parentWorld.after(node.nodeToParentTransform());
  const std::vector<Node*>& children = node.childrenInZOrder();
  // Nodes lie scattered on the heap; asking for all siblings at once overlaps their fetches. The
  // fields a walk reads span two cache lines.
  for (const Node* child : children) {
    __builtin_prefetch(child);
    __builtin_prefetch(reinterpret_cast<const char*>(child) + 64);
  }
  auto it = children.begin();
  for (; it != children.end() && (*it)->localZOrder() < 0; ++it) {
    visit(**it, world);
  }
  items_.push_back({&node, world});
  for (; it != children.end(); ++it) {
    visit(**it, world);
  }
}

const std::vector<Node*>& DrawOrderCache::of(Node& root) {
  if (&root != root_ || Node::drawOrderVersion() != version_) {
    root_ = &root;
    version_ = Node::drawOrderVersion();
    order_ = drawOrder(root, HiddenNodes::kInclude);
  }
  return order_;
}

}  // namespace engine
