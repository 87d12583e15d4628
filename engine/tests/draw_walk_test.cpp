/*
 * Checks the child order of small node trees and the draw order and world transforms that a walk
 * over them produces. The tests build their trees through named(), then turn the result into names
 * or compare each item's transform with the node's own. Where a walk is repeated it uses the same
 * DrawWalk object, so results left from the earlier walk would show.
 */
#include "engine/draw_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "test_support.h"

namespace engine {
namespace {

using test::DirectorTest;

std::shared_ptr<Node> named(Node& parent, const std::string& name, int z) {
  auto node = Node::create();
  node->setName(name);
  parent.addChild(node, z);
  return node;
}

// The tests leave the root unnamed, so an empty name is shown as "root".
std::vector<std::string> names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const DrawItem& item : items) {
    out.push_back(item.node->name().empty() ? "root" : item.node->name());
  }
  return out;
}

std::vector<std::string> names(const std::vector<Node*>& nodes) {
  std::vector<std::string> out;
  for (const Node* n : nodes) {
    out.push_back(n->name());
  }
  return out;
}

void expectNear(const Affine& got, const Affine& want) {
  for (const auto field :
       {&Affine::a, &Affine::b, &Affine::c, &Affine::d, &Affine::tx, &Affine::ty}) {
    // The member pointer picks the same field of both transforms, so the loop compares all six
    // numbers within 0.001.
    EXPECT_NEAR(got.*field, want.*field, 1e-3f);
  }
}

TEST(DrawWalkTest, FollowsTheDrawOrderOfTheTree) {
  const auto root = Scene::create();
  named(*root, "back", -1);
  const auto a = named(*root, "a", 0);
  named(*a, "a-behind", -5);
  named(*a, "a-front", 2);
  named(*root, "b", 0);
  named(*root, "top", -9)->setGlobalZOrder(1);
  const auto hidden = named(*root, "hidden", 3);
  named(*hidden, "in-hidden", 0);
  hidden->setVisible(false);

  DrawWalk walk;
  EXPECT_EQ(names(walk.walk(*root)),
            (std::vector<std::string>{"back", "root", "a-behind", "a", "a-front", "b", "top"}));
  // Reuses the walk, so the two hidden nodes must come in and nothing may remain of the shorter
  // list.
  EXPECT_EQ(names(walk.walk(*root, HiddenNodes::kInclude)),
            (std::vector<std::string>{"back", "root", "a-behind", "a", "a-front", "b", "hidden",
                                      "in-hidden", "top"}));
}

TEST(DrawWalkTest, ChildrenStayInZOrderAsTheyComeGoAndMove) {
  const auto root = Node::create();
  const auto first = named(*root, "first", 1);
  named(*root, "second", 0);
  const auto third = named(*root, "third", 1);
  EXPECT_EQ(names(root->childrenInZOrder()),
            (std::vector<std::string>{"second", "first", "third"}));

  // Equal z keeps the order of addition, wherever the node moved from.
  first->setLocalZOrder(-2);
  // third now ties with second at 0 and, being added later, comes after it.
  third->setLocalZOrder(0);
  EXPECT_EQ(names(root->childrenInZOrder()),
            (std::vector<std::string>{"first", "second", "third"}));
  root->removeChild(first.get());
  EXPECT_EQ(names(root->childrenInZOrder()), (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(names(childrenByZOrder(*root)), (std::vector<std::string>{"second", "third"}));
}

TEST(DrawWalkTest, WorldTransformsMatchTheNodesOwnAfterChanges) {
  const auto root = Scene::create();
  const auto outer = named(*root, "outer", 0);
  outer->setPosition(100, 200);
  outer->setRotation(30);
  const auto inner = named(*outer, "inner", 0);
  inner->setContentSize({40, 20});
  inner->setAnchorPoint({0.5f, 0.5f});
  inner->setPosition(10, -5);
  inner->setScale(2, 0.5f);

  DrawWalk walk;
  // Reads the transforms once with the old placement, before the nodes are moved.
  walk.walk(*root);
  // A transform read once must follow every later change, as it is cached.
  outer->setRotation(-45);
  inner->setPosition(-30, 12);
  inner->setAnchorPoint({0, 1});
  for (const DrawItem& item : walk.walk(*root)) {
    expectNear(item.world, item.node->nodeToWorldTransform());
  }
  // Worked by hand: the inner box's corner (-30, 2) in the outer node, turned 45 degrees
  // anticlockwise and moved to (100, 200).
  const Vec2 corner = walk.items().back().world.apply({0, 0});
  // The scaled box is 10 high and hangs from its top-left anchor, so its corner is at 12 - 10 = 2.
  // Turning (-30, 2) gives x = (-30 - 2) * 0.7071 = -22.627 and y = (-30 + 2) * 0.7071 = -19.799,
  // which are added to (100, 200).
  EXPECT_NEAR(corner.x, 77.373f, 1e-3f);
  EXPECT_NEAR(corner.y, 180.201f, 1e-3f);
}

}  // namespace
}  // namespace engine
