#pragma once

#include <string>

namespace engine {

// A node that shows a share of itself, 0..100.
class HasPercentage {
 public:
  virtual ~HasPercentage() = default;
  virtual void setPercentage(float percent) = 0;
  virtual float percentage() const = 0;
};

// A node whose picture can be swapped by file name.
class HasPicture {
 public:
  virtual ~HasPicture() = default;
  virtual void setPicture(const std::string& file) = 0;
};

}  // namespace engine
