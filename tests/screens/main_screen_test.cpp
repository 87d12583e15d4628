#include <algorithm>
#include <map>
#include <string>

#include "app/GameState.h"
#include "screens/front/MainScreen.h"
#include "tests/screens/screen_fixture.h"

namespace {

class MainScreenTest : public ScreenTest {
 protected:
  void open() { show(&MainScreen::createScene); }

  long musicStarts() {
    return std::ranges::count_if(
        audio().calls(), [](const auto& call) { return call.operation == "playBackgroundMusic"; });
  }

  engine::Node& node(const std::string& picture) const {
    engine::Node* found = automation_.findOne("\"" + picture + "\"");
    if (found == nullptr) {
      throw std::logic_error("the main screen shows no " + picture);
    }
    return *found;
  }
};

// Launch starts the music; the first main screen of the process starts it once more, and a
// main screen shown later in the same process leaves it alone.
TEST_F(MainScreenTest, MusicStartsWithTheFirstMainScreenOfTheProcessOnly) {
  const long atLaunch = musicStarts();
  open();
  runFor(0.4);
  EXPECT_EQ(musicStarts(), atLaunch);
  runFor(0.2);
  EXPECT_EQ(musicStarts(), atLaunch + 1);
  EXPECT_TRUE(isFirstTime);
  EXPECT_EQ(audio().musicFile(), "BGMusic.mp3");

  open();
  runFor(2);
  EXPECT_EQ(musicStarts(), atLaunch + 1);
}

// Over fifteen runs the wobble reaches every bottom-row candidate and the hidden icon-ad frame,
// and never the play button, which only ever runs its own pulse.
TEST_F(MainScreenTest, WobbleReachesTheFourCandidatesAndNeverThePlayButton) {
  engine::seedRandom(11);
  open();
  runFor(2);
  const std::string candidates[] = {"New_more-game.png", "New_Youtube_Btn.png", "New_Whatsapp.png",
                                    "Icon_Frame.png"};
  std::map<std::string, bool> wobbled;
  std::size_t mostPlayActions = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    director().step();
    for (const std::string& picture : candidates) {
      wobbled[picture] = wobbled[picture] || node(picture).numberOfRunningActions() > 0;
    }
    mostPlayActions = std::max(mostPlayActions, node("MS_Play.png").numberOfRunningActions());
  }
  for (const std::string& picture : candidates) {
    EXPECT_TRUE(wobbled[picture]) << picture;
  }
  EXPECT_EQ(mostPlayActions, 1u);
  EXPECT_FALSE(node("Icon_Frame.png").isVisible());
}

}  // namespace
