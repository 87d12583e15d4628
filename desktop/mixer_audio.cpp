/*
 * Plays the game's music and effects through SDL_mixer on top of a recording base class. Each
 * override calls the base first, so requests are recorded and volumes kept even without a sound
 * device. The mixer is touched only when open_ is set, which the constructor decides once. Files
 * are looked up in the asset folder, and a failed load is noted and plays nothing.
 */
#include "desktop/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/assets.h"

namespace desktop {

namespace {

// A volume of 0.5 becomes 64 of the mixer's 128; values outside 0 to 1 are clamped.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::optional<std::filesystem::path> MixerAudio::soundFile(const std::string& file) {
  try {
    if (auto path = engine::assets().find(file)) {
      return path;
    }
    reportFailedLoad(file, "not in the asset folder " + engine::assets().assetDir().string());
  } catch (const engine::AssetError& error) {
    reportFailedLoad(file, error.what());  // a name the asset folder refuses plays nothing
  }
  return std::nullopt;
}

void MixerAudio::reportFailedLoad(const std::string& file, const std::string& why) {
  // Each name is noted once, with the first reason found, so a sound asked for repeatedly does not
  // flood the notes.
  if (std::find(failedLoads_.begin(), failedLoads_.end(), file) == failedLoads_.end()) {
    failedLoads_.push_back(file);
    notes_ << "sound \"" << file << "\" cannot be loaded: " << why << "\n";
  }
}

namespace {

// Keeps what the sound libraries write to standard error while looking for a device to
// themselves: on a machine without one they each say so at length.
class QuietStandardError {
 public:
  // Keeps a duplicate of standard error, then points the descriptor at /dev/null. If either step
  // fails, the output simply stays visible.
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int nothing = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && nothing >= 0) {
      ::dup2(nothing, STDERR_FILENO);
    }
    if (nothing >= 0) {
      ::close(nothing);
    }
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

MixerAudio::MixerAudio(std::ostream& notes) : notes_(notes) {
  {
    // The inner block ends this object's life before the note below is written, which would be
    // lost if notes_ is standard error.
    const QuietStandardError quiet;
    open_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
  }
  if (open_) {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  } else {
    notes_ << "desktop_game: no sound device; the game plays silent\n";
  }
}

MixerAudio::~MixerAudio() {
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Music and chunks are freed while the mixer is still open. Left to the members' own
    // destructors, they would be freed after Mix_CloseAudio().
    music_.reset();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
  RecordingAudioEngine::playBackgroundMusic(file, loop);
  if (!open_) {
    return;
  }
  // The old track stops even if the new one cannot be loaded; music_ is then null and silence
  // follows.
  Mix_HaltMusic();
  const auto path = soundFile(file);
  music_.reset(path ? Mix_LoadMUS(path->c_str()) : nullptr);
  if (path && !music_) {
    reportFailedLoad(file, Mix_GetError());
  }
  if (music_) {
    Mix_VolumeMusic(mixerVolume(backgroundMusicVolume()));
    // Here -1 repeats without end and 1 plays once, whereas for Mix_PlayChannel() below 0 means
    // once.
    Mix_PlayMusic(music_.get(), loop ? -1 : 1);
  }
}

void MixerAudio::stopBackgroundMusic() {
  RecordingAudioEngine::stopBackgroundMusic();
  if (open_) {
    Mix_HaltMusic();
  }
}

void MixerAudio::pauseBackgroundMusic() {
  RecordingAudioEngine::pauseBackgroundMusic();
  if (open_) {
    Mix_PauseMusic();
  }
}

void MixerAudio::resumeBackgroundMusic() {
  RecordingAudioEngine::resumeBackgroundMusic();
  if (open_) {
    Mix_ResumeMusic();
  }
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
  RecordingAudioEngine::setBackgroundMusicVolume(volume);
  if (open_) {
    // The volume is read back from the base class, which has just been given the new one.
    Mix_VolumeMusic(mixerVolume(backgroundMusicVolume()));
  }
}

Mix_Chunk* MixerAudio::effect(const std::string& file) {
  if (auto it = effects_.find(file); it != effects_.end()) {
    return it->second.get();
  }
  const auto path = soundFile(file);
  render::ChunkPtr chunk(path ? Mix_LoadWAV(path->c_str()) : nullptr);
  if (path && !chunk) {
    reportFailedLoad(file, Mix_GetError());
  }
  // A failed load is stored as null too, so that file is not looked up again on later plays.
  return effects_.emplace(file, std::move(chunk)).first->second.get();
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop) {
  const unsigned id = RecordingAudioEngine::playEffect(file, loop);
  if (open_) {
    if (Mix_Chunk* chunk = effect(file)) {
      // The first -1 takes any free channel. When none is free the result is negative and the
      // effect goes unheard, yet the caller still gets the base class's id, which is not a channel
      // number.
      const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (channel >= 0) {
        Mix_Volume(channel, mixerVolume(effectsVolume()));
      }
    }
  }
  return id;
}

void MixerAudio::stopAllEffects() {
  RecordingAudioEngine::stopAllEffects();
  if (open_) {
    // Channel -1 stands for every channel; music is separate and plays on.
    Mix_HaltChannel(-1);
  }
}

void MixerAudio::pauseAllEffects() {
  RecordingAudioEngine::pauseAllEffects();
  if (open_) {
    // The mixer marks a paused channel with SDL's clock in milliseconds, and a mark of 0 reads
    // as not paused: in the clock's first millisecond a pause would be lost.
    while (SDL_GetTicks() == 0) {
    }
    Mix_Pause(-1);
  }
}

void MixerAudio::resumeAllEffects() {
  RecordingAudioEngine::resumeAllEffects();
  if (open_) {
    Mix_Resume(-1);
  }
}

void MixerAudio::setEffectsVolume(float volume) {
  RecordingAudioEngine::setEffectsVolume(volume);
  if (open_) {
    Mix_Volume(-1, mixerVolume(effectsVolume()));
  }
}

}  // namespace desktop
