#pragma once

#include <string>

namespace engine {

// A node that shows a fill percentage (0..100), such as a progress bar.
class HasPercentage {
 public:
  virtual ~HasPercentage() = default;
  virtual void setPercentage(float percent) = 0;
  virtual float percentage() const = 0;
};

// A node whose picture can be swapped by file name, such as a sprite.
class HasPicture {
 public:
  virtual ~HasPicture() = default;
  virtual void setPicture(const std::string& fileName) = 0;
};

}  // namespace engine
