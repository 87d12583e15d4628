#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/node_traits.h"
#include "engine/sprite.h"

namespace engine {

// A sprite's picture shown in part, as a bar that grows with the percentage.
//
// Along each axis the bar shows a share of the picture of 1 - rate + rate * percentage / 100;
// the midpoint (0..1) is where the shown part starts to grow from: midpoint (0, 0.5) with
// rate (1, 0) fills left to right, midpoint (0, 1) with rate (0, 1) fills from the top down.
class ProgressBar : public Node, public HasPercentage {
 public:
  // Takes over the sprite's look; the bar has its picture and size.
  static std::shared_ptr<ProgressBar> create(const Sprite& sprite);
  // Throws AssetError naming `file` when the picture is unknown.
  static std::shared_ptr<ProgressBar> create(const std::string& file);
  explicit ProgressBar(std::shared_ptr<Sprite> sprite);

  std::string_view kind() const override { return "progress"; }
  const std::string& picture() const override { return sprite_->picture(); }
  // Swaps the picture (and the bar's size); an unknown picture throws AssetError and leaves the
  // bar as it was.
  void setPicture(const std::string& file);
  const Sprite& sprite() const { return *sprite_; }

  // Clamped to 0..100.
  void setPercentage(float percent) override;
  float percentage() const override { return percentage_; }
  // Both clamped to 0..1 per axis.
  void setMidpoint(Vec2 midpoint);
  Vec2 midpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 barChangeRate() const { return rate_; }

  // The part of the picture shown now, in the picture's own units.
  Rect visibleRect() const;

 private:
  std::shared_ptr<Sprite> sprite_;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

}  // namespace engine
