#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kTopHz = 14000;  // partials and filters stay under this, well below 16 kHz
constexpr int kMaxHarmonics = 16;
constexpr double kSixtyDb = 6.907755;  // ln(1000)

double amplitude(double db) {
  return std::pow(10.0, db / 20);
}

// The sound's own random sequence, so that the same source always gives the same samples.
class Random {
 public:
  explicit Random(const std::string& seed) {
    for (unsigned char c : seed) {
      state_ = (state_ ^ c) * 16777619u;
    }
    state_ |= 1;
  }
  // Uniform in [0, 1).
  double unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
  }

 private:
  std::uint32_t state_ = 2166136261u;
};

// A second-order section in the form of the audio EQ cookbook.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad bandpass(double hz, double q) {
    const double w = kTwoPi * std::min(hz, kTopHz) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
  }
  // Keeps the state, so that a sweeping band does not click.
  void retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }
  double process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One strike of a layer.
struct Strike {
  double at;
  double fromHz;
  double toHz;
  double gain;
};

std::vector<Strike> strikes(const Layer& layer, Random& random) {
  const std::size_t count =
      layer.notesHz.empty() ? static_cast<std::size_t>(layer.repeat) : layer.notesHz.size();
  std::vector<Strike> out;
  for (std::size_t i = 0; i < count; ++i) {
    const double at =
        layer.at + static_cast<double>(i) * layer.every + layer.jitter * random.unit();
    const double semitones =
        layer.rise * static_cast<double>(i) + layer.detune * (2 * random.unit() - 1);
    const double base = layer.notesHz.empty() ? layer.fromHz : layer.notesHz[i];
    const double from = base * std::pow(2.0, semitones / 12);
    const double gainDb = layer.gainDb - layer.fade * static_cast<double>(i);
    out.push_back({at, from, from * layer.toHz / layer.fromHz, amplitude(gainDb)});
  }
  return out;
}

double envelope(const Layer& layer, double t) {
  double level = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1;
  if (layer.ring > 0) {
    level *= std::exp(-kSixtyDb * t / layer.ring);
  }
  if (t > layer.length) {
    level *= std::max(0.0, 1 - (t - layer.length) / layer.release);
  }
  return level;
}

// Amplitude of harmonic n (from 1) of the waves built from harmonics; t for the pluck's
// upper harmonics dying first.
double harmonic(Wave wave, int n, double t) {
  switch (wave) {
    case Wave::kSaw:
      return 1.0 / n;
    case Wave::kSquare:
      return n % 2 == 1 ? 1.0 / n : 0;
    case Wave::kTriangle:
      return n % 2 == 1 ? ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (n * n) : 0;
    case Wave::kPluck:
      return std::exp(-t * (n - 1) * 5.0) / n;
    default:
      return n == 1 ? 1 : 0;
  }
}

// The struck partials of a small bar bell: inharmonic, the upper ones dying first.
constexpr double kBellRatios[] = {1, 2.76, 5.40, 8.93};
constexpr double kBellLevels[] = {1, 0.55, 0.3, 0.18};

class Voice {
 public:
  Voice(const Layer& layer, const Strike& strike, Random& random)
      : layer_(layer),
        strike_(strike),
        random_(random),
        band_(Biquad::bandpass(strike.fromHz, layer.q)) {
    const double highest =
        std::max(strike.fromHz, strike.toHz) * std::pow(2.0, layer.vibratoSemitones / 12);
    harmonics_ = std::clamp(static_cast<int>(kTopHz / highest), 1, kMaxHarmonics);
  }

  double sample(std::size_t n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double hz =
        strike_.fromHz * std::pow(strike_.toHz / strike_.fromHz, std::min(t / layer_.length, 1.0));
    if (layer_.vibratoHz > 0) {
      hz *= std::pow(2.0, layer_.vibratoSemitones * std::sin(kTwoPi * layer_.vibratoHz * t) / 12);
    }
    const double value = wave(hz, t, n);
    phase_ = std::fmod(phase_ + kTwoPi * hz / kSampleRate, kTwoPi);
    // Each inharmonic partial turns on its own: a multiple of the wrapped phase would jump.
    for (std::size_t k = 0; k < std::size(kBellRatios); ++k) {
      bellPhases_[k] =
          std::fmod(bellPhases_[k] + kTwoPi * hz * kBellRatios[k] / kSampleRate, kTwoPi);
    }
    return value * envelope(layer_, t) * strike_.gain;
  }

 private:
  double wave(double hz, double t, std::size_t n) {
    switch (layer_.wave) {
      case Wave::kSine:
        return std::sin(phase_);
      case Wave::kNoise:
        return noise(hz, n);
      case Wave::kBell: {
        double sum = 0;
        for (std::size_t k = 0; k < std::size(kBellRatios); ++k) {
          if (hz * kBellRatios[k] < kTopHz) {
            sum += kBellLevels[k] * std::exp(-t * static_cast<double>(k) * 2.5) *
                   std::sin(bellPhases_[k]);
          }
        }
        return sum * 0.6;
      }
      default: {
        // sin((n+1)x) = 2 cos x sin(nx) - sin((n-1)x): one sine and one cosine a sample.
        const double twoCos = 2 * std::cos(phase_);
        double previous = 0;
        double current = std::sin(phase_);
        double sum = 0;
        for (int k = 1; k <= harmonics_; ++k) {
          sum += harmonic(layer_.wave, k, t) * current;
          const double next = twoCos * current - previous;
          previous = current;
          current = next;
        }
        return sum * 0.6;
      }
    }
  }

