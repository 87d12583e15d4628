/*
 * Draws random numbers from one generator shared by the whole process, so reseeding it affects
 * every caller and the same seed with the same calls repeats the sequence.
 */
#include "engine/random.h"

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

// Both ends can come up: (1, 6) acts as a die.
int randomInt(int low, int high) {
  requireOrdered(low, high, "randomInt");
  return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

float randomReal(float low, float high) {
  requireOrdered(low, high, "randomReal");
  return std::uniform_real_distribution<float>(low, high)(randomEngine());
}

}  // namespace engine
