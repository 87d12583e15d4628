/*
 * Keeps a stencil, which may be null, beside the children it clips; without one, the node's own
 * world transform is reported as the stencil's.
 */
#include "engine/clipping_node.h"

#include <stdexcept>
#include <string>

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
  return makePooled<ClippingNode>(std::move(stencil));
}

ClippingNode::ClippingNode(NodePtr stencil) : stencil_(std::move(stencil)) {
  setClipsChildren(true);
}

Affine ClippingNode::stencilToWorldTransform() const {
  const Affine self = nodeToWorldTransform();
  return stencil_ ? self.after(stencil_->nodeToParentTransform()) : self;
}

void ClippingNode::setAlphaThreshold(float threshold) {
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(threshold >= 0 && threshold <= 1)) {
    throw std::invalid_argument("clipping node: alpha threshold must be within 0..1, got " +
                                std::to_string(threshold));
  }
  alphaThreshold_ = threshold;
}

}  // namespace engine