  // White noise through a band that follows the pitch; a narrow band is brought back to the
  // level of a wide one.
  double noise(double hz, std::size_t n) {
    if (n % 32 == 0) {
      band_.retune(Biquad::bandpass(hz, layer_.q));
    }
    const double makeUp = std::min(10.0, std::sqrt(kSampleRate / 2.0 * layer_.q / hz));
    return band_.process(2 * random_.unit() - 1) * makeUp;
  }

  const Layer& layer_;
  Strike strike_;
  Random& random_;
  Biquad band_;
  int harmonics_ = 1;
  double phase_ = 0;
  std::array<double, std::size(kBellRatios)> bellPhases_{};
};

// Adds the strike into `out`; a loop wraps what runs past its end onto its start.
void play(const Layer& layer, const Strike& strike, Random& random, std::vector<float>& out,
          bool loop) {
  Voice voice(layer, strike, random);
  const auto start = static_cast<std::size_t>(std::llround(strike.at * kSampleRate));
  const auto count =
      static_cast<std::size_t>(std::ceil((layer.length + layer.release) * kSampleRate));
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t index = start + n;
    if (loop) {
      index %= out.size();
    } else if (index >= out.size()) {
      return;
    }
    out[index] += static_cast<float>(voice.sample(n));
  }
}

// Fourth-order Butterworth under kTopHz. A loop is filtered twice round, keeping the second
// turn, so that the filter's state at its start is the one its end leaves.
void lowpass(std::vector<float>& samples, bool loop) {
  Biquad sections[] = {Biquad::lowpass(kTopHz, 0.5412), Biquad::lowpass(kTopHz, 1.3066)};
  for (int turn = loop ? 0 : 1; turn < 2; ++turn) {
    for (float& sample : samples) {
      double value = sample;
      for (Biquad& section : sections) {
        value = section.process(value);
      }
      if (turn == 1) {
        sample = static_cast<float>(value);
      }
    }
  }
}

void scale(std::vector<float>& samples, double gain) {
  for (float& sample : samples) {
    sample = static_cast<float>(sample * gain);
  }
}

// Brings the sound to the common loudness; peaks that would pass the ceiling are bent under it
// by a soft knee above half the ceiling, quieter samples stay as they are.
void level(std::vector<float>& samples, bool loop) {
  scale(samples, amplitude(kLoudnessDb - loudnessDb(samples)));
  const double ceiling = amplitude(kCeilingDb);
  const double knee = ceiling / 2;
  for (float& sample : samples) {
    const double size = std::abs(sample);
    if (size > knee) {
      const double bent = knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee));
      sample = static_cast<float>(std::copysign(bent, sample));
    }
  }
  lowpass(samples, loop);
  if (const double peak = amplitude(peakDb(samples)); peak > ceiling) {
    scale(samples, ceiling / peak);
  }
}

// Raised-cosine ends: no click where the sound starts or stops.
void fade(std::vector<float>& samples) {
  const auto ramp = [&](std::size_t length, auto index) {
    length = std::min(length, samples.size() / 2);
    for (std::size_t n = 0; n < length; ++n) {
      const double x = static_cast<double>(n) / static_cast<double>(length);
      samples[index(n)] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
  };
  ramp(kSampleRate * 3 / 1000, [](std::size_t n) { return n; });
  ramp(kSampleRate * 20 / 1000, [&](std::size_t n) { return samples.size() - 1 - n; });
}

std::vector<float> renderEffect(const Sound& sound, const Effect& effect) {
  Random random(sound.name);
  std::vector<std::pair<const Layer*, Strike>> all;
  double end = 0;
  for (const Layer& layer : effect.layers) {
    for (const Strike& strike : strikes(layer, random)) {
      all.emplace_back(&layer, strike);
      end = std::max(end, strike.at + layer.length + layer.release);
    }
  }
  if (effect.length > 0) {
    end = effect.length;
  }
  std::vector<float> samples(static_cast<std::size_t>(std::llround(end * kSampleRate)));
  for (const auto& [layer, strike] : all) {
    play(*layer, strike, random, samples, false);
  }
  lowpass(samples, false);
  level(samples, false);
  fade(samples);
  return samples;
}

std::vector<float> renderMusic(const Sound& sound, const Music& music) {
  Random random(sound.name);
  std::vector<float> samples(loopSamples(music));
  const double sixteenth = 60.0 / music.tempo / 4;
  for (const Music::Note& note : music.notes) {
    Layer layer = music.instruments.find(note.instrument)->second;
    layer.at += note.startSixteenth * sixteenth;
    layer.gainDb += note.gainDb;
    if (note.hz > 0) {
      layer.toHz = note.hz * layer.toHz / layer.fromHz;
      layer.fromHz = note.hz;
      layer.length = std::max(0.01, note.sixteenths * sixteenth - layer.release);
    }
    for (const Strike& strike : strikes(layer, random)) {
      play(layer, strike, random, samples, true);
    }
  }
  lowpass(samples, true);
  level(samples, true);
  return samples;
}

}  // namespace

double peakDb(std::span<const float> samples) {
  float peak = 1e-9f;
  for (float sample : samples) {
    peak = std::max(peak, std::abs(sample));
  }
  return 20 * std::log10(peak);
}

double loudnessDb(std::span<const float> samples) {
  constexpr std::size_t kWindow = kSampleRate / 20;
  double window = 0;
  double loudest = 1e-18;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    window += static_cast<double>(samples[n]) * samples[n];
    if (n >= kWindow) {
      window -= static_cast<double>(samples[n - kWindow]) * samples[n - kWindow];
    }
    loudest = std::max(loudest, window);
  }
  return 10 * std::log10(loudest / kWindow);
}

std::vector<float> render(const Sound& sound) {
  if (const auto* music = std::get_if<Music>(&sound.body)) {
    return renderMusic(sound, *music);
  }
  return renderEffect(sound, std::get<Effect>(sound.body));
}

}  // namespace soundgen
