/*
 * Turns the text sources of a folder into a list of sounds sorted by name. loadSounds finds the
 * files and hands each text to parseSounds, which splits lines into words and either opens a new
 * sound or adds to the last one opened: a layer or length for an effect, a musicLine for music.
 * Phrases and beats are unrolled over the loop as they are read, so they use the instruments and
 * the bar count known at that point. Checks on a whole sound wait for the end of the text, and
 * errors in the text carry the file and line.
 */
#include "sources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace soundgen {

namespace {

const std::map<std::string, Wave, std::less<>> kWaves = {
    {"sine", Wave::kSine},  {"triangle", Wave::kTriangle}, {"square", Wave::kSquare},
    {"saw", Wave::kSaw},    {"pluck", Wave::kPluck},       {"bell", Wave::kBell},
    {"noise", Wave::kNoise}};

// Splits a line into words; a word in double quotes may hold blanks. A word starting with '#'
// starts a comment ("F#4" is a note).
std::vector<std::string> words(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    // '\r' counts as a blank, so that a line ending in "\r\n" does not leave it in the last word.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      // Only a '#' at the start of a word gets here; one inside a word is taken along by the
      // search for the next blank below.
      break;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        throw SourceError(where + ": unclosed quote");
      }
      // The quotes are dropped and may enclose nothing, so an empty word can come out of here.
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const std::size_t end = line.find_first_of(" \t\r", i);
      out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return out;
}

// stod stops at the first character it cannot use, so `used` is compared with the word's length:
// "12x" gives 12 with used = 2 and is refused. The isfinite test is needed because stod also reads
// "inf" and "nan".
double number(const std::string& word, const std::string& where) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || !std::isfinite(value)) {
    throw SourceError(where + ": \"" + word + "\" is not a number");
  }
  return value;
}

