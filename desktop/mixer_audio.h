#pragma once

#include <map>
#include <ostream>
#include <string>

#include "engine/audio.h"
#include "render/sdl.h"

namespace desktop {

// Plays the game's music and effects through SDL_mixer while recording every command, so that
// scripts can still ask what was played. Files missing from the asset folder, or a machine with
// no sound device, play silence.
class MixerAudio : public engine::RecordingAudioEngine {
 public:
  // Without a sound device, says so once on `notes` and plays silence.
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

 private:
  Mix_Chunk* effect(const std::string& file);

  bool open_ = false;
  render::MusicPtr music_;
  std::map<std::string, render::ChunkPtr, std::less<>> effects_;
};

}  // namespace desktop
