// The game in a window: the real game on the engine's clock with the simulated host, drawn with
// SDL. With --script it replays a playtest script in the window instead of taking input; with
// --record it writes what the player did as one.

#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/desktop_options.h"
#include "desktop/loop.h"
#include "desktop/mixer_audio.h"
#include "desktop/session_recorder.h"
#include "desktop/window.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/wall_clock.h"
#include "options.h"
#include "runner.h"
#include "script.h"
#include "script_source.h"

namespace {

void applyHostAnswers(playtest::Runner& runner, const desktop::DesktopOptions& options) {
  simhost::Host& host = runner.host();
  const bool player = options.player();
  if (options.openMode) {
    host.setOpenMode(*options.openMode);
  }
  if (options.interstitial.value_or(player)) {
    host.setInterstitialAnswer("YES");
  }
  if (options.iconAd.value_or(player)) {
    host.setIconAnswer("YES");
  }
  if (options.bannerHeight || player) {
    runner.setBannerHeightAnswer(std::to_string(options.bannerHeight.value_or(150)));
  }
}

std::string scriptText(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
    }
    out.push_back(c);
  }
  return out + '"';
}

// A store-put line that writes the stored value back as it is.
std::string storePut(const std::string& key, const engine::StoredValue& value) {
  struct Line {
    std::string operator()(bool b) const { return std::string("bool ") + (b ? "true" : "false"); }
    std::string operator()(std::int32_t i) const { return "int " + std::to_string(i); }
    std::string operator()(float f) const { return "float " + desktop::SessionRecorder::exact(f); }
    std::string operator()(const std::string& s) const { return "string " + scriptText(s); }
  };
  return "store-put " + scriptText(key) + ' ' + std::visit(Line{}, value);
}

// The lines a recording starts with: how to replay it, the host's answers, the store the session
// starts on, the launch as the window makes it.
std::vector<std::string> recordingStart(const desktop::DesktopOptions& options,
                                        const std::string& window) {
  std::string replay = "--window " + window;
  for (std::size_t i = 0; i + 1 < options.runnerArgs.size(); i += 2) {
    const std::string& flag = options.runnerArgs[i];
    if (flag == "--seed" || flag == "--now") {
      replay += ' ' + flag + ' ' + scriptText(options.runnerArgs[i + 1]);
    }
  }
  std::vector<std::string> lines = {
      "# options: " + replay,
      "# A session played in the window, written as it went; replay it with",
      "#   playtest " + replay + " FILE.play",
  };
  if (options.openMode) {
    lines.push_back("host open-mode " + std::to_string(*options.openMode));
  }
  if (options.interstitial.value_or(true)) {
    lines.emplace_back("host interstitial \"YES\"");
  }
  if (options.iconAd.value_or(true)) {
    lines.emplace_back("host icon \"YES\"");
  }
  lines.push_back("host banner-height \"" + std::to_string(options.bannerHeight.value_or(150)) +
                  "\"");
  engine::SettingsStore& store = engine::settings();
  for (const std::string& key : store.keys()) {
    if (const auto value = store.get(key)) {
      lines.push_back(storePut(key, *value));
    }
  }
  lines.emplace_back("launch");
  if (options.rewardVideo) {
    lines.emplace_back("sdk reward-loaded");
  }
  return lines;
}

// Checks of the state a recorded session ended in, which its replay must reach too.
std::vector<std::string> recordingEnd() {
  engine::Director& director = engine::Director::instance();
  std::string stack;
  for (const engine::Scene* scene : director.sceneStack()) {
    stack += (stack.empty() ? "" : ",") + scene->screenName();
  }
  const engine::Scene* running = director.runningScene();
  const auto coins = engine::settings().get("MainCoin");
  const auto* coinCount = coins ? std::get_if<std::int32_t>(&*coins) : nullptr;
  return {
      "# Where the session ended.",
      "expect scene == " + (running != nullptr ? running->screenName() : std::string("none")),
      "expect stack == " + (stack.empty() ? std::string("\"\"") : scriptText(stack)),
      "expect time == " +
          playtest::formatValue(static_cast<double>(engine::wallClock().epochMillis()) / 1000.0),
      "expect store \"MainCoin\" == " +
          (coinCount != nullptr ? std::to_string(*coinCount) : std::string("absent")),
      "expect store-count \"*\" == " + std::to_string(engine::settings().keys().size()),
  };
}

