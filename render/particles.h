#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace render {

enum class ParticleShape { kGlow, kStar, kConfetti };

// A small built-in emitter standing in for a particle definition file.
struct EmitterLook {
  ParticleShape shape = ParticleShape::kGlow;
  float rate = 30;      // particles a second
  float life = 1;       // seconds
  float speed = 80;     // design units a second
  float angle = 90;     // degrees, 90 is up
  float spread = 360;   // degrees
  float gravity = 0;    // design units a second squared, upwards
  float areaWidth = 0;  // the particles start anywhere in this box around the emitter
  float areaHeight = 0;
  float startSize = 16;  // design units
  float endSize = 4;
  std::uint32_t colors[3] = {0xffffffff, 0xffffffff, 0xffffffff};  // 0xRRGGBBAA, one drawn each
};

// The look of the emitter for a definition file; one of sparkle for names it does not know.
const EmitterLook& emitterLook(std::string_view definitionFile);

struct Particle {
  float x = 0, y = 0;  // from the emitter, design units
  float size = 0;
  float rotation = 0;       // degrees
  std::uint32_t color = 0;  // 0xRRGGBBAA, alpha faded with age
};

// The particles alive at `seconds` on the clock, each a pure function of its number and the
// clock, so that the same moment always looks the same. `visit` is called with each Particle.
template <typename Visit>
void forEachParticle(const EmitterLook& look, std::uint32_t seed, double seconds, Visit visit);

// --- Implementation ---

namespace detail {

inline std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

inline float unit(std::uint32_t seed, std::uint32_t index, std::uint32_t draw) {
  return static_cast<float>(mix(mix(seed, index), draw) >> 8) / 16777216.0f;
}

Particle particleAt(const EmitterLook& look, std::uint32_t seed, std::int64_t index, float age);

}  // namespace detail

template <typename Visit>
void forEachParticle(const EmitterLook& look, std::uint32_t seed, double seconds, Visit visit) {
  const double period = 1.0 / static_cast<double>(look.rate);
  const auto newest = static_cast<std::int64_t>(seconds / period);
  const auto oldest = static_cast<std::int64_t>((seconds - look.life) / period) + 1;
  for (std::int64_t i = std::max<std::int64_t>(oldest, 0); i <= newest; ++i) {
    const auto age = static_cast<float>(seconds - static_cast<double>(i) * period);
    if (age >= 0 && age < look.life) {
      visit(detail::particleAt(look, seed, i, age));
    }
  }
}

}  // namespace render
