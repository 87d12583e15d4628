/*
 * Runs buildSounds on real folders and checks the result by the report's counts and the bytes of
 * the files it leaves. Each case gets a fresh root holding a sound folder with two source files,
 * and builds into an asset folder beside it, by default "assets". The cases then edit a source,
 * delete an asset or add an override and build again, so a later count means something only after
 * the build before it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "build.h"

namespace soundgen {
namespace {

// A file that cannot be opened gives an empty string and no error, so two missing files would
// compare equal; a test has to check size or existence separately.
std::string bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the parent folders first, since an ofstream does not, and replaces any earlier content.
// The temporary stream closes at the end of its statement, so the text is on disk before the next
// build reads it.
void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Each text is a header and one layer ending in a newline, so texts can be joined into one file or
// given a further layer by appending a line.
constexpr const char* kTap = "effect \"tap one.mp3\"\n  sine pitch 1200>800 for 0.05 ring 0.2\n";
constexpr const char* kChime = "effect \"chime.wav\"\n  bell notes C6,G6 every 0.1 for 0.3\n";
constexpr const char* kDrum = "effect \"drum.mp3\"\n  sine pitch 150>50 for 0.2 ring 0.3\n";

// A sound folder and two asset folders of its own for each case.
class SoundBuild : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("sound_build_test_" + std::to_string(getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left; old assets would upset
    // the counts.
    std::filesystem::remove_all(root_);
    write(root_ / "sound" / "effects.txt", std::string(kTap) + kChime);
    // Sits one folder deeper than effects.txt, so a count of three sounds also shows that
    // subfolders are searched.
    write(root_ / "sound" / "more" / "drums.txt", kDrum);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  BuildReport build(const std::string& out = "assets") {
    return buildSounds({root_ / "sound", root_ / out, LAME, 2});
  }
  std::filesystem::path asset(const std::string& name, const std::string& out = "assets") {
    return root_ / out / name;
  }

  std::filesystem::path root_;
};

TEST_F(SoundBuild, EncodesEachNameByItsExtensionTheSameBytesEachTime) {
  const BuildReport first = build("a");
  EXPECT_EQ(first.rendered, 3);
  build("b");
  for (const char* name : {"tap one.mp3", "chime.wav", "drum.mp3"}) {
    const std::string made = bytes(asset(name, "a"));
    // Also rules out a missing file, which would read as empty in both folders and pass the
    // comparison below.
    EXPECT_GT(made.size(), 1000u) << name;
    EXPECT_TRUE(made == bytes(asset(name, "b"))) << name << " differs between two builds";
  }
  EXPECT_EQ(bytes(asset("chime.wav", "a")).substr(0, 4), "RIFF");
  // An MPEG audio frame header, with lame's information frame first.
  EXPECT_EQ(static_cast<unsigned char>(bytes(asset("drum.mp3", "a"))[0]), 0xff);
  EXPECT_NE(bytes(asset("drum.mp3", "a")).find("LAME"), std::string::npos);
}

TEST_F(SoundBuild, MakesAgainOnlyWhatChanged) {
  build();
  const BuildReport again = build();
  EXPECT_EQ(again.rendered, 0);
  EXPECT_EQ(again.kept, 3);

  const std::string chime = bytes(asset("chime.wav"));
  // The file is rewritten, but only the chime's second note changes, from G6 to E6. One sound made
  // and two kept shows that a change is told by each sound's own lines, not by its file.
  write(root_ / "sound" / "effects.txt",
        std::string(kTap) + "effect \"chime.wav\"\n  bell notes C6,E6 every 0.1 for 0.3\n");
  const BuildReport changed = build();
  EXPECT_EQ(changed.rendered, 1);
  EXPECT_EQ(changed.kept, 2);
  EXPECT_NE(bytes(asset("chime.wav")), chime);

  std::filesystem::remove(asset("drum.mp3"));
  EXPECT_EQ(build().rendered, 1) << "a file deleted from the asset folder is made again";
}

TEST_F(SoundBuild, AnArtistsFileWinsAndASoundNoLongerDefinedGoes) {
  build();
  write(root_ / "sound" / "overrides" / "chime.wav", "an artist's chime");
  // A dot file in overrides is no sound: the count below stays at one and it must not reach the
  // asset folder.
  write(root_ / "sound" / "overrides" / ".gitkeep", "");
  const BuildReport report = build();
  EXPECT_EQ(report.overridden, 1);
  EXPECT_EQ(report.rendered, 1);
  EXPECT_EQ(bytes(asset("chime.wav")), "an artist's chime");
  EXPECT_FALSE(std::filesystem::exists(asset(".gitkeep")));

  // The override and the definition go together; with the definition left, the chime would still
  // be a sound to make.
  std::filesystem::remove(root_ / "sound" / "overrides" / "chime.wav");
  write(root_ / "sound" / "effects.txt", kTap);
  build();
  EXPECT_FALSE(std::filesystem::exists(asset("chime.wav")));
  EXPECT_TRUE(std::filesystem::exists(asset("tap one.mp3")));
}

TEST_F(SoundBuild, AFailureNamesTheSoundAndLeavesNoHalfFile) {
  write(root_ / "sound" / "effects.txt", kTap);
  std::filesystem::remove_all(root_ / "sound" / "more");
  build();
  const std::string tap = bytes(asset("tap one.mp3"));
  // Both sounds now differ from the last build, drum.mp3 by being new and tap one.mp3 by a second
  // layer, so both need the encoder, whose path below does not exist.
  write(root_ / "sound" / "more" / "drums.txt", std::string(kDrum) + "  sine pitch 80\n");
  write(root_ / "sound" / "effects.txt", std::string(kTap) + "  sine pitch 90\n");
  try {
    buildSounds({root_ / "sound", root_ / "assets", "/nonexistent/lame", 2});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"drum.mp3\""), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(asset("drum.mp3")));
  EXPECT_TRUE(bytes(asset("tap one.mp3")) == tap) << "the file made before stays whole";
  for (const auto& entry : std::filesystem::directory_iterator(root_ / "assets")) {
    EXPECT_FALSE(entry.path().filename().string().find(".part") != std::string::npos)
        << entry.path();
  }
  // The old tap one.mp3 is still there, so a count of two also shows that the failed build did not
  // take its new source as made.
  EXPECT_EQ(build().rendered, 2) << "both are made on the next build";

  write(root_ / "sound" / "more" / "drums.txt", "effect \"drum.ogg\"\n  sine pitch 80\n");
  try {
    build();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"drum.ogg\": no encoder for .ogg"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace soundgen
