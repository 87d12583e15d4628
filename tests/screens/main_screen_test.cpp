#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "screens/front/MainScreen.h"
#include "tests/screens/screen_fixture.h"

namespace {

class MainScreenTest : public ScreenTest {
 protected:
  void open() { show(&MainScreen::createScene); }

  long musicStarts() {
    return std::count_if(audio().calls().begin(), audio().calls().end(),
                         [](const auto& call) { return call.operation == "playBackgroundMusic"; });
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

// One light at a time flashes at a random point of the bottom band: it pops in within 0.5 s,
// stays 1 s, fades out over 2 s and, 1 s later, the next one flashes.
TEST_F(MainScreenTest, LightsFlashOneAtATimeInTheBottomBand) {
  open();
  const auto lights = automation_.findAll(R"("MS_Light.png")");
  ASSERT_EQ(lights.size(), 3u);
  const auto lit = [&] {
    std::vector<engine::Node*> shown;
    for (engine::Node* light : lights) {
      if (light->opacity() > 0) {
        shown.push_back(light);
      }
    }
    return shown;
  };
  // Like every draw of the game, the point is a pair of whole numbers.
  const auto expectInBand = [](const engine::Node& light) {
    EXPECT_EQ(light.position().x, std::floor(light.position().x));
    EXPECT_EQ(light.position().y, std::floor(light.position().y));
    EXPECT_GE(light.position().x, 80);
    EXPECT_LT(light.position().x, 539);
    EXPECT_GE(light.position().y, 55);
    EXPECT_LT(light.position().y, 218);
  };

  ASSERT_EQ(lit().size(), 1u);
  engine::Node& first = *lit().front();
  EXPECT_EQ(first.opacity(), 255);
  expectInBand(first);
  runFor(0.55);
  EXPECT_NEAR(first.scale(), 1, 0.01);
  runFor(0.85);
  EXPECT_EQ(first.opacity(), 255);
  runFor(2.2);
  EXPECT_TRUE(lit().empty());
  runFor(1);
  ASSERT_EQ(lit().size(), 1u);
  expectInBand(*lit().front());
}

}  // namespace
