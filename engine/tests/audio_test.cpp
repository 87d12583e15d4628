/*
 * Checks RecordingAudioEngine, an audio engine that can be asked afterwards what it was told: the
 * state of the music, the effects played, the volumes and a log of calls. The tests give commands
 * to a fresh engine and compare its answers with them. The last test covers the shared engine
 * behind audio() and setAudio(), and ends by putting the default back so that its replacement does
 * not stay installed.
 */
#include "engine/audio.h"

#include <functional>

#include <gtest/gtest.h>

namespace engine {
namespace {

// One script of commands and what the engine must report after it. An empty file name with loops
// false goes with stopped music.
struct MusicCase {
  const char* name;
  std::function<void(RecordingAudioEngine&)> steps;
  MusicState state;
  const char* file;
  bool loops;
};

TEST(RecordingAudioEngine, MusicStateFollowsTheCommands) {
  // Pause and resume have an effect only when there is music to act on; otherwise the state stays
  // stopped. Stopping forgets the file and the loop flag too, so a later pause has nothing to
  // hold.
  const MusicCase cases[] = {
      {"nothing played", [](auto&) {}, MusicState::kStopped, "", false},
      {"play", [](auto& a) { a.playBackgroundMusic("bg.mp3", true); }, MusicState::kPlaying,
       "bg.mp3", true},
      {"pause from playing",
       [](auto& a) {
         a.playBackgroundMusic("bg.mp3", true);
         a.pauseBackgroundMusic();
       },
       MusicState::kPaused, "bg.mp3", true},
      {"pause when stopped", [](auto& a) { a.pauseBackgroundMusic(); }, MusicState::kStopped, "",
       false},
      {"resume from paused",
       [](auto& a) {
         a.playBackgroundMusic("bg.mp3", false);
         a.pauseBackgroundMusic();
         a.resumeBackgroundMusic();
       },
       MusicState::kPlaying, "bg.mp3", false},
      {"resume when stopped", [](auto& a) { a.resumeBackgroundMusic(); }, MusicState::kStopped, "",
       false},
      {"play while paused restarts",
       [](auto& a) {
         a.playBackgroundMusic("one.mp3", true);
         a.pauseBackgroundMusic();
         // No resume is needed first: the new file and its own loop flag replace those of the
         // paused music.
         a.playBackgroundMusic("two.mp3", false);
       },
       MusicState::kPlaying, "two.mp3", false},
      {"stop clears",
       [](auto& a) {
         a.playBackgroundMusic("bg.mp3", true);
         a.stopBackgroundMusic();
       },
       MusicState::kStopped, "", false},
      {"pause after stop",
       [](auto& a) {
         a.playBackgroundMusic("bg.mp3", true);
         a.stopBackgroundMusic();
         a.pauseBackgroundMusic();
       },
       MusicState::kStopped, "", false},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingAudioEngine audio;
    c.steps(audio);
    EXPECT_EQ(audio.musicState(), c.state);
    // Paused music does not count as playing, though its file and loop flag are still reported.
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.state == MusicState::kPlaying);
    EXPECT_EQ(audio.musicFile(), c.file);
    EXPECT_EQ(audio.musicLoops(), c.loops);
  }
}

TEST(RecordingAudioEngine, EffectsPauseResumeAndStop) {
  RecordingAudioEngine audio;
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.effectsPaused());
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.effectsPaused());
  audio.pauseAllEffects();
  // Stopping also lifts the pause, without a call to resume.
  audio.stopAllEffects();
  EXPECT_FALSE(audio.effectsPaused());
}

TEST(RecordingAudioEngine, LoopingEffectsSoundUntilAllEffectsStop) {
  RecordingAudioEngine audio;
  audio.playEffect("clock.mp3", true);
  audio.playEffect("tap.mp3");
  audio.playEffect("spin.mp3", true);
  // A pause and resume leave the list of looping effects as it was. tap.mp3 is not in it, because
  // an effect loops only when asked to.
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  EXPECT_EQ(audio.loopingEffects(), (std::vector<std::string>{"clock.mp3", "spin.mp3"}));
  audio.stopAllEffects();
  EXPECT_TRUE(audio.loopingEffects().empty());
  audio.playEffect("bell.mp3");
  EXPECT_TRUE(audio.loopingEffects().empty());
}

