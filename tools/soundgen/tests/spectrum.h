/*
 * Measures how much of a sound lies above a frequency: half-overlapping frames go through an
 * in-place radix-2 FFT, their bin powers are summed, and the upper bins are set against the total.
 */
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "sources.h"

namespace soundgen {

// Share of the energy above `hz`, in dB, from Hann-windowed spectra of 4096 samples.
inline double energyAboveDb(const std::vector<float>& samples, double hz) {
  constexpr std::size_t kSize = 4096;
  std::vector<double> power(kSize / 2);
  // The last frame is filled up with silence, so that a short effect is looked at too.
  for (std::size_t start = 0; start < samples.size(); start += kSize / 2) {
    std::vector<std::complex<double>> x(kSize);
    for (std::size_t i = 0; i < kSize && start + i < samples.size(); ++i) {
      const double hann =
          0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kSize);
      x[i] = samples[start + i] * hann;
    }
    // j counts along with i but with its bits mirrored: i = 1 meets j = 2048. Swapping only while
    // i < j moves each pair once; a second swap would undo the first.
    for (std::size_t i = 1, j = 0; i < kSize; ++i) {  // bit-reversed order
      std::size_t bit = kSize >> 1;
      for (; j & bit; bit >>= 1) {
        j ^= bit;
      }
      j ^= bit;
      if (i < j) {
        std::swap(x[i], x[j]);
      }
    }
    for (std::size_t length = 2; length <= kSize; length <<= 1) {
      const auto turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
      for (std::size_t i = 0; i < kSize; i += length) {
        std::complex<double> w = 1;
        for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
          const auto odd = w * x[i + k + length / 2];
          x[i + k + length / 2] = x[i + k] - odd;
          x[i + k] += odd;
        }
      }
    }
    for (std::size_t bin = 0; bin < kSize / 2; ++bin) {
      power[bin] += std::norm(x[bin]);
    }
  }
  // The tiny start values keep silent or empty input from dividing 0 by 0; it gives 0 dB.
  double total = 1e-30, above = 1e-30;
  for (std::size_t bin = 0; bin < power.size(); ++bin) {
    total += power[bin];
    // At 44100 Hz a bin is about 10.8 Hz wide, so 330 Hz starts at bin 31.
    if (static_cast<double>(bin) * kSampleRate / kSize >= hz) {
      above += power[bin];
    }
  }
  return 10 * std::log10(above / total);
}

}  // namespace soundgen