// "A4", "C#5", "Bb3" or a frequency in Hz.
double pitch(const std::string& word, const std::string& where) {
  static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  // Only a capital A to G starts a note; other words are read as a frequency. The empty test comes
  // first because word[0] is looked up.
  const auto step = word.empty() ? kSteps.end() : kSteps.find(word[0]);
  if (step == kSteps.end()) {
    const double hz = number(word, where);
    if (hz <= 0 || hz > 15000) {
      throw SourceError(where + ": pitch " + word + " is outside 0..15000 Hz");
    }
    return hz;
  }
  int semitone = step->second;
  std::size_t i = 1;
  if (i < word.size() && (word[i] == '#' || word[i] == 'b')) {
    semitone += word[i] == '#' ? 1 : -1;
    ++i;
  }
  // Exactly one octave digit, 0 to 8, must be left. For a bare "C", i + 1 is already past the
  // size, so the test ends before word[i] is looked at.
  if (i + 1 != word.size() || word[i] < '0' || word[i] > '8') {
    throw SourceError(where + ": \"" + word + "\" is not a note (like C5, F#4, Bb3)");
  }
  // MIDI numbering, where C4 is 60 and A4 is 69. "A4" gives (4 + 1) * 12 + 9 = 69, so 440 Hz;
  // "Bb3" gives 48 + 10 = 58, about 233.1 Hz.
  const int midi = (word[i] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Zero passes. Callers that cannot use it test for it themselves, as layer does for q and repeat
// and playNotes for a note's length.
double positive(const std::string& word, const std::string& where) {
  const double value = number(word, where);
  if (value < 0) {
    throw SourceError(where + ": " + word + " must not be negative");
  }
  return value;
}

// "WAVE key value ..." as in the README's table of layer words.
Layer layer(const std::vector<std::string>& w, std::size_t first, const std::string& where) {
  Layer out;
  const auto wave = kWaves.find(w.at(first));
  if (wave == kWaves.end()) {
    throw SourceError(where + ": unknown wave \"" + w[first] + "\"");
  }
  out.wave = wave->second;
  // Steps over key and value together; vibrato, the one key with two values, moves i once more.
  for (std::size_t i = first + 1; i < w.size(); i += 2) {
    const std::string& key = w[i];
    if (i + 1 >= w.size()) {
      throw SourceError(where + ": \"" + key + "\" needs a value");
    }
    const std::string& value = w[i + 1];
    if (key == "pitch") {
      const std::size_t arrow = value.find('>');
      // "200>800" glides from 200 to 800. Without an arrow substr takes the whole value, and both
      // ends get the same pitch.
      out.fromHz = pitch(value.substr(0, arrow), where);
      out.toHz = arrow == std::string::npos ? out.fromHz : pitch(value.substr(arrow + 1), where);
    } else if (key == "notes") {
      std::stringstream list(value);
      for (std::string note; std::getline(list, note, ',');) {
        out.notesHz.push_back(pitch(note, where));
      }
    } else if (key == "vibrato") {
      if (i + 2 >= w.size()) {
        throw SourceError(where + ": vibrato needs a rate and a depth");
      }
      out.vibratoHz = positive(value, where);
      out.vibratoSemitones = positive(w[i + 2], where);
      ++i;
    } else if (key == "repeat") {
      // The cast cuts the fraction off, so 0.5 becomes 0 and is refused by the check at the end.
      out.repeat = static_cast<int>(positive(value, where));
    } else if (key == "gain") {
      // Read with number, not positive, because gain may be below zero; the same holds for detune,
      // rise and fade.
      out.gainDb = number(value, where);
    } else if (key == "detune" || key == "rise" || key == "fade") {
      (key == "detune" ? out.detune : key == "rise" ? out.rise : out.fade) = number(value, where);
    } else {
      // Maps each remaining key to the member it sets, so that one assignment below serves them
      // all. These values may not be negative.
      static const std::map<std::string, double Layer::*, std::less<>> kTimes = {
          {"at", &Layer::at},       {"for", &Layer::length},      {"attack", &Layer::attack},
          {"ring", &Layer::ring},   {"release", &Layer::release}, {"q", &Layer::q},
          {"every", &Layer::every}, {"jitter", &Layer::jitter}};
      const auto field = kTimes.find(key);
      if (field == kTimes.end()) {
        throw SourceError(where + ": unknown word \"" + key + "\"");
      }
      out.*(field->second) = positive(value, where);
    }
  }
  // Checked after all keys are read, so that the defaults of Layer and the last value given are
  // what counts.
  if (out.q <= 0 || out.repeat < 1) {
    throw SourceError(where + ": q and repeat must be above 0");
  }
  return out;
}

// "E5:2", "C4+E4+G4:16", "-:4" (a rest): notes sounding together, then their length.
void playNotes(Music& music, const std::string& instrument, const std::vector<std::string>& w,
               const std::string& where) {
  // Position in sixteenths from the start of the phrase. It ends as the phrase's length, rests
  // included.
  int cursor = 0;
  std::vector<Music::Note> phrase;
  // The words before index 2 are "play" and the instrument.
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::size_t colon = w[i].find(':');
    if (colon == std::string::npos) {
      throw SourceError(where + ": \"" + w[i] + "\" needs :SIXTEENTHS");
    }
    const int length = static_cast<int>(positive(w[i].substr(colon + 1), where));
    if (length < 1) {
      throw SourceError(where + ": \"" + w[i] + "\" lasts no time");
    }
    if (const std::string chord = w[i].substr(0, colon); chord != "-") {
      std::stringstream notes(chord);
      for (std::string note; std::getline(notes, note, '+');) {
        // All notes of a chord get the same cursor, which moves on only after the whole chord.
        phrase.push_back({instrument, cursor, length, pitch(note, where), 0});
      }
    }
    cursor += length;
  }
  const int loop = music.bars * 16;
  // The phrase must fill the loop in whole repeats. With 2 bars the loop is 32: a phrase of 8 is
  // played 4 times, one of 12 is refused. Testing for 0 first keeps the remainder from dividing by
  // zero.
  if (cursor == 0 || cursor > loop || loop % cursor != 0) {
    throw SourceError(where + ": the phrase lasts " + std::to_string(cursor) +
                      " sixteenths, which does not divide the loop of " + std::to_string(loop));
  }
  for (int start = 0; start < loop; start += cursor) {
    // Taken by copy, because each repeat shifts the notes from their place in the phrase; shifting
    // the originals would add up the offsets.
    for (Music::Note note : phrase) {
      note.startSixteenth += start;
      music.notes.push_back(note);
    }
  }
}

// "x...o..." one character a sixteenth, repeated over the loop: x strikes, o strikes softer.
void beat(Music& music, const std::string& instrument, const std::string& pattern,
          const std::string& where) {
  const int loop = music.bars * 16;
  // The empty test must stay first, since the pattern's size is a divisor further on.
  if (pattern.empty() || static_cast<int>(pattern.size()) > loop ||
      loop % static_cast<int>(pattern.size()) != 0 ||
      pattern.find_first_not_of("xo.") != std::string::npos) {
    throw SourceError(where + ": a beat is x, o and . whose count divides " + std::to_string(loop));
  }
  // With 1 bar, "x..." strikes at 0, 4, 8 and 12. Each strike lasts one sixteenth, and -6.0 is
  // what sets an o apart from an x.
  for (int s = 0; s < loop; ++s) {
    const char c = pattern[static_cast<std::size_t>(s) % pattern.size()];
    if (c != '.') {
      music.notes.push_back({instrument, s, 1, 0, c == 'o' ? -6.0 : 0.0});
    }
  }
}

// A known key with the wrong number of words fits no branch and ends in the error at the bottom,
// except beat, which has its own message for extra words.
void musicLine(Music& music, const std::vector<std::string>& w, const std::string& where) {
  const std::string& key = w[0];
  if (key == "tempo" && w.size() == 2) {
    music.tempo = positive(w[1], where);
    return;
  }
  if (key == "bars" && w.size() == 2) {
    music.bars = static_cast<int>(positive(w[1], where));
    return;
  }
  if (key == "instrument" && w.size() >= 3) {
    // Defining a name again replaces the earlier layer.
    music.instruments[w[1]] = layer(w, 2, where);
    return;
  }
  if ((key == "play" || key == "beat") && w.size() >= 3) {
    if (!music.instruments.contains(w[1])) {
      throw SourceError(where + ": no instrument \"" + w[1] + "\" above this line");
    }
    if (key == "play") {
      playNotes(music, w[1], w, where);
    } else if (w.size() == 3) {
      beat(music, w[1], w[2], where);
    } else {
      throw SourceError(where + ": beat INSTRUMENT PATTERN");
    }
    return;
  }
  throw SourceError(where + ": expected tempo, bars, instrument, play or beat");
}

}  // namespace

