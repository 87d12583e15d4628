#include "desktop/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets.h"
#include "engine/temporary_folder.h"

namespace desktop {
namespace {

// A second of silence as a 16-bit mono WAV file.
void writeWav(const std::filesystem::path& file) {
  constexpr std::uint32_t kRate = 22050;
  const std::vector<std::int16_t> samples(kRate, 0);
  // Two bytes a sample: 22050 samples make 44100 bytes.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::ofstream out(file, std::ios::binary);
  // Copies the number's bytes as they lie in memory; WAV fields are little-endian, so this relies
  // on a little-endian machine.
  const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header still to come plus 44100 of
  // samples give 44136.
  put32(36 + dataBytes);
  out << "WAVEfmt ";
  // Length of the format block that follows, up to the bits per sample.
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  // Bytes per second, followed by bytes per sample frame and bits per sample; the three must
  // agree.
  put32(kRate * 2);
  put16(2);
  put16(16);
  out << "data";
  put32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// With SDL's dummy sound device, so the test needs no sound card.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before SDL opens a sound device; SDL_Init(0) below starts no subsystem yet.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    engine::assets().clear();
    engine::assets().setAssetDir(folder_.path());
    writeWav(folder_ / "Tap.wav");
  }
  void TearDown() override {
    engine::assets().clear();
    SDL_Quit();
  }

  engine::TemporaryFolder folder_{"sounds-"};
};

TEST_F(MixerAudioTest, EffectsFollowTheEnginesCallsAndMissingFilesAreSilent) {
  std::ostringstream notes;
  MixerAudio audio(notes);
  audio.playEffect("Missing.wav");
  EXPECT_EQ(Mix_Playing(-1), 0);
  audio.playEffect("Tap.wav", true);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.pauseAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 1);
  audio.resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio.setEffectsVolume(0.5f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Every call is still recorded for scripts to ask about, the silent one too.
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"Missing.wav", "Tap.wav"}));
}

TEST_F(MixerAudioTest, MusicFollowsPauseResumeStopAndVolume) {
  std::ostringstream notes;
  MixerAudio audio(notes);
  audio.playBackgroundMusic("Tap.wav", true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio.setBackgroundMusicVolume(0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  audio.pauseBackgroundMusic();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audio.resumeBackgroundMusic();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  audio.stopBackgroundMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  audio.playBackgroundMusic("Missing.mp3", true);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(audio.musicFile(), "Missing.mp3");
}

TEST_F(MixerAudioTest, FilesThatCannotBeLoadedAreReportedOnceEachByName) {
  // A WAV file cut short after its first bytes: the mixer's own reader refuses it (bytes it
  // cannot recognise at all leak inside SDL, which a sanitized run would report as ours).
  std::ofstream(folder_ / "Broken.wav") << "RIFF";
  std::ostringstream notes;
  MixerAudio audio(notes);
  for (int i = 0; i < 2; ++i) {
    audio.playEffect("Missing.wav");
    audio.playEffect("Tap.wav");
    audio.playEffect("Broken.wav");
    audio.playBackgroundMusic("Missing.mp3", true);
  }
  const std::string errors = notes.str();
  EXPECT_EQ(audio.failedLoads(),
            (std::vector<std::string>{"Missing.wav", "Broken.wav", "Missing.mp3"}));
  EXPECT_NE(errors.find("sound \"Missing.wav\" cannot be loaded: not in the asset folder"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("sound \"Broken.wav\" cannot be loaded: "), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
}

}  // namespace
}  // namespace desktop
