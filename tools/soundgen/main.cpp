// Makes the game's sound files from the sources in the sound folder.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "build.h"

namespace {

// Printed for a wrong argument count and for an unknown option; both end with exit code 2.
constexpr const char* kUsage =
    "usage: soundgen SOUND_DIR ASSET_DIR [--lame PROGRAM] [--threads N]\n";

}  // namespace

// Exit code 2 means a bad command line and 1 a build that threw; 0 is returned only after
// buildSounds has given its report.
int main(int argc, char** argv) {
  // Options come in pairs after the two folders: argc 5 passes, while argc 4 leaves 1 over and
  // prints the usage. The loop below can therefore read argv[i + 1] without a check.
  if (argc < 3 || (argc - 3) % 2 != 0) {
    std::cerr << kUsage;
    return 2;
  }
  soundgen::BuildOptions options{argv[1], argv[2]};
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Set before
  // the loop so that --threads can override it.
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 3; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--lame") {
      options.lame = argv[i + 1];
    } else if (option == "--threads") {
      options.threads = static_cast<unsigned>(std::stoul(argv[i + 1]));
    } else {
      std::cerr << "soundgen: unknown option " << option << "\n" << kUsage;
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const soundgen::BuildReport report = soundgen::buildSounds(options);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::cout << "soundgen: made " << report.rendered << ", kept " << report.kept << " ("
              << report.overridden << " from overrides) in " << ms.count() << " ms\n";
  } catch (const std::exception& error) {
    std::cerr << "soundgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
