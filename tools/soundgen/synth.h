#pragma once

#include <span>
#include <vector>

#include "sources.h"

namespace soundgen {

// Every effect is brought to this loudness, and no sample of any sound goes above the ceiling
// (a little under the -1 dBFS the decoded files must keep, for the encoder's overshoot).
constexpr double kLoudnessDb = -14;
constexpr double kCeilingDb = -1.5;

// The highest RMS over 50 ms windows in dBFS (a full-scale sine reads -3), as sox's stats
// reports it in "RMS Pk dB": short effects and long ones compare by their loudest moment.
double loudnessDb(std::span<const float> samples);
double peakDb(std::span<const float> samples);

// The finished samples at kSampleRate, mono: an effect faded in and out, a loop whose end runs
// straight into its start; both at the common loudness, under the ceiling and with nothing left
// above 16 kHz.
std::vector<float> render(const Sound& sound);

}  // namespace soundgen
