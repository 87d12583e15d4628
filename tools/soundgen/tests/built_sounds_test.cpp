// The built sound files as the window's mixer decodes them: every one loads, at its exact
// length, under the peak limit and near the common loudness, without clicks at its ends or energy
// above 16 kHz, and the music loops join without a gap or a click.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/sdl.h"
#include "sources.h"
#include "spectrum.h"
#include "synth.h"

namespace soundgen {
namespace {

const std::filesystem::path kAssets = SOUND_ASSETS;

std::set<std::string> overridden() {
  std::set<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SOUND_DIR) / "overrides")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

double peakOfDb(const std::vector<float>& samples, std::size_t from, std::size_t count) {
  return peakDb(std::span(samples).subspan(from, count));
}

class BuiltSounds : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, 1, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(rate, kSampleRate);
    ASSERT_EQ(channels, 1);
    ASSERT_EQ(format, AUDIO_F32SYS);
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The samples the game's mixer plays for the file.
  static std::vector<float> decode(const std::string& name) {
    render::ChunkPtr chunk(Mix_LoadWAV((kAssets / name).c_str()));
    if (!chunk) {
      ADD_FAILURE() << name << ": " << Mix_GetError();
      return {};
    }
    const auto* data = reinterpret_cast<const float*>(chunk->abuf);
    return {data, data + chunk->alen / sizeof(float)};
  }
};

TEST_F(BuiltSounds, EachIsItsSourceAtTheCommonLevel) {
  const auto artists = overridden();
  double quietest = 0, loudest = -100;
  for (const Sound& sound : loadSounds(SOUND_DIR)) {
    SCOPED_TRACE(sound.name);
    const std::vector<float> decoded = decode(sound.name);
    if (artists.contains(sound.name) || decoded.empty()) {
      continue;  // an artist's file only has to load
    }
    EXPECT_EQ(decoded.size(), render(sound).size()) << "the decoder gives back another length";
    EXPECT_LE(peakDb(decoded), -1.0);
    const double loudness = loudnessDb(decoded);
    EXPECT_NEAR(loudness, kLoudnessDb, 3.0);
    quietest = std::min(quietest, loudness);
    loudest = std::max(loudest, loudness);
    EXPECT_LT(energyAboveDb(decoded, 16000), -50.0);
    if (std::holds_alternative<Effect>(sound.body)) {
      // Faded in over 3 ms and out over 20 ms: no step at either end.
      const std::size_t halfMs = kSampleRate / 2000;
      EXPECT_LT(peakOfDb(decoded, 0, 1), -30.0) << "a click at the start";
      EXPECT_LT(peakOfDb(decoded, 0, halfMs), -20.0) << "a click at the start";
      EXPECT_LT(peakOfDb(decoded, decoded.size() - 4 * halfMs, 4 * halfMs), -34.0)
          << "a click at the end";
    }
  }
  EXPECT_LE(loudest - quietest, 3.0) << "from " << quietest << " to " << loudest << " dB";
}

TEST_F(BuiltSounds, MusicLoopsJoinWithoutAGapOrAClick) {
  int loops = 0;
  for (const Sound& sound : loadSounds(SOUND_DIR)) {
    const auto* music = std::get_if<Music>(&sound.body);
    if (music == nullptr || overridden().contains(sound.name)) {
      continue;
    }
    SCOPED_TRACE(sound.name);
    ++loops;
    const std::vector<float> decoded = decode(sound.name);
    ASSERT_EQ(decoded.size(), loopSamples(*music));
    // Played round, the join is one more step of the music: its jump is no larger than the
    // largest step in the 10 ms either side, and both ends are the music the loop was made of,
    // not a gap or a shift the encoder added.
    const std::size_t near = kSampleRate / 100;
    const std::size_t n = decoded.size();
    float largest = 0;
    for (std::size_t i = 1; i < near; ++i) {
      largest = std::max({largest, std::abs(decoded[i] - decoded[i - 1]),
                          std::abs(decoded[n - i] - decoded[n - i - 1])});
    }
    EXPECT_LE(std::abs(decoded.front() - decoded.back()), largest);
    const std::vector<float> made = render(sound);
    for (const std::size_t from : {std::size_t{0}, n - 5 * near}) {
      std::vector<float> error(5 * near);
      for (std::size_t i = 0; i < error.size(); ++i) {
        error[i] = decoded[from + i] - made[from + i];
      }
      EXPECT_LT(loudnessDb(error), loudnessDb(std::span(made).subspan(from, error.size())) - 12)
          << "the decoded loop is not the one made, " << from << " samples in";
    }
  }
  EXPECT_EQ(loops, 2);
}

}  // namespace
}  // namespace soundgen
