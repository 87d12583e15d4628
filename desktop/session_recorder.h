#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/automation.h"
#include "engine/event_dispatcher.h"
#include "engine/geometry.h"

namespace desktop {

// Writes a session played in the window as a playtest script, each input at the engine frame
// it reached the game: `frames N` between them, touches, wheel turns and keys as the window
// queued them (window pixels, exactly), focus changes as `background` and `foreground`, the
// SDK's answers as `sdk` lines and screenshots as `screenshot`. Replayed, the script feeds the
// game the same input before the same frames, so it ends in the same state; its last lines check
// that state. The file is written as the session goes, so a crash leaves what came before it.
class SessionRecorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  explicit SessionRecorder(const std::filesystem::path& file);

  // Lines before the first frame: the options comment, the host's answers, the stored keys
  // the session starts on, the launch.
  void begin(const std::vector<std::string>& lines);
  void frameStepped() { ++framesPending_; }
  void touch(engine::Automation::TouchPhase phase, engine::Vec2 windowPixel);
  void wheel(engine::Vec2 windowPixel, float notches);
  void key(int code, bool down);
  void line(const std::string& command);
  // The checks of the state the session ended in, after the last frames.
  void finish(const std::vector<std::string>& checks);

  // A number as text that reads back as the same float.
  static std::string exact(float value);

 private:
  void flushFrames();

  std::ofstream out_;
  std::uint64_t framesPending_ = 0;
};

}  // namespace desktop
