#include "synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "spectrum.h"

namespace soundgen {
namespace {

Sound only(const std::string& text) {
  return parseSounds(text, "test.txt").at(0);
}

TEST(Synth, EffectsComeToTheCommonLoudnessUnderTheCeiling) {
  const struct {
    const char* what;
    const char* layers;
  } cases[] = {
      {"a steady tone", "  sine pitch 440 for 0.5\n"},
      {"a quiet tone", "  sine pitch 440 for 0.5 gain -40\n"},
      // Far more peak than loudness: the knee must hold it under the ceiling.
      {"a sharp click on a soft hum",
       "  noise pitch 3000 q 0.5 at 0.1 for 0.002 attack 0 ring 0.004 gain 20\n"
       "  sine pitch 200 for 0.5 gain -30\n"},
  };
  for (const auto& c : cases) {
    const auto samples = render(only(std::string("effect \"x.wav\"\n") + c.layers));
    EXPECT_LE(peakDb(samples), kCeilingDb + 1e-3) << c.what;
    EXPECT_GT(peakDb(samples), kCeilingDb - 12) << c.what;
    if (std::string(c.what).find("tone") != std::string::npos) {
      EXPECT_NEAR(loudnessDb(samples), kLoudnessDb, 0.5) << c.what;
    }
  }
}

TEST(Synth, TheSameSourceGivesTheSameSamplesAndTheNameSeedsTheRandomParts) {
  const char* crowd = "  noise pitch 2000 repeat 20 every 0.02 jitter 0.02 detune 5 for 0.01\n";
  const auto first = render(only(std::string("effect \"a.wav\"\n") + crowd));
  EXPECT_EQ(first, render(only(std::string("effect \"a.wav\"\n") + crowd)));
  EXPECT_NE(first, render(only(std::string("effect \"b.wav\"\n") + crowd)));
}

// Each wave at 220 Hz holds its energy at its partials: a jump in a partial's phase would spread
// it over the whole band.
TEST(Synth, WavesHaveNothingAboveTheirHighestPartial) {
  const struct {
    const char* wave;
    double highestHz;
  } cases[] = {{"sine", 220},     {"triangle", 16 * 220}, {"square", 16 * 220},
               {"saw", 16 * 220}, {"pluck", 16 * 220},    {"bell", 8.93 * 220}};
  for (const auto& c : cases) {
    const auto samples =
        render(only(std::string("effect \"x.wav\"\n  ") + c.wave + " pitch 220 for 0.5 ring 4\n"));
    EXPECT_LT(energyAboveDb(samples, c.highestHz * 1.5), -50.0) << c.wave;
  }
}

TEST(Synth, ALoopsTailRunsOnIntoItsStart) {
  // One bar of 2 s; the only note starts on the last sixteenth and its release runs 0.3 s on.
  const auto samples =
      render(only("music \"m.wav\"\ntempo 120\nbars 1\n"
                  "instrument tone sine release 0.3\n"
                  "play tone -:15 A4:1\n"));
  ASSERT_EQ(samples.size(), 88200u);
  EXPECT_GT(peakDb(std::span(samples).first(kSampleRate / 10)), -20.0)
      << "the release was cut at the loop's end instead of sounding at its start";
  EXPECT_LT(peakDb(std::span(samples).subspan(kSampleRate / 2, kSampleRate)), -60.0);
}

}  // namespace
}  // namespace soundgen
