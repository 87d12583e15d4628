#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/node_traits.h"

namespace engine {

// How a renderer mixes a picture's colour (source) with what is already drawn (destination).
enum class BlendFactor {
  kZero,
  kOne,
  kSourceColor,
  kOneMinusSourceColor,
  kDestinationColor,
  kOneMinusDestinationColor,
  kSourceAlpha,
  kOneMinusSourceAlpha,
  kDestinationAlpha,
  kOneMinusDestinationAlpha,
};

struct BlendFunc {
  // Pictures carry straight alpha.
  BlendFactor source = BlendFactor::kSourceAlpha;
  BlendFactor destination = BlendFactor::kOneMinusSourceAlpha;

  constexpr bool operator==(const BlendFunc&) const = default;
};

// A picture by file name, centred on its position; its content size is the picture's size.
class Sprite : public Node, public HasPicture {
 public:
  // No picture until one is set.
  static std::shared_ptr<Sprite> create();
  // Throws AssetError naming `file` when the picture is unknown.
  static std::shared_ptr<Sprite> create(const std::string& file);
  Sprite();

  std::string_view kind() const override { return "sprite"; }
  const std::string& picture() const override { return picture_; }

  // Swaps the picture and takes its size. An unknown picture throws AssetError and leaves the
  // sprite as it was.
  void setPicture(const std::string& file) override;
  void setTexture(const std::string& file) { setPicture(file); }

  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }

 private:
  std::string picture_;
  BlendFunc blend_;
  bool flippedX_ = false;
  bool flippedY_ = false;
};

}  // namespace engine
