/*
 * Turns calls into script lines, written in the order the calls arrive. Stepped frames are only
 * counted; the count goes out as one `frames N` line just before the next command, which keeps
 * that command behind the frames that preceded it. begin() therefore comes first and finish()
 * last, where it writes any frames still pending.
 */
#include "desktop/session_recorder.h"

#include <cstdio>
#include <stdexcept>

namespace desktop {

SessionRecorder::SessionRecorder(const std::filesystem::path& file) : out_(file) {
  if (!out_) {
    throw std::runtime_error("cannot write the recording " + file.string());
  }
}

std::string SessionRecorder::exact(float value) {
  // Nine significant digits tell any two finite floats apart: 0.1f becomes 0.100000001. A long
  // result such as -1.17549435e-38 takes 15 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void SessionRecorder::begin(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    out_ << l << '\n';
  }
  out_.flush();
}

void SessionRecorder::flushFrames() {
  // Inputs within one frame stand on adjacent lines, with no `frames 0` between them.
  if (framesPending_ > 0) {
    out_ << "frames " << framesPending_ << '\n';
    framesPending_ = 0;
  }
}

void SessionRecorder::line(const std::string& command) {
  flushFrames();
  out_ << command << '\n';
  out_.flush();
}

void SessionRecorder::touch(engine::Automation::TouchPhase phase, engine::Vec2 windowPixel) {
  const char* name = phase == engine::Automation::TouchPhase::kBegan   ? "down"
                     : phase == engine::Automation::TouchPhase::kMoved ? "move"
                                                                       : "up";
  line(std::string("finger ") + name + ' ' + exact(windowPixel.x) + ' ' + exact(windowPixel.y));
}

void SessionRecorder::wheel(engine::Vec2 windowPixel, float notches) {
  line("wheel " + exact(windowPixel.x) + ' ' + exact(windowPixel.y) + ' ' + exact(notches));
}

void SessionRecorder::key(int code, bool down) {
  line("key " + (code == engine::kKeyBack ? std::string("back") : std::to_string(code)) +
       (down ? " down" : " up"));
}

void SessionRecorder::finish(const std::vector<std::string>& checks) {
  flushFrames();
  for (const std::string& check : checks) {
    out_ << check << '\n';
  }
  out_.flush();
}

}  // namespace desktop
