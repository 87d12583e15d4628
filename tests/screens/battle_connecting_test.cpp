/*
 * Follows the battle search screen from creation to the moment MakeUpDressUp takes its place: the
 * player's avatar slides in, a reel of flags turns, an opponent is revealed and two progress bars
 * fill. The longest test samples this chain at moments chosen between its steps, so its waits add
 * up and changing one shifts all the later checks. The opponent's avatar and flag are drawn at
 * random into globals, which the tests read to know what the screen should show.
 */
#include <string>
#include <vector>

#include "app/GameState.h"
#include "bridge/Bannerly.h"
#include "gameplay/Battle_Connecting.h"
#include "tests/screens/screen_fixture.h"

namespace {

// Fills the listener slot and does nothing, so that a null slot afterwards proves the screen
// cleared it.
struct SilentListener : BannerlyRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

class BattleConnectingTest : public ScreenTest {
 protected:
  void open() { show(&Battle_Connecting::createScene); }

  // The wildcard matches whichever flag is showing, so one query can follow the reel.
  std::string flagPicture() { return property("\"Avatar_Flag_*\"", "picture"); }
  // The avatars on the stage, outside the reel: the player's and the opponent's slot.
  std::vector<engine::Node*> stageAvatars(const std::string& picture) const {
    std::vector<engine::Node*> found;
    for (auto* node : automation_.findAll("\"" + picture + "\"")) {
      // The stage's avatars are direct children of a layer, which tells them from other nodes with
      // the same picture.
      if (node->parent() != nullptr && node->parent()->kind() == "layer") {
        found.push_back(node);
      }
    }
    return found;
  }
  double barPercent(int bar) {
    return number("\"Connect_Progress_1_" + std::to_string(bar) + ".png\"", "percent");
  }
};

TEST_F(BattleConnectingTest, CreationSqueezesUnderTheBannerAndClearsTheIconAdAndListener) {
  SilentListener other;
  Bannerly::setBannerlyRewardListener(&other);
  // The host answers in text, and the answer must be in place before the screen asks for it during
  // creation.
  host().setBannerHeightAnswer("192");
  open();
  EXPECT_EQ(callsSinceMark(),
            (std::vector<std::string>{"bannerHeight()", "bannerAdTop()", hideIconAdCall()}));
  EXPECT_EQ(host().analytics().screenName(), "Battle_Connecting");
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  // 1 - 192 / 1920 = 0.9, so a banner of that height squeezes the screen to nine tenths.
  EXPECT_FLOAT_EQ(running<Battle_Connecting>().scaleY(), 1 - 192.0f / 1920);
  EXPECT_EQ(property("\"Connecting...\"", "color"), "31,182,42");
}

// Every avatar a player may have, over many draws: the opponent is never the player.
TEST_F(BattleConnectingTest, TheOpponentIsNeverThePlayersOwnAvatar) {
  for (int avatar = 1; avatar <= 12; ++avatar) {
    AvatarSelected = avatar;
    // Makes 240 openings in all. An even draw that failed to leave out the player's avatar would
    // clash about 20 times.
    for (int draw = 0; draw < 20; ++draw) {
      open();
      ASSERT_NE(OppositeBattleAvatar, avatar);
      ASSERT_GE(OppositeBattleAvatar, 1);
      ASSERT_LE(OppositeBattleAvatar, 12);
      ASSERT_GE(OppositeBattleFlag, 1);
      ASSERT_LE(OppositeBattleFlag, 7);
    }
  }
  // The last opening had avatar 12 as the player's, so its picture stands on the stage once and
  // not in the opponent's slot too.
  EXPECT_EQ(stageAvatars("Avatar_12.png").size(), 1u);
}

// The chain from the banner's entrance to the hand-over, checked at the moments between its
// steps.
TEST_F(BattleConnectingTest, TheSearchRunsItsChainAndHandsOverAfterFiveSecondsAndAHalf) {
  AvatarSelected = 3;
  open();
  EXPECT_EQ(soundsSinceMark(), std::vector<std::string>{"Tool Entry & Exit 1.mp3"});
  EXPECT_EQ(property("\"Avatar_Flag_1.png\"", "visible"), "false");
  EXPECT_EQ(property("\"VS_Particle.plist\"", "active"), "false");

  runFor(1.05);
  // The list grows from the mark set on opening, so the first sound is still in it.
  EXPECT_EQ(soundsSinceMark(), (std::vector<std::string>{"Tool Entry & Exit 1.mp3",
                                                         "NewEntrySFX.mp3", "LS_EntryEFX.mp3"}));
  EXPECT_EQ(property("\"Avatar_Flag_1.png\"", "visible"), "true");
  EXPECT_EQ(property("\"VS_Particle.plist\"", "active"), "true");
  EXPECT_EQ(property("\"VS_StarParticle.plist\"", "active"), "true");
  EXPECT_EQ(property("\"BattleConn_VS.png\"", "visible"), "true");

  runFor(0.8);
  ASSERT_EQ(stageAvatars("Avatar_3.png").size(), 1u);
  EXPECT_NEAR(stageAvatars("Avatar_3.png").front()->position().x, 105, 0.5);
  EXPECT_EQ(property("\"MD_SubSide_Panel.png\"", "visible"), "true");
  EXPECT_EQ(property("\"Connect_Level_Text_2.png\"", "scalex"), "1");

  std::vector<std::string> flags{flagPicture()};
  // Steps frame by frame and notes a flag only when it changes. The list therefore shows the order
  // of the flags, not their duration, and a reel that came round to the first flag again would add
  // an eighth entry.
  while (director().now() < engine::Time::seconds(4.2)) {
    director().step();
    if (flagPicture() != flags.back()) {
      flags.push_back(flagPicture());
    }
  }
  EXPECT_EQ(flags,
            (std::vector<std::string>{"Avatar_Flag_1.png", "Avatar_Flag_2.png", "Avatar_Flag_3.png",
                                      "Avatar_Flag_4.png", "Avatar_Flag_5.png", "Avatar_Flag_6.png",
                                      "Avatar_Flag_7.png"}));
  EXPECT_EQ(audio().loopingEffects(), std::vector<std::string>{"SpineSFX.mp3"});
  EXPECT_EQ(property("\"Connecting...\"", "exists"), "true");

  runFor(0.2);
  EXPECT_EQ(property("\"Connected\"", "exists"), "true");
  // The reel has to settle on the flag that was drawn, not on the last one it passed.
  EXPECT_EQ(flagPicture(), "Avatar_Flag_" + std::to_string(OppositeBattleFlag) + ".png");
  EXPECT_EQ(property("\"MD_SubSide_Panel.png\"", "visible"), "false");
  EXPECT_EQ(soundsSinceMark().back(), "LevelUpSFX.mp3");
  EXPECT_TRUE(audio().loopingEffects().empty());
  const auto opponent = stageAvatars("Avatar_" + std::to_string(OppositeBattleAvatar) + ".png");
  ASSERT_EQ(opponent.size(), 1u);
  EXPECT_TRUE(opponent.front()->isVisibleInTree());
  EXPECT_NEAR(opponent.front()->position().x, 516, 0.5);

  runFor(0.85);
  EXPECT_EQ(runningName(), "Battle_Connecting");
  // The fills are held to ranges, not to exact values. The ranges meet only at 80, so the first
  // bar is never behind the second.
  EXPECT_GE(barPercent(1), 80);
  EXPECT_LE(barPercent(1), 90);
  EXPECT_GE(barPercent(2), 60);
  EXPECT_LE(barPercent(2), 80);
  EXPECT_GE(barPercent(1), barPercent(2));
  runFor(0.1);
  // A single entry means that the search screen was replaced, not covered.
  EXPECT_EQ(stack(), std::vector<std::string>{"MakeUpDressUp"});
}

TEST_F(BattleConnectingTest, TouchesAndTheBackKeyChangeNothing) {
  open();
  runFor(3);
  // Marking here leaves the lists below with only what the touch and the key cause.
  mark();
  automation_.touch({320, 568});
  automation_.key(engine::kKeyBack);
  EXPECT_TRUE(soundsSinceMark().empty());
  EXPECT_TRUE(callsSinceMark().empty());
  EXPECT_EQ(runningName(), "Battle_Connecting");
  // The chain must still reach its end, so the input has neither stopped nor restarted it.
  runFor(2.4);
  EXPECT_EQ(stack(), std::vector<std::string>{"MakeUpDressUp"});
}

}  // namespace
