#include "desktop/session_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/temporary_folder.h"

namespace desktop {
namespace {

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Input lands after the frames that went before it, none are written for frames that did not
// pass, and positions are written so that they read back as the same float.
TEST(SessionRecorderTest, WritesEachInputAfterTheFramesBeforeIt) {
  engine::TemporaryFolder folder("recorder-");
  const auto file = folder.path() / "session.play";
  {
    SessionRecorder recorder(file);
    recorder.begin({"launch"});
    recorder.frameStepped();
    recorder.frameStepped();
    recorder.touch(engine::Automation::TouchPhase::kBegan, {100.125f, 0.1f});
    recorder.touch(engine::Automation::TouchPhase::kEnded, {100.125f, 0.1f});
    recorder.frameStepped();
    recorder.key(engine::kKeyBack, true);
    recorder.wheel({5, 6}, -1.5f);
    recorder.line("background");
    recorder.frameStepped();
    recorder.finish({"expect scene == MainScreen"});
  }
  EXPECT_EQ(read(file),
            "launch\nframes 2\nfinger down 100.125 0.100000001\nfinger up 100.125 0.100000001\n"
            "frames 1\nkey back down\nwheel 5 6 -1.5\nbackground\nframes 1\n"
            "expect scene == MainScreen\n");
  EXPECT_EQ(std::strtof(SessionRecorder::exact(0.1f).c_str(), nullptr), 0.1f);
}

TEST(SessionRecorderTest, AFileThatCannotBeWrittenIsToldAtOnce) {
  EXPECT_THROW(SessionRecorder("/nonexistent-folder/session.play"), std::runtime_error);
}

}  // namespace
}  // namespace desktop
