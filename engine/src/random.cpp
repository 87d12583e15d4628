#include "engine/random.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// The standard distributions have undefined behaviour when low is above high.
template <typename T>
void requireOrdered(T low, T high, const char* function) {
  if (low > high) {
    throw std::invalid_argument(std::string(function) + ": low " + std::to_string(low) +
                                " is above high " + std::to_string(high));
  }
}

}  // namespace

std::mt19937& randomEngine() {
  static std::mt19937 engine(kDefaultRandomSeed);
  return engine;
}

void seedRandom(std::uint32_t seed) {
  randomEngine().seed(seed);
}

// The standard fixes the engine's numbers but leaves each library its own way of mapping them to
// a range, so the same seed played differently in the browser than on the desktop. These are
// the mappings of GCC's library, spelled out: the games already recorded keep their draws.
int randomInt(int low, int high) {
  requireOrdered(low, high, "randomInt");
  std::mt19937& engine = randomEngine();
  const auto span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low);
  const auto draw = [&engine] { return static_cast<std::uint32_t>(engine()); };
  if (span == std::numeric_limits<std::uint32_t>::max()) {
    return static_cast<int>(draw() + static_cast<std::uint32_t>(low));
  }
  // Multiply and keep the high half, rejecting the few products that would favour some values.
  const std::uint32_t range = span + 1;
  std::uint64_t product = std::uint64_t{draw()} * range;
  if (static_cast<std::uint32_t>(product) < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (static_cast<std::uint32_t>(product) < threshold) {
      product = std::uint64_t{draw()} * range;
    }
  }
  return static_cast<int>(static_cast<std::uint32_t>(product >> 32) +
                          static_cast<std::uint32_t>(low));
}

float randomReal(float low, float high) {
  requireOrdered(low, high, "randomReal");
  float unit = static_cast<float>(static_cast<std::uint32_t>(randomEngine()())) / 4294967296.0f;
  if (unit >= 1.0f) {
    unit = std::nextafter(1.0f, 0.0f);  // a draw that rounded up to 1 stays inside [0, 1)
  }
  return unit * (high - low) + low;
}

}  // namespace engine
