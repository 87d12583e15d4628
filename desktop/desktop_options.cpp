/*
 * Reads the desktop program's command line into DesktopOptions and finds or sets aside the
 * settings store. Parsing walks the words once: applySwitch takes those that stand alone, and
 * whatever it declines goes to applyValue with the word after it. Options that belong to playtest
 * are collected in runnerArgs as flag and value, and store() looks the store file up there. Bad
 * input leaves the parser as playtest::UsageError, while the file functions let filesystem errors
 * through.
 */
#include "desktop/desktop_options.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "options.h"
#include "script.h"

namespace desktop {

namespace {

const char* const kUsage =
    "usage: desktop_game [--device WxH] [--zoom Z] [--renderer accelerated|software]\n"
    "                    [--store FILE] [--fresh] [--seed N] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
    "                    [--assets DIR] [--open-mode N] [--no-interstitial] [--no-reward-video]\n"
    "                    [--no-icon-ad] [--banner-height PIXELS] [--overlay]\n"
    "                    [--record FILE.play] [--script FILE.play [--speed N|max] "
    "[--exit-at-end]]\n";

const char* const kHelp = R"(
Plays the game in a portrait window showing the device, on the simulated host. The mouse is the
finger and its wheel scrolls lists, Escape the back key; leaving the window sends the game to the
background, and so does a full-screen ad while it covers the game. The window can be resized
(the device keeps its shape, with bars beside or above it); F11 or Alt+Enter toggles full
screen, F3 the developer overlay, F12 saves a screenshot as playtest draws it.
  --device WxH            the device's pixels (default 1080x1920)
  --zoom Z                window pixels per device pixel (default: as large as fits the screen)
  --renderer KIND         accelerated (default) or software
  --store FILE            the settings store (default: )"
                          "~/.local/share/styling-game/store.db"
                          R"(,
                          kept between sessions; a script gets a fresh one, as in playtest)
  --fresh                 starts on an empty store, a first launch; the old store is kept
                          beside it under a name of its own, not deleted
  --seed, --now, --assets as playtest's
  --open-mode N           what "isOpenFromList" answers
  --no-interstitial       the ad SDK has no interstitial
  --no-reward-video       the ad SDK has no reward video
  --no-icon-ad            the ad SDK has no icon ad
  --banner-height PIXELS  the top banner's height (default 150)
  --overlay               shows the developer overlay (frame rate, step and draw times, draw
                          calls, texture memory, nodes) from the start
  --record FILE.play      writes the session as a playtest script: every touch, wheel turn,
                          key, focus change, ad answer and F12 screenshot at the frame it came,
                          and the state it ended in; playtest replays it to the same result
  --script FILE.play      replays a playtest script in the window instead of taking input, at
                          real time; ads the script does not answer are closed as a player
                          would, and the window stays open at the end until it is closed
  --speed N|max           plays the script N times faster than real time (default 1), or as
                          fast as it can
  --exit-at-end           closes the window when the script ends
)";

int parseNumber(const std::string& flag, const std::string& text) {
  const auto value = playtest::parseInteger(text);
  // The upper limit also keeps the cast to int below from losing anything.
  if (!value || *value < 0 || *value > 100000) {
    throw playtest::UsageError(flag + " wants a whole number; got '" + text + "'");
  }
  return static_cast<int>(*value);
}

// An empty result is a valid answer here, meaning no pacing at all; bad text throws instead.
std::optional<double> parseSpeed(const std::string& text) {
  if (text == "max") {
    return std::nullopt;
  }
  const auto value = playtest::parseNumber(text);
  // Asking for "not inside the range" rather than "outside it" also turns away NaN, for which
  // every comparison is false.
  if (!value || !(*value >= 0.1 && *value <= 1000)) {
    throw playtest::UsageError("--speed wants a factor from 0.1 to 1000 or max; got '" + text +
                               "'");
  }
  return *value;
}

float parseZoom(const std::string& text) {
  char* end = nullptr;
  const float zoom = std::strtof(text.c_str(), &end);
  // strtof stops at the first character it cannot use: end still at the start means no number was
  // read, and end short of the terminator means trailing text, as in "1.5x". The negated range
  // test rejects NaN too.
  if (end == text.c_str() || *end != '\0' || !(zoom > 0.05f && zoom <= 4)) {
    throw playtest::UsageError("--zoom wants a factor from 0.05 to 4; got '" + text + "'");
  }
  return zoom;
}

// Options that take no value; false for any other.
bool applySwitch(const std::string& arg, DesktopOptions& options) {
  if (arg == "--no-interstitial") {
    options.interstitial = false;
  } else if (arg == "--no-reward-video") {
    options.rewardVideo = false;
  } else if (arg == "--no-icon-ad") {
    options.iconAd = false;
  } else if (arg == "--fresh") {
    options.fresh = true;
  } else if (arg == "--overlay") {
    options.overlay = true;
  } else if (arg == "--exit-at-end") {
    options.exitAtEnd = true;
  } else {
    return false;
  }
  return true;
}

