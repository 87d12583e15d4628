/*
 * Maps particle definition file names to hard-coded emitter looks and works out how a particle
 * appears at a given age. emitterLook picks the look from a fixed table, and forEachParticle in
 * the header then calls detail::particleAt for the particles still alive. Nothing is stored per
 * particle: position, size, turn and colour are recomputed from the seed, the particle's number
 * and its age. The table and the fallback look are built on first use and stay constant.
 */
#include "render/particles.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace render {

namespace {

EmitterLook sparkle(std::uint32_t a, std::uint32_t b) {
  EmitterLook look;
  look.rate = 24;
  look.life = 0.9f;
  look.speed = 40;
  look.areaWidth = 120;
  look.areaHeight = 120;
  look.startSize = 22;
  look.endSize = 2;
  look.colors[0] = a;
  look.colors[1] = b;
  look.colors[2] = 0xffffffff;
  return look;
}

EmitterLook stars(std::uint32_t a, std::uint32_t b) {
  EmitterLook look;
  look.shape = ParticleShape::kStar;
  look.rate = 16;
  look.life = 1.4f;
  look.speed = 110;
  look.gravity = -60;
  look.startSize = 26;
  look.endSize = 8;
  look.colors[0] = a;
  look.colors[1] = b;
  look.colors[2] = 0xfff6c8ff;
  return look;
}

EmitterLook confetti() {
  EmitterLook look;
  look.shape = ParticleShape::kConfetti;
  look.rate = 40;
  look.life = 2.5f;
  look.speed = 60;
  look.angle = 270;
  look.spread = 60;
  look.gravity = -40;
  look.areaWidth = 600;
  look.startSize = 18;
  look.endSize = 14;
  look.colors[0] = 0xff4d6dff;
  look.colors[1] = 0x4dc3ffff;
  look.colors[2] = 0xffd84dff;
  return look;
}

EmitterLook fallingStars() {
  // Shape, rate, sizes and the third colour are kept from stars, so changing one of those there
  // changes this look too.
  EmitterLook look = stars(0xffffffff, 0xfff3a0ff);
  look.angle = 270;
  look.spread = 30;
  look.areaWidth = 640;
  look.life = 3;
  look.speed = 150;
  look.gravity = 0;
  return look;
}

const std::map<std::string, EmitterLook, std::less<>>& looks() {
  static const std::map<std::string, EmitterLook, std::less<>> table = {
      {"CharDressParticle.plist", sparkle(0xffb3e6ff, 0xfff0ffff)},
      {"GetStarParticle.plist", stars(0xffe066ff, 0xffc300ff)},
      {"LvlStarParticle1.plist", stars(0xfff5a3ff, 0xffffffff)},
      {"MKToolCompltPart.plist", sparkle(0xff80c0ff, 0xffd0e8ff)},
      {"PlayBtnParticle.plist", sparkle(0xfff7b0ff, 0xffffffff)},
      {"StarParticle.plist", stars(0xffee88ff, 0xffffffff)},
      {"ToolCompleteParticle.plist", sparkle(0xa0e8ffff, 0xffffffff)},
      {"ToolCompltPart.plist", sparkle(0xc0ffb0ff, 0xffffffff)},
      {"VS_Particle.plist", sparkle(0xff6040ff, 0xffc040ff)},
      {"VS_StarParticle.plist", stars(0xffd040ff, 0xff8040ff)},
      {"WinCharStarParticle.plist", stars(0xffe680ff, 0xffb3e6ff)},
      {"WinnerPart.plist", confetti()},
      {"WinnerStarParticle.plist", stars(0xfff0a0ff, 0xffffffff)},
      {"fallingstar.plist", fallingStars()},
  };
  return table;
}

}  // namespace

const EmitterLook& emitterLook(std::string_view definitionFile) {
  static const EmitterLook fallback = sparkle(0xffffffff, 0xfff8d0ff);
  const auto& table = looks();
  // std::less<> compares the string_view with the keys directly, without building a std::string.
  const auto it = table.find(definitionFile);
  return it == table.end() ? fallback : it->second;
}

namespace detail {

Particle particleAt(const EmitterLook& look, std::uint32_t seed, std::int64_t index, float age) {
  const auto n = static_cast<std::uint32_t>(index);
  const float t = age / look.life;
  // unit gives 0 up to but not including 1, so angle 270 with spread 60 yields headings from 240
  // to just under 300 degrees. Each property has its own draw number; sharing one would tie two
  // properties together.
  const auto heading = static_cast<float>((look.angle + (unit(seed, n, 0) - 0.5f) * look.spread) *
                                          std::numbers::pi / 180.0);
  const float speed = look.speed * (0.5f + unit(seed, n, 1));
  Particle p;
  p.x = (unit(seed, n, 2) - 0.5f) * look.areaWidth + std::cos(heading) * speed * age;
  p.y = (unit(seed, n, 3) - 0.5f) * look.areaHeight + std::sin(heading) * speed * age +
        0.5f * look.gravity * age * age;
  p.size = look.startSize + (look.endSize - look.startSize) * t;
  p.rotation = unit(seed, n, 4) * 360 + age * (unit(seed, n, 5) - 0.5f) * 720;
  const std::uint32_t color = look.colors[mix(seed, n) % 3];
  // Fades in over the first tenth of its life and out over the rest.
  const float fade = t < 0.1f ? t / 0.1f : 1 - (t - 0.1f) / 0.9f;
  // An alpha of 0xff becomes 127 at t = 0.05 and about half again at t = 0.55. forEachParticle
  // keeps age below life, so the fade does not turn negative before the cast to unsigned.
  const auto alpha = static_cast<std::uint32_t>(static_cast<float>(color & 0xff) * fade);
  p.color = (color & 0xffffff00u) | alpha;
  return p;
}

}  // namespace detail

}  // namespace render
