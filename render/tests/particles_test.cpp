/*
 * Checks that the particles of an emitter depend only on its look, the fixed number passed along
 * and the time. Each test collects the particles of one moment into a list and compares lists or
 * their sizes.
 */
#include "render/particles.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

std::vector<Particle> particlesAt(const EmitterLook& look, double seconds) {
  std::vector<Particle> out;
  forEachParticle(look, 7, seconds, [&](const Particle& p) { out.push_back(p); });
  return out;
}

// Compares without tolerance and in order, since a repeated moment has to give identical
// particles.
bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].color != b[i].color) {
      return false;
    }
  }
  return true;
}

TEST(ParticlesTest, AMomentAlwaysLooksTheSameAndTheNextOneMoves) {
  for (const char* name :
       {"StarParticle.plist", "WinnerPart.plist", "fallingstar.plist", "NotInTheTable.plist"}) {
    const EmitterLook& look = emitterLook(name);
    const std::vector<Particle> now = particlesAt(look, 10);
    // A steady emitter holds about rate x life particles.
    EXPECT_NEAR(static_cast<double>(now.size()), look.rate * look.life, 1.5) << name;
    EXPECT_TRUE(same(now, particlesAt(look, 10))) << name;
    EXPECT_FALSE(same(now, particlesAt(look, 10.1))) << name;
  }
}

TEST(ParticlesTest, NothingBeforeTheClockStarts) {
  // At a negative time no particle may have been born yet, so the list is empty.
  EXPECT_TRUE(particlesAt(emitterLook("StarParticle.plist"), -1).empty());
}

}  // namespace
}  // namespace render
