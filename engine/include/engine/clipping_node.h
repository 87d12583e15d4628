#pragma once

#include <memory>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

// Shows its children only where the stencil is drawn, or only where it is not when inverted.
// The stencil is not a child: it is never drawn itself, only placed in this node's space.
class ClippingNode : public Node {
 public:
  static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
  explicit ClippingNode(NodePtr stencil);

  std::string_view kind() const override { return "clipping"; }

  Node* stencil() const { return stencil_.get(); }
  void setStencil(NodePtr stencil) { stencil_ = std::move(stencil); }
  // The stencil's transform to world space, as if it were a child of this node.
  Affine stencilToWorldTransform() const;

  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  // Stencil pixels whose alpha exceeds this (0..1) count as drawn; at 1 no alpha test is made
  // and the stencil's whole picture counts. Throws std::invalid_argument outside 0..1.
  float alphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(float threshold);

 private:
  NodePtr stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
};

}  // namespace engine
