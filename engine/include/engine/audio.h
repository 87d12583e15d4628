#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Background music on one channel, sound effects on another.
class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float backgroundMusicVolume() const = 0;

  // Returns an id for the effect.
  virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float effectsVolume() const = 0;
};

enum class MusicState { kStopped, kPlaying, kPaused };

// Plays nothing; keeps the state a player would hear and records every command (queries are not
// recorded). Volumes are clamped to [0, 1]; the call log keeps the value the caller asked for.
class RecordingAudioEngine : public AudioEngine {
 public:
  struct Call {
    std::string operation;  // "playBackgroundMusic", "playEffect", "setEffectsVolume", ...
    std::string file;       // for the two play calls
    float value = 0;        // volume for the setters, loop flag (0/1) for the play calls
  };

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float backgroundMusicVolume() const override { return musicVolume_; }

  unsigned playEffect(const std::string& file, bool loop = false) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

  const std::vector<Call>& calls() const { return calls_; }
  // Files of the effects played, in order.
  std::vector<std::string> effectsPlayed() const;
  const std::string& musicFile() const { return musicFile_; }
  MusicState musicState() const { return musicState_; }
  bool musicLoops() const { return musicLoops_; }
  bool effectsPaused() const { return effectsPaused_; }
  // Files of the looping effects still sounding (or paused), in the order they were started; a
  // loop ends only when all effects are stopped.
  const std::vector<std::string>& loopingEffects() const { return loopingEffects_; }

 private:
  std::vector<Call> calls_;
  std::vector<std::string> loopingEffects_;
  std::string musicFile_;
  MusicState musicState_ = MusicState::kStopped;
  bool musicLoops_ = false;
  bool effectsPaused_ = false;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  unsigned nextEffectId_ = 1;
};

// The process's audio engine; a recording one until the host installs another.
AudioEngine& audio();
// Null puts back a fresh recording engine.
void setAudio(std::unique_ptr<AudioEngine> engine);

}  // namespace engine