int runDesktop(const std::vector<std::string>& args) {
  desktop::DesktopOptions desktop = desktop::parseDesktopOptions(args);
  if (desktop.help) {
    std::cout << desktop::help();
    return 0;
  }
  std::vector<std::string> runnerArgs = desktop.runnerArgs;
  std::optional<std::filesystem::path> store = desktop.store();
  if (desktop.player() && !store) {
    // A player's progress is kept from one session to the next, as on a phone.
    store = desktop::defaultStore();
    runnerArgs.insert(runnerArgs.end(), {"--store", store->string()});
  }
  if (desktop.fresh && store) {
    if (const auto aside = desktop::setStoreAside(*store)) {
      std::cout << "desktop_game: a fresh store at " << store->string()
                << "; the old one is kept as " << aside->string() << '\n';
    }
  }
  const std::string window = std::to_string(static_cast<int>(desktop.device.width)) + "x" +
                             std::to_string(static_cast<int>(desktop.device.height));
  runnerArgs.insert(runnerArgs.end(), {"--window", window, desktop.script.value_or("-")});
  const playtest::Options options = playtest::parseOptions(runnerArgs, GAME_ASSET_DIR);
  const playtest::ParsedScript script = playtest::parseScript(
      desktop.player() ? std::string("launch\n") : playtest::readScriptFile(*desktop.script));

  render::SdlLibraries sdl(SDL_INIT_VIDEO);
  render::Reports reports(std::cerr);
  std::ostringstream quiet;  // a player's launch prints no summary
  // A script's lines show as they come, for whoever watches the window beside them.
  std::cout << std::unitbuf;
  playtest::Runner runner(options, desktop.player() ? quiet : std::cout, std::cerr,
                          std::make_unique<desktop::MixerAudio>(std::cerr));
  applyHostAnswers(runner, desktop);
  // A picture the assets cannot size is drawn as a placeholder rather than stopping the game.
  engine::assets().setFallbackSize(
      engine::Size{render::Pictures::kDefaultSize, render::Pictures::kDefaultSize});
  desktop::GameWindow gameWindow(desktop, runner, reports);
  std::unique_ptr<desktop::SessionRecorder> recorder;
  if (desktop.record) {
    recorder = std::make_unique<desktop::SessionRecorder>(*desktop.record);
    recorder->begin(recordingStart(desktop, window));
  }
  runner.setScreenshotter(
      [&gameWindow](const std::filesystem::path& file) { gameWindow.screenshot(file); });
  runner.automation().setTouchRoute(
      [&gameWindow](engine::Automation::TouchPhase phase, int id, engine::Vec2 pixel) {
        gameWindow.scriptTouch(phase, id, pixel);
      });
  if (!desktop.player()) {
    desktop::followScript(gameWindow, runner.automation(), desktop.speed);
    const int code = runner.run(script);
    if (!desktop.exitAtEnd) {
      desktop::holdOpen(gameWindow);
    }
    return code;
  }
  const int code = runner.run(script);
  if (code != 0) {
    return code;
  }
  if (desktop.rewardVideo) {
    runner.host().deliverReward(simhost::RewardEvent::kLoaded);
  }
  gameWindow.setRecorder(recorder.get());
  desktop::playAsPlayer(gameWindow);
  if (recorder) {
    recorder->finish(recordingEnd());
    std::cout << "desktop_game: the session is recorded in " << desktop.record->string() << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return runDesktop({argv + 1, argv + argc});
  } catch (const playtest::UsageError& error) {
    std::cerr << "desktop_game: " << error.what() << '\n' << desktop::usage();
  } catch (const std::exception& error) {
    std::cerr << "desktop_game: " << error.what() << '\n';
  }
  return 2;
}