// Four beats a bar at 60 / tempo seconds each: 4 bars at tempo 120 last 16 * 0.5 = 8 seconds.
// Rounding only removes floating-point error for music from parseSounds, which refuses counts
// further than 1e-6 from a whole number.
std::size_t loopSamples(const Music& music) {
  return static_cast<std::size_t>(std::llround(music.bars * 4 * 60.0 / music.tempo * kSampleRate));
}

std::vector<Sound> parseSounds(const std::string& text, const std::string& origin) {
  std::vector<Sound> sounds;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Taken before continuation lines are joined, so an error in a joined line names the line it
    // starts on.
    const std::string where = origin + ":" + std::to_string(++number);
    // A line ending in a backslash goes on on the next one.
    for (std::string more; line.ends_with('\\') && std::getline(in, more); ++number) {
      // The backslash becomes a blank, which keeps the words on either side apart. The joined line
      // is tested again, so several lines can be chained.
      line.back() = ' ';
      line += more;
    }
    const auto w = words(line, where);
    if (w.empty()) {
      continue;
    }
    if ((w[0] == "effect" || w[0] == "music") && w.size() == 2) {
      // A slash would lead out of the asset folder, and names with a leading dot are used by the
      // build for its list and its part files.
      if (w[1].empty() || w[1].starts_with('.') || w[1].find('/') != std::string::npos) {
        throw SourceError(where + ": \"" + w[1] + "\" is not a file name for the asset folder");
      }
      Sound sound{w[1], "", where, Effect{}};
      if (w[0] == "music") {
        sound.body = Music{};
      }
      sounds.push_back(std::move(sound));
    } else if (sounds.empty()) {
      throw SourceError(where + ": a sound starts with effect \"NAME\" or music \"NAME\"");
    } else if (auto* effect = std::get_if<Effect>(&sounds.back().body)) {
      if (w[0] == "length" && w.size() == 2) {
        effect->length = positive(w[1], where);
      } else {
        effect->layers.push_back(layer(w, 0, where));
      }
    } else {
      musicLine(std::get<Music>(sounds.back().body), w, where);
    }
    // buildSounds hashes this text into the sound's key, so an edit here makes the sound again.
    // Lines with only blanks or a comment were skipped above and do not change it.
    sounds.back().text += line + "\n";
  }
  // Done after the last line because tempo and bars may change anywhere within a piece of music.
  for (const Sound& sound : sounds) {
    if (const auto* music = std::get_if<Music>(&sound.body)) {
      const double samples = music->bars * 4 * 60.0 / music->tempo * kSampleRate;
      if (std::abs(samples - std::round(samples)) > 1e-6 || music->notes.empty()) {
        throw SourceError(sound.origin + ": a loop needs notes and a whole number of samples " +
                          "(tempo " + std::to_string(music->tempo) + " gives " +
                          std::to_string(samples) + ")");
      }
    } else if (std::get<Effect>(sound.body).layers.empty()) {
      throw SourceError(sound.origin + ": \"" + sound.name + "\" has no layers");
    }
  }
  return sounds;
}

std::vector<Sound> loadSounds(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const auto relative = std::filesystem::relative(entry.path(), dir);
    if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
        *relative.begin() != "overrides") {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting makes the files parse in the same order each
  // time, so the first error reported does not vary.
  std::sort(files.begin(), files.end());
  std::vector<Sound> sounds;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      throw SourceError(file.string() + ": cannot be read");
    }
    // The origin is relative to the sound folder, so messages do not depend on where that folder
    // lies.
    auto more = parseSounds(text.str(), std::filesystem::relative(file, dir).string());
    std::move(more.begin(), more.end(), std::back_inserter(sounds));
  }
  std::sort(sounds.begin(), sounds.end(),
            [](const Sound& a, const Sound& b) { return a.name < b.name; });
  // Sorting has put equal names side by side, so comparing neighbours finds a duplicate even
  // across files. buildSounds keys its jobs by name, where a second definition would replace the
  // first.
  const auto twice =
      std::adjacent_find(sounds.begin(), sounds.end(),
                         [](const Sound& a, const Sound& b) { return a.name == b.name; });
  if (twice != sounds.end()) {
    throw SourceError(std::next(twice)->origin + ": \"" + twice->name +
                      "\" is already defined at " + twice->origin);
  }
  return sounds;
}

}  // namespace soundgen
