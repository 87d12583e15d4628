#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace soundgen {

struct BuildOptions {
  std::filesystem::path sources;  // the sound folder: *.txt sources and overrides/
  std::filesystem::path out;      // the asset folder the files are written to
  std::filesystem::path lame = "lame";
  unsigned threads = 2;
};

struct BuildReport {
  int rendered = 0;    // made again because their source, override or this tool changed
  int kept = 0;        // already up to date
  int overridden = 0;  // of all sounds, how many are an artist's file
};

// Writes every sound into `out` under the name it is defined by: a file of that name in
// sources/overrides/ as it is, otherwise the rendered samples, encoded by the name's extension
// (.wav here, .mp3 by lame). A list in `out` remembers what each file was
// made from, so that only what changed is made again; a sound no longer defined is removed.
// Throws std::runtime_error naming the sound that failed; the files made before stay whole.
BuildReport buildSounds(const BuildOptions& options);

// 16-bit mono PCM at the sample rate.
void writeWav(const std::filesystem::path& file, std::span<const float> samples);

}  // namespace soundgen
