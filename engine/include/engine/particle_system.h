#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

// An emitter named by its particle definition file. Particles are a renderer's business; the
// node keeps whether it emits and for how long.
class ParticleSystem : public Node {
 public:
  static constexpr float kEndless = -1;

  // Emits from the start, without end.
  static std::shared_ptr<ParticleSystem> create(std::string definitionFile);
  explicit ParticleSystem(std::string definitionFile);

  std::string_view kind() const override { return "particles"; }
  const std::string& picture() const override { return definitionFile_; }
  const std::string& definitionFile() const { return definitionFile_; }

  // Starts emitting unless it already does.
  void start();
  void stopSystem();
  // Starts emitting afresh, counting the duration from now.
  void resetSystem();
  bool isActive() const { return active_; }

  // Seconds of emission after a start, or kEndless. Throws std::invalid_argument for a value
  // that is neither positive nor kEndless. While emitting, the new duration counts from now.
  void setDuration(float seconds);
  float duration() const { return duration_; }

 private:
  std::string definitionFile_;
  float duration_ = kEndless;
  bool active_ = true;
};

}  // namespace engine
