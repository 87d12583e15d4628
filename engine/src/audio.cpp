#include "engine/audio.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

float clampVolume(float volume) {
  return std::clamp(volume, 0.0f, 1.0f);
}

float flag(bool value) {
  return value ? 1.0f : 0.0f;
}

// The function-local static is built on first use, so even code that runs during static
// initialisation gets a working engine.
std::unique_ptr<AudioEngine>& installedAudio() {
  static std::unique_ptr<AudioEngine> engine = std::make_unique<RecordingAudioEngine>();
  return engine;
}

}  // namespace

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  calls_.push_back({"playBackgroundMusic", file, flag(loop)});
  musicFile_ = file;
  musicLoops_ = loop;
  musicState_ = MusicState::kPlaying;
}

void RecordingAudioEngine::stopBackgroundMusic() {
  calls_.push_back({"stopBackgroundMusic", {}, 0});
  musicFile_.clear();
  musicLoops_ = false;
  musicState_ = MusicState::kStopped;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
  calls_.push_back({"pauseBackgroundMusic", {}, 0});
  // Pausing stopped music must leave it stopped, or a later resume would report music playing with
  // no file.
  if (musicState_ == MusicState::kPlaying) {
    musicState_ = MusicState::kPaused;
  }
}

void RecordingAudioEngine::resumeBackgroundMusic() {
  calls_.push_back({"resumeBackgroundMusic", {}, 0});
  if (musicState_ == MusicState::kPaused) {
    musicState_ = MusicState::kPlaying;
  }
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
  return musicState_ == MusicState::kPlaying;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
  calls_.push_back({"setBackgroundMusicVolume", {}, volume});
  // The log keeps the raw request and the state keeps the clamped one: 1.5 is logged as 1.5 and
  // stored as 1.
  musicVolume_ = clampVolume(volume);
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
  calls_.push_back({"playEffect", file, flag(loop)});
  if (loop) {
    loopingEffects_.push_back(file);
  }
  return nextEffectId_++;
}

void RecordingAudioEngine::stopAllEffects() {
  calls_.push_back({"stopAllEffects", {}, 0});
  loopingEffects_.clear();
  // Stopping also lifts the pause, so effects started afterwards do not count as paused.
  effectsPaused_ = false;
}

void RecordingAudioEngine::pauseAllEffects() {
  calls_.push_back({"pauseAllEffects", {}, 0});
  effectsPaused_ = true;
}

void RecordingAudioEngine::resumeAllEffects() {
  calls_.push_back({"resumeAllEffects", {}, 0});
  effectsPaused_ = false;
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
  calls_.push_back({"setEffectsVolume", {}, volume});
  effectsVolume_ = clampVolume(volume);
}

std::vector<std::string> RecordingAudioEngine::effectsPlayed() const {
  std::vector<std::string> files;
  for (const Call& call : calls_) {
    if (call.operation == "playEffect") {
      files.push_back(call.file);
    }
  }
  return files;
}

AudioEngine& audio() {
  return *installedAudio();
}

// Null installs a fresh recording engine, which is why audio() can dereference without a check.
// The previous engine is destroyed here, so references taken from audio() earlier dangle.
void setAudio(std::unique_ptr<AudioEngine> engine) {
  installedAudio() = engine ? std::move(engine) : std::make_unique<RecordingAudioEngine>();
}

}  // namespace engine
