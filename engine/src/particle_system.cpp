#include "engine/particle_system.h"

#include <stdexcept>

namespace engine {

namespace {

constexpr std::string_view kEmissionKey = "\x01emission";

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string definitionFile) {
  return makePooled<ParticleSystem>(std::move(definitionFile));
}

ParticleSystem::ParticleSystem(std::string definitionFile)
    : definitionFile_(std::move(definitionFile)) {}

void ParticleSystem::start() {
  // An active system keeps its running countdown; only resetSystem starts it over.
  if (!active_) {
    resetSystem();
  }
}

void ParticleSystem::stopSystem() {
  active_ = false;
  unschedule(kEmissionKey);
}

void ParticleSystem::resetSystem() {
  active_ = true;
  // A re-scheduled timer would keep its elapsed time; the countdown must start over.
  unschedule(kEmissionKey);
  if (duration_ != kEndless) {
    scheduleOnce(
        std::string(kEmissionKey), [this](float) { active_ = false; }, duration_);
  }
}

void ParticleSystem::setDuration(float seconds) {
  // Negating the comparison also rejects NaN, which a plain seconds <= 0 would let through.
  if (!(seconds > 0) && seconds != kEndless) {
    throw std::invalid_argument("particle system " + definitionFile_ +
                                ": duration must be positive or endless, got " +
                                std::to_string(seconds));
  }
  duration_ = seconds;
  // The new duration counts in full from now, not from the original start.
  if (active_) {
    resetSystem();
  }
}

}  // namespace engine
