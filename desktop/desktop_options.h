#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace desktop {

// What the window program's command line asks for.
struct DesktopOptions {
  engine::Size device{1080, 1920};
  std::optional<float> zoom;  // nothing: as large as fits the screen
  bool softwareRenderer = false;
  std::optional<std::string> script;
  // Real seconds pass this many times faster while a script plays; nothing: as fast as it can.
  std::optional<double> speed = 1.0;
  bool exitAtEnd = false;  // a script's end closes the window instead of leaving it to be looked at
  std::optional<std::filesystem::path> record;
  bool fresh = false;    // the store set aside and a first launch played
  bool overlay = false;  // the developer overlay shows from the start
  // The host's answers; left out, a script gets playtest's and a player a well-stocked SDK.
  std::optional<int> openMode;
  std::optional<bool> interstitial;
  std::optional<bool> iconAd;
  std::optional<int> bannerHeight;
  bool rewardVideo = true;
  bool help = false;
  std::vector<std::string> runnerArgs;  // what playtest's options read: store, seed, now, assets

  bool player() const { return !script.has_value(); }
  std::optional<std::filesystem::path> store() const;
};

// Throws playtest::UsageError naming what is wrong.
DesktopOptions parseDesktopOptions(const std::vector<std::string>& args);

// The usage lines, and the usage with every option explained for --help.
const char* usage();
std::string help();

// The store a player's sessions share: under XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path defaultStore();

// Moves the store and the files SQLite keeps beside it out of the way, to a name of its own next
// to it, so the next launch is a first one and nothing of the old progress is lost; the new name
// of the store, or nothing when there was none.
std::optional<std::filesystem::path> setStoreAside(const std::filesystem::path& store);

}  // namespace desktop
