#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine::test {

// Every case starts from an empty director at time zero and leaves it that way.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::instance().reset(); }
  void TearDown() override { Director::instance().reset(); }

  static Director& director() { return Director::instance(); }
};

// A node that shows a picture or a text, as sprites and labels do.
class Shown : public Node {
 public:
  Shown(std::string picture, std::string text)
      : picture_(std::move(picture)), text_(std::move(text)) {}
  std::string_view kind() const override { return text_.empty() ? "sprite" : "label"; }
  const std::string& picture() const override { return picture_; }
  const std::string& text() const override { return text_; }

 private:
  std::string picture_;
  std::string text_;
};

// A centred picture of `size` at `position`, added to `parent`.
inline std::shared_ptr<Shown> addPicture(Node& parent, std::string picture, Vec2 position,
                                         Size size = {100, 50}, int localZ = 0) {
  auto node = std::make_shared<Shown>(std::move(picture), "");
  node->setAnchorPoint({0.5f, 0.5f});
  node->setContentSize(size);
  node->setPosition(position);
  parent.addChild(node, localZ);
  return node;
}

inline std::shared_ptr<Shown> addText(Node& parent, std::string text, Vec2 position) {
  auto node = std::make_shared<Shown>("", std::move(text));
  node->setAnchorPoint({0.5f, 0.5f});
  node->setContentSize({200, 40});
  node->setPosition(position);
  parent.addChild(node);
  return node;
}

}  // namespace engine::test
