#pragma once

#include <memory>

#include "engine/node.h"

namespace engine {

// A layer fills the design area; it places its bottom-left corner at its position and scales
// around its anchor point (the centre unless changed).
class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  Layer();
  std::string_view kind() const override { return "layer"; }
};

// The root of a tree that the director runs.
class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  Scene();
  std::string_view kind() const override { return "scene"; }
  // The class name of the screen the scene holds, for tools that report the running screen.
  const std::string& screenName() const { return screenName_; }
  void setScreenName(std::string name) { screenName_ = std::move(name); }

 private:
  std::string screenName_;
};

}  // namespace engine
