/*
 * Checks the game's real sound sources against its code, and the parser against small texts. The
 * first two tests read the tree under SOURCE_DIR: one gathers quoted sound file names from the
 * code and matches them both ways with the defined and overridden names, the other checks the
 * length and note positions of the music loops. The last two pass texts to parseSounds and check
 * the layers and notes it builds, or the message of the SourceError it throws.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "sources.h"

namespace soundgen {
namespace {

const std::filesystem::path kRoot = SOURCE_DIR;

// The string literals of a source file that name a sound file.
std::vector<std::string> soundLiterals(const std::string& code) {
  std::vector<std::string> names;
  std::istringstream lines(code);
  for (std::string line; std::getline(lines, line);) {
    // Quotes are paired in the order they come, and a quote left open ends the line's scan. In
    // play("a.mp3", "b") the first pair is at 5 and 11, giving a.mp3, and the search goes on from
    // 12. Comments are not told apart from code, so a name quoted in one counts too.
    for (std::size_t open = line.find('"'); open != std::string::npos;) {
      const std::size_t close = line.find('"', open + 1);
      if (close == std::string::npos) {
        break;
      }
      const std::string text = line.substr(open + 1, close - open - 1);
      for (const char* extension : {".mp3", ".wav", ".ogg"}) {
        // Each extension has four characters, so a bare ".mp3" in the code is not taken for a
        // sound.
        if (text.size() > 4 && text.ends_with(extension)) {
          names.push_back(text);
        }
      }
      open = line.find('"', close + 1);
    }
  }
  return names;
}

// Every sound file name written in the game's own code, with where it first appears.
std::map<std::string, std::string> soundsInCode() {
  std::map<std::string, std::string> names;
  for (const char* folder : {"app", "bridge", "platform", "screens", "gameplay"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / folder)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") {
        continue;
      }
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& name : soundLiterals(text.str())) {
        // emplace leaves an existing entry alone, which is what keeps the first file found for a
        // name.
        names.emplace(name, std::filesystem::relative(entry.path(), kRoot).string());
      }
    }
  }
  return names;
}

std::set<std::string> definedSounds() {
  std::set<std::string> names;
  for (const Sound& sound : loadSounds(kRoot / "sound")) {
    names.insert(sound.name);
  }
  // An override counts as a source even when no text defines its name; the set merges the two when
  // both exist. The iterator throws if the overrides folder is missing, and dot files in it are
  // passed over.
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "sound" / "overrides")) {
    if (!entry.path().filename().string().starts_with(".")) {
      names.insert(entry.path().filename().string());
    }
  }
  return names;
}

TEST(SoundSources, EverySoundTheCodePlaysHasASourceAndEverySourceIsPlayed) {
  const auto inCode = soundsInCode();
  const auto defined = definedSounds();
  // The game names about forty sounds: far fewer means the scan of the code broke.
  EXPECT_GE(inCode.size(), 35u);
  for (const auto& [name, file] : inCode) {
    EXPECT_TRUE(defined.contains(name))
        << "\"" << name << "\" (played in " << file << ") has no source in sound/ and no override";
  }
  for (const std::string& name : defined) {
    EXPECT_TRUE(inCode.contains(name))
        << "\"" << name << "\" is defined but the game never plays it";
  }
}

TEST(SoundSources, MusicLoopsAreWholeBarsOfExactSamples) {
  for (const Sound& sound : loadSounds(kRoot / "sound")) {
    if (const auto* music = std::get_if<Music>(&sound.body)) {
      // Four bars at tempo 120 are 4 * 4 * 60 / 120 = 8 seconds, or 352800 samples.
      const double seconds = music->bars * 4 * 60.0 / music->tempo;
      EXPECT_EQ(loopSamples(*music), static_cast<std::size_t>(seconds * kSampleRate)) << sound.name;
      for (const Music::Note& note : music->notes) {
        // A bar has 16 sixteenths counted from 0, so four bars allow starts 0 to 63. Only the
        // start is bound: play() wraps a note's tail round to the loop's beginning.
        EXPECT_LT(note.startSixteenth, music->bars * 16) << sound.name;
      }
    }
  }
}

TEST(SoundSources, ParsesLayersNotesAndBeats) {
  const auto sounds = parseSounds(
      "effect \"a b.mp3\"\n"
      "  sine pitch A4>A5 for 0.5 gain -6 \\\n"
      "    vibrato 5 0.5\n"
      "  bell notes C4,E4 every 0.1\n"
      "music \"m.mp3\"\n"
      "tempo 120\nbars 1\n"
      "instrument k sine pitch 100\n"
      "play k C4+E4:4 -:4\n"
      "beat k x...o...\n",
      "test.txt");
  // Fatal, unlike the EXPECT checks, because the lines below index into the vector.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].name, "a b.mp3");
  const auto& layers = std::get<Effect>(sounds[0].body).layers;
  // The backslash joins the vibrato line to the sine layer, so three lines of text make two
  // layers.
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_DOUBLE_EQ(layers[0].fromHz, 440);
  EXPECT_DOUBLE_EQ(layers[0].toHz, 880);
  EXPECT_DOUBLE_EQ(layers[0].vibratoSemitones, 0.5);
  ASSERT_EQ(layers[1].notesHz.size(), 2u);
  // C4 lies nine semitones below A4: 440 * 2^(-9/12) is about 261.63.
  EXPECT_NEAR(layers[1].notesHz[0], 261.63, 0.01);

  const auto& music = std::get<Music>(sounds[1].body);
  // One bar at tempo 120 lasts 2 seconds, 2 * 44100 samples.
  EXPECT_EQ(loopSamples(music), 88200u);
  // The 8-sixteenth phrase fills the bar twice: 2 chords of 2 notes; the beat strikes 4 times.
  std::vector<std::pair<int, double>> struck;
  for (const auto& note : music.notes) {
    struck.emplace_back(note.startSixteenth, note.gainDb);
  }
  // The order counts: the play line's notes come before the beat's. In x...o... the x strikes at 0
  // and the o at 4, 6 dB lower; the second round adds 8 and 12.
  EXPECT_EQ(struck, (std::vector<std::pair<int, double>>{
                        {0, 0}, {0, 0}, {8, 0}, {8, 0}, {0, 0}, {4, -6}, {8, 0}, {12, -6}}));
}

TEST(SoundSources, MalformedLinesAreNamedWithTheirLine) {
  // Each message is a fragment to be found in the error's text; those starting with test.txt also
  // pin the line number. For the last one, a bar at tempo 127 would take 240 / 127 * 44100, about
  // 83338.58 samples, so no exact loop exists. In the C4:3 case, a phrase of 3 sixteenths cannot
  // fill 16 evenly.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"sine pitch 440\n", "test.txt:1: a sound starts with"},
      {"effect \"../x.mp3\"\n", "\"../x.mp3\" is not a file name for the asset folder"},
      {"music \"sub/x.mp3\"\n", "\"sub/x.mp3\" is not a file name"},
      {"effect \"x.mp3\"\n  hum pitch 440\n", "test.txt:2: unknown wave \"hum\""},
      {"effect \"x.mp3\"\n  sine pitch H4\n", "test.txt:2: \"H4\" is not a number"},
      {"effect \"x.mp3\"\n  sine pitch 20000\n", "outside 0..15000 Hz"},
      {"effect \"x.mp3\"\n  sine for\n", "\"for\" needs a value"},
      {"effect \"x.mp3\"\n  sine for -1\n", "must not be negative"},
      {"effect \"x.mp3\"\n  sine loud 3\n", "unknown word \"loud\""},
      {"effect \"x.mp3\"\n", "\"x.mp3\" has no layers"},
      {"music \"m.mp3\"\ntempo 120\nbars 1\nplay k C4:4\n", "test.txt:4: no instrument \"k\""},
      {"music \"m.mp3\"\ntempo 120\nbars 1\ninstrument k sine\nplay k C4:3\n",
       "does not divide the loop of 16"},
      {"music \"m.mp3\"\ntempo 120\nbars 1\ninstrument k sine\nbeat k x.y.\n", "a beat is x, o"},
      {"music \"m.mp3\"\ntempo 127\nbars 1\ninstrument k sine\nbeat k x...\n",
       "whole number of samples"},
  };
  for (const auto& c : cases) {
    try {
      parseSounds(c.text, "test.txt");
      // Does not end the loop, so one run reports every text that was wrongly accepted.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const SourceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << "\nexpected: " << c.message;
    }
  }
}

}  // namespace
}  // namespace soundgen