TEST(RecordingAudioEngine, EffectIdsIncreaseFromOneAndFilesAreKeptInOrder) {
  RecordingAudioEngine audio;
  EXPECT_EQ(audio.playEffect("tap.mp3"), 1u);
  EXPECT_EQ(audio.playEffect("coin.mp3", true), 2u);
  // Stopping does not restart the numbering, so the next id is 3 and ids 1 and 2 are not handed
  // out again. The history of files survives the stop as well.
  audio.stopAllEffects();
  EXPECT_EQ(audio.playEffect("tap.mp3"), 3u);
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"tap.mp3", "coin.mp3", "tap.mp3"}));
}

TEST(RecordingAudioEngine, VolumesAreClampedButCallsKeepTheRequest) {
  struct Case {
    float requested;
    float heard;
  };
  // The range is 0 to 1, so -0.5 is heard as 0 and 1.5 as 1. Each value here is exact in binary,
  // which is why plain equality of floats will do.
  for (const Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 1}}) {
    SCOPED_TRACE(c.requested);
    RecordingAudioEngine audio;
    audio.setBackgroundMusicVolume(c.requested);
    audio.setEffectsVolume(c.requested);
    EXPECT_EQ(audio.backgroundMusicVolume(), c.heard);
    EXPECT_EQ(audio.effectsVolume(), c.heard);
    // One call per volume set; any other count ends the test before the log is indexed.
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].value, c.requested);
  }
}

TEST(RecordingAudioEngine, RecordsEveryCommandWithFileAndValue) {
  RecordingAudioEngine audio;
  audio.playBackgroundMusic("bg.mp3", true);
  audio.pauseBackgroundMusic();
  audio.pauseBackgroundMusic();  // ignored by the player, still recorded
  audio.playEffect("tap.mp3", false);
  audio.setEffectsVolume(0.5f);
  audio.stopBackgroundMusic();

  const auto& calls = audio.calls();
  // The loop below indexes operations by the length of the log, so a different count has to stop
  // the test here.
  ASSERT_EQ(calls.size(), 6u);
  const char* operations[] = {"playBackgroundMusic", "pauseBackgroundMusic", "pauseBackgroundMusic",
                              "playEffect",          "setEffectsVolume",     "stopBackgroundMusic"};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].operation, operations[i]) << i;
  }
  EXPECT_EQ(calls[0].file, "bg.mp3");
  // The value field holds the command's one number: the loop flag as 1 or 0 for the play commands,
  // the requested volume for a volume command.
  EXPECT_EQ(calls[0].value, 1);
  EXPECT_EQ(calls[3].file, "tap.mp3");
  EXPECT_EQ(calls[3].value, 0);
  EXPECT_EQ(calls[4].value, 0.5f);
}

TEST(AudioAccess, RecordingByDefaultReplaceableAndRestoredByNull) {
  // A cast of the pointer gives null if the default engine is of another type, which the next line
  // reports instead of an exception.
  auto* recording = dynamic_cast<RecordingAudioEngine*>(&audio());
  ASSERT_NE(recording, nullptr);

  auto replacement = std::make_unique<RecordingAudioEngine>();
  // Taken before the move, which leaves replacement null. It serves only to compare addresses.
  const AudioEngine* installed = replacement.get();
  setAudio(std::move(replacement));
  EXPECT_EQ(&audio(), installed);
  audio().playEffect("tap.mp3");

  // The replacement has logged tap.mp3 by now, so the empty log below shows that null brings in a
  // recording engine without that history.
  setAudio(nullptr);
  auto* restored = dynamic_cast<RecordingAudioEngine*>(&audio());
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->calls().empty());
}

}  // namespace
}  // namespace engine
