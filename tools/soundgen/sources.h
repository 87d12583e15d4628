#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;

// A source that cannot be read: the message names the file and line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { kSine, kTriangle, kSquare, kSaw, kPluck, kBell, kNoise };

// One voice of a sound: a waveform with a pitch sweep, a vibrato and an envelope, optionally
// struck several times (a roll, an arpeggio, a crowd of grains).
struct Layer {
  Wave wave = Wave::kSine;
  double fromHz = 440;  // the pitch sweeps exponentially from here...
  double toHz = 440;    // ...to here over the layer's length; noise: the band's centre
  double at = 0;        // seconds from the start of the sound
  double length = 0.1;  // seconds until the release starts
  double attack = 0.003;
  double ring = 0;  // seconds to fall by 60 dB after the attack; 0 holds the level
  double release = 0.01;
  double gainDb = 0;
  double vibratoHz = 0;
  double vibratoSemitones = 0;
  double q = 1;  // noise band: centre over width
  int repeat = 1;
  double every = 0;   // seconds between strikes
  double jitter = 0;  // each strike starts up to this much later, drawn from the sound's seed
  double detune = 0;  // each strike's pitch moves up to this many semitones either way
  double rise = 0;    // each strike is this many semitones above the one before
  double fade = 0;    // each strike is this many dB below the one before
  std::vector<double> notesHz;  // one strike per note, `every` apart, instead of `repeat`
};

struct Effect {
  std::vector<Layer> layers;
  double length = 0;  // seconds, for a loop's turn; 0: until the last layer ends
};

// A loop of whole bars; notes are placed on a grid of sixteenths.
struct Music {
  struct Note {
    std::string instrument;
    int startSixteenth = 0;
    int sixteenths = 1;
    double hz = 0;  // 0: the instrument's own pitch (drums)
    double gainDb = 0;
  };
  double tempo = 120;  // beats (quarter notes) per minute
  int bars = 4;        // of four beats
  std::map<std::string, Layer, std::less<>> instruments;
  std::vector<Note> notes;
};

struct Sound {
  std::string name;    // the file name the game asks for
  std::string text;    // the lines that define it, for telling a changed source
  std::string origin;  // "file:line" where it starts
  std::variant<Effect, Music> body;
};

// Every sound defined by the .txt files under `dir` (overrides/ aside), sorted by name; throws
// SourceError on a malformed line or a name defined twice.
std::vector<Sound> loadSounds(const std::filesystem::path& dir);
// The same for one text, `origin` naming it in messages.
std::vector<Sound> parseSounds(const std::string& text, const std::string& origin);

// The loop's length in samples: exact, so that it repeats without drift.
std::size_t loopSamples(const Music& music);

}  // namespace soundgen
