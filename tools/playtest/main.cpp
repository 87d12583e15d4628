/*
 * Turns the command line into options, then either prints a help or list text and exits with 0, or
 * parses the script and hands it to the runner. The runner's result becomes the exit code. An
 * exception from any of these steps is printed on standard error and ends in exit code 2.
 */
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "options.h"
#include "reference.h"
#include "runner.h"
#include "screenshots.h"
#include "script.h"
#include "script_source.h"

int main(int argc, char** argv) {
  try {
    playtest::Options options = playtest::parseOptions({argv + 1, argv + argc}, GAME_ASSET_DIR);
    options.hostClassPath = PLAYTEST_HOST_CLASSPATH;
    switch (options.mode) {
      case playtest::Mode::kHelp:
        std::cout << playtest::help();
        return 0;
      case playtest::Mode::kListGlobals:
        std::cout << playtest::listGlobals();
        return 0;
      case playtest::Mode::kListKeys:
        std::cout << playtest::listKeys();
        return 0;
      case playtest::Mode::kRun:
        break;
    }
    const playtest::ParsedScript script =
        playtest::parseScript(playtest::readScriptFile(options.script));
    playtest::Runner runner(options, std::cout, std::cerr);
    // Drawing starts with the first screenshot, so scripts without one pay nothing for it.
    std::optional<playtest::Screenshots> screenshots;
    // The callback holds references to locals of this block, which stay alive until run returns.
    // The first call creates the screenshots object and later calls reuse it.
    runner.setScreenshotter([&](const std::filesystem::path& file) {
      if (!screenshots) {
        screenshots.emplace(options.window, std::cerr, options.requireArt);
      }
      screenshots->take(runner, file);
    });
    return runner.run(script);
  } catch (const playtest::UsageError& error) {
    std::cerr << "playtest: " << error.what() << '\n' << playtest::usage();
  } catch (const std::exception& error) {
    std::cerr << "playtest: " << error.what() << '\n';
  }
  return 2;
}
