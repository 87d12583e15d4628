#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "render/sdl.h"

namespace desktop {

// Plays the game's music and effects through SDL_mixer while recording every command, so that
// scripts can still ask what was played. Files missing from the asset folder or that the mixer
// cannot read play silence and are reported once each on standard error; a machine with no sound
// device plays silence and loads nothing.
class MixerAudio : public engine::RecordingAudioEngine {
 public:
  // Without a sound device, says so once on `notes` and plays silence; a sound file that cannot
  // be loaded is told there once too.
  explicit MixerAudio(std::ostream& notes);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;

  unsigned playEffect(const std::string& file, bool loop = false) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;

  // The files that could not be loaded, once each, in the order they were asked for.
  const std::vector<std::string>& failedLoads() const { return failedLoads_; }

 private:
  Mix_Chunk* effect(const std::string& file);
  // The path of a sound to load, or nothing (reported) when the asset folder has no such file.
  std::optional<std::filesystem::path> soundFile(const std::string& file);
  void reportFailedLoad(const std::string& file, const std::string& why);

  std::ostream& notes_;
  bool open_ = false;
  render::MusicPtr music_;
  std::map<std::string, render::ChunkPtr, std::less<>> effects_;
  std::vector<std::string> failedLoads_;
};

}  // namespace desktop
