#include "build.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "sources.h"
#include "synth.h"

extern char** environ;

namespace soundgen {

namespace {

// What each file in the asset folder was made from, one "KEY<TAB>NAME" a line.
constexpr const char* kMadeList = ".sounds-made";

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    throw std::runtime_error(file.string() + ": cannot be read");
  }
  return text.str();
}

// 64-bit FNV-1a: tells a changed source, not a secure digest.
std::uint64_t fnv(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : bytes) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

struct Job {
  std::string name;
  const Sound* sound = nullptr;        // rendered from this, or...
  std::filesystem::path overrideFile;  // ...copied from the artist's file
  std::string key;
};

void run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + args[0]);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " failed");
  }
}

// Writes the sound's file to `part`, through `wav` when an encoder makes it.
void encode(const Job& job, const BuildOptions& options, const std::filesystem::path& part,
            const std::filesystem::path& wav) {
  const auto extension = std::filesystem::path(job.name).extension();
  if (!job.overrideFile.empty()) {
    std::filesystem::copy_file(job.overrideFile, part,
                               std::filesystem::copy_options::overwrite_existing);
  } else if (extension == ".wav") {
    writeWav(part, render(*job.sound));
  } else if (extension != ".mp3") {
    // Other encoders (sox's Ogg Vorbis) write a random stream number: the build would differ.
    throw std::runtime_error("no encoder for " + extension.string() + ": sounds are made as " +
                             ".mp3 or .wav; an artist's file in overrides/ can be anything");
  } else {
    writeWav(wav, render(*job.sound));
    // Mono at 96 kbit/s, kept at the sample rate (lame would drop to 32 kHz and the mixer
    // resample back). lame's header records its delay and padding, so that the decoder gives
    // back exactly the samples written and a loop joins without a gap.
    run({options.lame.string(), "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "--resample",
         "44.1", "--lowpass", "15", wav.string(), part.string()});
  }
}

// Writes beside the final file and renames, so that a stopped or failed build leaves no half
// file under the sound's name.
void make(const Job& job, const BuildOptions& options) {
  // The encoders tell the format by the extension.
  const auto part = options.out / ("." + job.name + ".part" +
                                   std::filesystem::path(job.name).extension().string());
  const auto wav = options.out / ("." + job.name + ".source.wav");
  const auto removeParts = [&] {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    std::filesystem::remove(wav, ignored);
  };
  try {
    encode(job, options, part, wav);
    std::filesystem::rename(part, options.out / job.name);
  } catch (...) {
    removeParts();
    throw;
  }
  removeParts();
}

std::map<std::string, std::string> readMadeList(const std::filesystem::path& file) {
  std::map<std::string, std::string> made;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (const auto tab = line.find('\t'); tab != std::string::npos) {
      made[line.substr(tab + 1)] = line.substr(0, tab);
    }
  }
  return made;
}

}  // namespace

void writeWav(const std::filesystem::path& file, std::span<const float> samples) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (float sample : samples) {
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    put(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))),
        2);
  }
  if (!out.flush()) {
    throw std::runtime_error(file.string() + ": cannot be written");
  }
}

BuildReport buildSounds(const BuildOptions& options) {
  const std::vector<Sound> sounds = loadSounds(options.sources);
  // The tool's own bytes are part of every key: a change to the synthesis makes everything again.
  const std::uint64_t tool = fnv(readFile("/proc/self/exe"));

  std::map<std::string, Job> jobs;
  for (const Sound& sound : sounds) {
    jobs[sound.name] = {sound.name, &sound, {}, hex(fnv(sound.text, tool))};
  }
  BuildReport report;
  if (const auto overrides = options.sources / "overrides";
      std::filesystem::is_directory(overrides)) {
    for (const auto& entry : std::filesystem::directory_iterator(overrides)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && !name.starts_with(".")) {
        jobs[name] = {name, nullptr, entry.path(), "override-" + hex(fnv(readFile(entry.path())))};
        ++report.overridden;
      }
    }
  }

  std::filesystem::create_directories(options.out);
  const auto madeList = options.out / kMadeList;
  std::map<std::string, std::string> made = readMadeList(madeList);
  for (const auto& [name, key] : made) {
    if (!jobs.contains(name)) {
      std::filesystem::remove(options.out / name);
    }
  }
  std::vector<const Job*> todo;
  std::map<std::string, std::string> now;
  for (const auto& [name, job] : jobs) {
    const auto old = made.find(name);
    if (old != made.end() && old->second == job.key &&
        std::filesystem::exists(options.out / name)) {
      now[name] = job.key;
      ++report.kept;
    } else {
      todo.push_back(&job);
    }
  }

  std::atomic<std::size_t> next = 0;
  std::mutex lock;
  std::vector<std::string> failures;
  {
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::max(1u, options.threads); ++i) {
      workers.emplace_back([&] {
        for (std::size_t n = next++; n < todo.size(); n = next++) {
          const Job& job = *todo[n];
          try {
            make(job, options);
            const std::lock_guard guard(lock);
            now[job.name] = job.key;
            ++report.rendered;
          } catch (const std::exception& error) {
            const std::lock_guard guard(lock);
            failures.push_back("\"" + job.name + "\": " + error.what());
          }
        }
      });
    }
  }

  std::ofstream list(madeList, std::ios::trunc);
  for (const auto& [name, key] : now) {
    list << key << '\t' << name << '\n';
  }
  if (!failures.empty()) {
    std::sort(failures.begin(), failures.end());
    throw std::runtime_error("cannot make " + failures.front());
  }
  return report;
}

}  // namespace soundgen
