#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random engine the whole process draws from.
std::mt19937& randomEngine();
void seedRandom(std::uint32_t seed);
// A uniform integer in [low, high], both bounds included.
int randomInt(int low, int high);
// A uniform real in [low, high).
float randomReal(float low, float high);

}  // namespace engine
