#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seed of the process's engine until seedRandom() is called: the standard's default, 5489, so
// that every run that never seeds draws the same sequence.
inline constexpr std::uint32_t kDefaultRandomSeed = std::mt19937::default_seed;

// The one random engine the whole process draws from.
std::mt19937& randomEngine();
void seedRandom(std::uint32_t seed);
// A uniform integer in [low, high], both bounds included; throws std::invalid_argument if low >
// high.
int randomInt(int low, int high);
// A uniform real in [low, high); throws std::invalid_argument if low > high.
float randomReal(float low, float high);

}  // namespace engine
