/*
 * Checks that a clipping node keeps its stencil out of the tree yet places it in the node's own
 * space, and that its alpha threshold refuses values outside 0 to 1.
 */
#include "engine/clipping_node.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene.h"

namespace engine {
namespace {

TEST(ClippingNodeTest, PlacesItsStencilInItsOwnSpaceWithoutDrawingIt) {
  auto stencil = Node::create();
  stencil->setContentSize({100, 120});
  stencil->setAnchorPoint({0.5f, 0.5f});
  stencil->setPosition(516, 238);
  auto window = ClippingNode::create(stencil);
  window->setInverted(true);
  auto panel = Node::create();
  panel->setPosition(10, 20);
  panel->setScale(0.5f);
  panel->addChild(window);

  EXPECT_TRUE(window->isInverted());
  EXPECT_TRUE(window->children().empty());
  EXPECT_EQ(stencil->parent(), nullptr);
  // The centred anchor puts the box's corner at (516 - 50, 238 - 60) = (466, 178); halving gives
  // (233, 89), and the panel's position moves it to (243, 109).
  const Rect box = window->stencilToWorldTransform().applyToRect({{0, 0}, {100, 120}});
  EXPECT_EQ(box, (Rect{{243, 109}, {50, 60}}));
}

TEST(ClippingNodeTest, RejectsAnAlphaThresholdOutsideTheUnitRange) {
  auto window = ClippingNode::create(Node::create());
  window->setAlphaThreshold(0.05f);
  EXPECT_THROW(window->setAlphaThreshold(1.5f), std::invalid_argument);
  EXPECT_THROW(window->setAlphaThreshold(-0.1f), std::invalid_argument);
  // A rejected value leaves 0.05 in place.
  EXPECT_EQ(window->alphaThreshold(), 0.05f);
}

}  // namespace
}  // namespace engine