void applyValue(const std::string& arg, const std::string& value, DesktopOptions& options) {
  if (arg == "--device") {
    // playtest's window option reads the same WxH.
    options.device = playtest::parseOptions({"--window", value, "-"}, ".").window;
  } else if (arg == "--zoom") {
    options.zoom = parseZoom(value);
  } else if (arg == "--renderer") {
    if (value != "accelerated" && value != "software") {
      throw playtest::UsageError("--renderer wants accelerated or software; got '" + value + "'");
    }
    // Only the two accepted names get this far, so anything but software means accelerated.
    options.softwareRenderer = value == "software";
  } else if (arg == "--script") {
    options.script = value;
  } else if (arg == "--speed") {
    options.speed = parseSpeed(value);
  } else if (arg == "--record") {
    options.record = value;
  } else if (arg == "--open-mode") {
    options.openMode = parseNumber(arg, value);
  } else if (arg == "--banner-height") {
    options.bannerHeight = parseNumber(arg, value);
  } else if (arg == "--store" || arg == "--seed" || arg == "--now" || arg == "--assets") {
    // Flag and value go in side by side, the layout store() depends on; the value is not checked
    // here.
    options.runnerArgs.insert(options.runnerArgs.end(), {arg, value});
  } else {
    throw playtest::UsageError("unknown option " + arg);
  }
}

}  // namespace

std::optional<std::filesystem::path> DesktopOptions::store() const {
  // Finds the first --store; the word after it is the file, because applyValue adds the two
  // together.
  const auto flag = std::find(runnerArgs.begin(), runnerArgs.end(), "--store");
  if (flag == runnerArgs.end()) {
    return std::nullopt;
  }
  return *std::next(flag);
}

DesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
  DesktopOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends the parsing at once: words after it are not looked at, but a mistake before it has
    // already thrown.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    // Switches are tried first because every other word is taken to need a value.
    if (applySwitch(arg, options)) {
      continue;
    }
    // The last word has nothing after it to serve as a value. One that starts with "--" is
    // reported as lacking it, known option or not, and any other as a stray argument.
    if (i + 1 == args.size()) {
      throw playtest::UsageError(arg.starts_with("--") ? arg + " wants a value"
                                                       : "unexpected argument " + arg);
    }
    // Stepping i here skips the value, so "--zoom 2" uses up two words and the loop goes on at the
    // third.
    applyValue(arg, args[++i], options);
  }
  // Checked after the loop, so the order in which the two options come does not matter.
  if (options.record && options.script) {
    throw playtest::UsageError(
        "--record takes a session a player plays; it cannot go with --script");
  }
  return options;
}

const char* usage() {
  return kUsage;
}

std::string help() {
  return std::string(kUsage) + kHelp;
}

std::filesystem::path defaultStore() {
  std::filesystem::path dir;
  // A variable that is set but empty counts as unset and falls through to the next choice; with
  // neither variable usable, the store goes under the system's temporary directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] != '\0') {
    dir = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    dir = std::filesystem::path(home) / ".local" / "share";
  } else {
    dir = std::filesystem::temp_directory_path();
  }
  dir /= "styling-game";
  // The directory is made here, so asking for the path already touches the disk; it is no error if
  // it exists, and a failure throws.
  std::filesystem::create_directories(dir);
  return dir / "store.db";
}

// Call this only while no connection has the store open, since SQLite's files are renamed
// underneath it.
std::optional<std::filesystem::path> setStoreAside(const std::filesystem::path& store) {
  namespace fs = std::filesystem;
  if (!fs::exists(store)) {
    return std::nullopt;
  }
  // The first free "NAME.N.aside" keeps every earlier store set aside too.
  fs::path aside;
  // If store.db.1.aside is taken, store.db becomes store.db.2.aside. The name stays in the same
  // directory, so the renames below never cross file systems.
  for (int n = 1;; ++n) {
    aside = store;
    aside += "." + std::to_string(n) + ".aside";
    if (!fs::exists(aside)) {
      break;
    }
  }
  // SQLite finds these files by the database's name plus the suffix, so they must follow it to the
  // new name, as in store.db.1.aside-wal. One left behind would sit beside the next store.db as if
  // it belonged to it.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    fs::path from = store;
    from += companion;
    if (fs::exists(from)) {
      fs::path to = aside;
      to += companion;
      fs::rename(from, to);
    }
  }
  fs::rename(store, aside);
  return aside;
}

}  // namespace desktop
