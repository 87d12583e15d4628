#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/temporary_folder.h"
#include "render/sdl.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = SCRIPTS_DIR;
const fs::path kScenarios = SCENARIOS_DIR;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files a script's `screenshot` lines write.
std::vector<std::string> screenshotsOf(const fs::path& script) {
  std::ifstream in(script);
  std::vector<std::string> files;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("screenshot ")) {
      files.push_back(line.substr(line.find(' ') + 1));
    }
  }
  return files;
}

// Runs `command` inside `folder`, its output kept in folder/output.txt; the exit code.
int runIn(const fs::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && " + command + " > output.txt 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Distinct colours over a sparse grid of the picture: a blank frame has one.
std::size_t distinctColours(const fs::path& png) {
  render::SurfacePtr picture(IMG_Load(png.c_str()));
  if (!picture) {
    return 0;
  }
  render::SurfacePtr pixels(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  std::set<Uint32> colours;
  for (int y = 0; y < pixels->h; y += 7) {
    const auto* row = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch);
    for (int x = 0; x < pixels->w; x += 7) {
      colours.insert(row[x]);
    }
  }
  return colours.size();
}

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The X and display-driver libraries keep allocations until exit that a sanitized build would
// report as leaks of ours; the window's own memory is checked by the headless runs.
const std::string kVirtualDisplay =
    "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1100x24' ";

class EveryScreenTest : public ::testing::TestWithParam<const char*> {};

// Each script walks to a group of screens and pictures each; two runs must agree byte for byte.
TEST_P(EveryScreenTest, ScreenshotsShowSomethingAndRepeatExactly) {
  const fs::path script = kScripts / GetParam();
  const std::vector<std::string> shots = screenshotsOf(script);
  ASSERT_FALSE(shots.empty());
  engine::TemporaryFolder first("shots-");
  engine::TemporaryFolder second("shots-");
  for (const auto* run : {&first, &second}) {
    ASSERT_EQ(runIn(run->path(), std::string(PLAYTEST) + " '" + script.string() + "'"), 0)
        << readBytes(run->path() / "output.txt");
  }
  for (const std::string& shot : shots) {
    const std::string bytes = readBytes(first / shot);
    EXPECT_GT(distinctColours(first / shot), 8u) << shot << " looks blank";
    EXPECT_TRUE(bytes == readBytes(second / shot)) << shot << " differs between two runs";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreenTest,
                         ::testing::Values("front_and_meta.play", "side.play"));

// The window program under a virtual X display: the script's tap on the main screen's play
// button, sent as the mouse over the window, reaches the level screen, and the window shows
// what playtest draws for the same state. The mixer finds every sound it is asked for.
TEST(WindowTest, PlaysToTheLevelScreenAndShowsWhatPlaytestDraws) {
  if (!installed("xvfb-run")) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const fs::path script = kScripts / "click_play.play";
  engine::TemporaryFolder window("window-");
  engine::TemporaryFolder headless("headless-");
  ASSERT_EQ(runIn(window.path(), kVirtualDisplay + std::string(DESKTOP_GAME) +
                                     " --device 540x960 --zoom 1 --renderer software --speed max "
                                     "--exit-at-end --script '" +
                                     script.string() + "'"),
            0)
      << readBytes(window / "output.txt");
  ASSERT_EQ(
      runIn(headless.path(), std::string(PLAYTEST) + " --window 540x960 '" + script.string() + "'"),
      0)
      << readBytes(headless / "output.txt");
  const std::string output = readBytes(window / "output.txt");
  EXPECT_EQ(output.find("cannot be loaded"), std::string::npos) << output;
  const std::string shown = readBytes(window / "level.png");
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(shown == readBytes(headless / "level.png"));
}

// Real X events from beside the window: Escape on the main screen reaches the game as the back
// key (the exit question is asked of the host), losing the focus mutes the game and stands its
// clock, and regaining it restores the sound. The script waits for each and checks the effect.
TEST(WindowTest, EscapeIsTheBackKeyAndTheFocusIsTheForeground) {
  if (!installed("xvfb-run") || !installed("xdotool")) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  engine::TemporaryFolder window("window-");
  const int code =
      runIn(window.path(), kVirtualDisplay + "'" + (kScripts / "drive_window.sh").string() + "' " +
                               DESKTOP_GAME + " '" + (kScripts / "back_and_focus.play").string() +
                               "' --device 540x960 --zoom 1 --speed max");
  const std::string output = readBytes(window / "output.txt");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("until music-volume == $music: took 0 s"), std::string::npos)
      << "the clock moved while the window had no focus:\n"
      << output;
}

// The window a script's header asks for, as playtest would take it ("1080x1920" without one).
std::string headerWindow(const fs::path& script) {
  std::ifstream in(script);
  for (std::string line; std::getline(in, line) && line.starts_with("#");) {
    if (const auto at = line.find("--window "); at != std::string::npos) {
      const std::string rest = line.substr(at + 9);
      return rest.substr(0, rest.find(' '));
    }
  }
  return "1080x1920";
}

const std::string kWindowGame =
    kVirtualDisplay + std::string(DESKTOP_GAME) + " --zoom 0.5 --renderer software --exit-at-end";

bool canDrive() {
  return installed("xvfb-run") && installed("xdotool");
}

class WindowScenarioTest : public ::testing::TestWithParam<const char*> {};

// Scenario scripts replay in the window as in playtest, line for line, though the window shows
// the interstitials, videos and dialogs the game asks for: an ad the script does not answer holds
// the game in the background until it is closed for the script, and the clock stands meanwhile.
TEST_P(WindowScenarioTest, PrintsWhatPlaytestPrints) {
  if (!installed("xvfb-run")) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const fs::path script = kScenarios / GetParam();
  const std::string window = headerWindow(script);
  engine::TemporaryFolder inWindow("window-");
  engine::TemporaryFolder headless("headless-");
  const int windowCode = runIn(inWindow.path(), kWindowGame + " --speed max --device " + window +
                                                    " --script '" + script.string() + "'");
  const int headlessCode = runIn(headless.path(), std::string(PLAYTEST) + " --window " + window +
                                                      " '" + script.string() + "'");
  const std::string output = readBytes(inWindow / "output.txt");
  EXPECT_EQ(windowCode, headlessCode) << output;
  EXPECT_EQ(output, readBytes(headless / "output.txt"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, WindowScenarioTest,
                         ::testing::Values("dressup/full_play.play", "dressup/reward_videos.play",
                                           "battle/clock.play", "front/open_mode_overlay.play",
                                           "front/exit_yes.play",
                                           "side/level_loading_first_run.play"));

// The interstitial a battle asks for covers the game for a beat of the host's clock, real time at
// four times speed; the battle's times are still those of playtest, where no ad shows.
TEST(WindowTest, AFullScreenAdStandsTheClock) {
  if (!installed("xvfb-run")) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const fs::path script = kScripts / "ad_pause.play";
  for (const std::string& run :
       {kWindowGame + " --speed 4 --device 540x960 --script '" + script.string() + "'",
        std::string(PLAYTEST) + " --window 540x960 '" + script.string() + "'"}) {
    engine::TemporaryFolder folder("ad-");
    EXPECT_EQ(runIn(folder.path(), run), 0) << run << "\n" << readBytes(folder / "output.txt");
  }
}

std::string drive(const fs::path& folder, const std::string& script, const std::string& options,
                  int& code) {
  code = runIn(folder, kVirtualDisplay + "'" + (kScripts / "drive_window.sh").string() + "' " +
                           DESKTOP_GAME + " '" + (kScripts / script).string() + "' " + options);
  return readBytes(folder / "output.txt");
}

TEST(WindowTest, EscapeClosesTheExitDialogWithoutReachingTheGame) {
  if (!canDrive()) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  engine::TemporaryFolder folder("escape-");
  int code = 0;
  const std::string output = drive(folder.path(), "escape_dialog.play", "--speed 4", code);
  EXPECT_EQ(code, 0) << output;
}

// Clicks sent by xdotool land on the buttons drawn after the window took another shape, and
// after it went full screen: the play button reaches the level screen, the profile button the
// profile.
TEST(WindowTest, ClicksLandOnTheButtonsAfterAResizeAndInFullScreen) {
  if (!canDrive()) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  engine::TemporaryFolder folder("resize-");
  int code = 0;
  const std::string output =
      drive(folder.path(), "resize_and_click.play", "--device 640x1136 --zoom 0.5 --speed 4", code);
  EXPECT_EQ(code, 0) << output;
}

// A session played in the window and recorded replays in playtest, and in the window, to the
// state it ended in and to the same screenshots, byte for byte.
TEST(WindowTest, ARecordedSessionReplaysToTheSameScreenshots) {
  if (!canDrive()) {
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  }
  engine::TemporaryFolder session("session-");
  ASSERT_EQ(
      runIn(session.path(), kVirtualDisplay + "'" + (kScripts / "record_session.sh").string() +
                                "' " + DESKTOP_GAME),
      0)
      << readBytes(session / "output.txt");
  const fs::path recording = session / "session.play";
  const std::string recorded = readBytes(recording);
  ASSERT_NE(recorded.find("finger down"), std::string::npos) << recorded;
  ASSERT_NE(recorded.find("background\nforeground\n"), std::string::npos) << recorded;
  for (const std::string& replay :
       {std::string(PLAYTEST) + " --window 640x1136 '" + recording.string() + "'",
        kWindowGame + " --speed max --device 640x1136 --script '" + recording.string() + "'"}) {
    engine::TemporaryFolder folder("replay-");
    ASSERT_EQ(runIn(folder.path(), replay), 0) << replay << "\n"
                                               << readBytes(folder / "output.txt");
    for (const char* shot : {"session-1.png", "session-2.png"}) {
      EXPECT_TRUE(readBytes(folder / shot) == readBytes(session / shot)) << replay << ": " << shot;
    }
  }
}

}  // namespace
