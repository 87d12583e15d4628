/*
 * Follows a particle system's active state through stop, start and restart, and through the
 * countdown of its duration. The countdown advances with the time passed to step once the system
 * is in the running scene, so the tests wait for nothing.
 */
#include "engine/particle_system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "scene_fixture.h"

namespace engine {
namespace {

using ParticleSystemTest = testing::SceneFixture;

TEST_F(ParticleSystemTest, StartsStopsAndRestarts) {
  auto particles = ParticleSystem::create("StarParticle.plist");
  EXPECT_EQ(particles->definitionFile(), "StarParticle.plist");
  EXPECT_EQ(particles->picture(), "StarParticle.plist") << "found by its file, as pictures are";
  EXPECT_TRUE(particles->isActive());

  particles->stopSystem();
  EXPECT_FALSE(particles->isActive());
  particles->resetSystem();
  EXPECT_TRUE(particles->isActive());
  particles->stopSystem();
  particles->start();
  EXPECT_TRUE(particles->isActive());
}

TEST_F(ParticleSystemTest, EmitsForItsDurationCountedFromTheLastRestart) {
  auto particles = ParticleSystem::create("PlayBtnParticle.plist");
  scene().addChild(particles);
  particles->setDuration(1);

  // Without the restart, 600 + 600 ms would exceed the 1 s duration. With it, 0.6 s have been
  // counted after the second step, and the later 400 ms reach exactly 1 s.
  step(Time::millis(600));
  particles->resetSystem();
  step(Time::millis(600));
  EXPECT_TRUE(particles->isActive()) << "the restart did not restart the countdown";
  // Starting a running system changes nothing.
  particles->start();
  step(Time::millis(400));
  EXPECT_FALSE(particles->isActive());

  // Endless again: a start never ends.
  particles->setDuration(ParticleSystem::kEndless);
  particles->start();
  step(Time::seconds(30));
  EXPECT_TRUE(particles->isActive());
}

TEST_F(ParticleSystemTest, RejectsADurationThatIsNeitherPositiveNorEndless) {
  auto particles = ParticleSystem::create("fallingstar.plist");
  particles->setDuration(2);
  EXPECT_THROW(particles->setDuration(0), std::invalid_argument);
  EXPECT_THROW(particles->setDuration(-3), std::invalid_argument);
  // A refused value leaves the earlier duration in place.
  EXPECT_EQ(particles->duration(), 2);
}

}  // namespace
}  // namespace engine
