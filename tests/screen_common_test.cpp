/*
 * Checks the helpers that screens share: scene building, the layer offset, input blocking, inert
 * controls, the press bounce, the tap sound and the button wobble. Tests that step time use a
 * fixture that runs an empty scene and hangs their nodes in it. Where a helper draws at random,
 * the test seeds the generator, draws the expected values itself, seeds again with the same number
 * and then runs the helper, so an extra draw or another range in the helper breaks the match.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "screens/common/ButtonWobble.h"
#include "screens/common/ContentLayer.h"
#include "screens/common/InputGuard.h"
#include "screens/common/PressBounce.h"
#include "screens/common/ScreenFactory.h"
#include "screens/common/TapSound.h"

namespace {

using ::PrintTo;

class ScreenConventionsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
  }

  std::shared_ptr<engine::Node> addNode() {
    auto node = engine::Node::create();
    scene->addChild(node);
    return node;
  }

  engine::ScenePtr scene;
};

// A screen whose init() can be told to fail. The switch is static and keeps its value from one
// test to the next, so it has to be set before a screen is built.
struct ProbeScreen : engine::Layer {
  static constexpr std::string_view kClassName = "ProbeScreen";
  static inline bool succeed = true;

  bool init() {
    wasEmptyAtInit = counter == 0 && !flag && child == nullptr;
    return succeed;
  }

  // These three have no initialisers, so init() can count on finding them empty only if the
  // factory zeroes the object. An initialiser here would make wasEmptyAtInit true whatever the
  // factory does.
  int counter;
  bool flag;
  engine::Node* child;
  bool wasEmptyAtInit = false;
};

TEST_F(GameTest, SceneFactoryAddsTheBuiltScreenAndNamesTheScene) {
  ProbeScreen::succeed = true;
  const auto built = createScreenScene<ProbeScreen>();
  EXPECT_EQ(built->screenName(), "ProbeScreen");
  ASSERT_EQ(built->children().size(), 1u);
  const auto* screen = dynamic_cast<ProbeScreen*>(built->children().front().get());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->wasEmptyAtInit);

  // A failed init() still yields a scene with its name, only without a child. createScreen() is
  // the one that reports the failure, as null.
  ProbeScreen::succeed = false;
  const auto failed = createScreenScene<ProbeScreen>();
  EXPECT_EQ(failed->screenName(), "ProbeScreen");
  EXPECT_TRUE(failed->children().empty());
  EXPECT_EQ(createScreen<ProbeScreen>(), nullptr);
}

TEST_F(GameTest, ContentLayerSitsAtTheLayerOffsetUnscaled) {
  GameLayerPositionX = 106;
  GameLayerPositionY = 12.5f;
  const auto layer = createContentLayer();
  EXPECT_EQ(layer->position(), (engine::Vec2{106, 12.5f}));
  EXPECT_EQ(layer->scaleX(), 1);
  EXPECT_EQ(layer->scaleY(), 1);
  // A point of the design lands offset by the same amount in the scene.
  EXPECT_EQ(layer->convertToWorldSpace({0, 0}), (engine::Vec2{106, 12.5f}));
}

TEST_F(ScreenConventionsTest, AnyRunningActionOnTheGuardBlocksInput) {
  const auto guard = addNode();
  EXPECT_FALSE(isInputBlocked(*guard));
  // Three unlike actions, because the block depends on whether anything runs on the guard and not
  // on what it is. Each lasts 0.5 s and is over at the check after 0.6 s.
  for (const auto& action : std::vector<engine::ActionPtr>{engine::MoveBy::create(0.5f, {10, 0}),
                                                           engine::ScaleTo::create(0.5f, 2.0f),
                                                           engine::Delay::create(0.5f)}) {
    guard->runAction(action);
    EXPECT_TRUE(isInputBlocked(*guard));
    runFor(0.6);
    EXPECT_FALSE(isInputBlocked(*guard));
  }
}

TEST_F(ScreenConventionsTest, BlockInputLastsTheGivenTime) {
  const auto guard = addNode();
  blockInput(*guard, 1.5f);
  runFor(1.45);
  EXPECT_TRUE(isInputBlocked(*guard));
  runFor(0.1);
  EXPECT_FALSE(isInputBlocked(*guard));
  // Blocking must not show, so the guard neither moves nor changes its scale.
  EXPECT_EQ(guard->position(), (engine::Vec2{0, 0}));
  EXPECT_EQ(guard->scale(), 1);
}

TEST_F(GameTest, OnlyFullOpacityIsActiveAndOneBelowLooksTheSameButIsInert) {
  const auto control = engine::Node::create();
  EXPECT_TRUE(isActiveControl(*control));
  // Opacity doubles as the enabled flag. 254 cannot be told from 255 by eye, but it fails the test
  // for full opacity.
  makeInert(*control);
  EXPECT_EQ(control->opacity(), 254);
  EXPECT_FALSE(isActiveControl(*control));
  EXPECT_TRUE(control->isVisible());
  makeActive(*control);
  EXPECT_TRUE(isActiveControl(*control));
  control->setOpacity(0);
  EXPECT_FALSE(isActiveControl(*control));
}

struct BounceCase {
  const char* name;
  float factor;
  float stepSeconds;
};

class PressBounceTest : public ScreenConventionsTest,
                        public ::testing::WithParamInterface<BounceCase> {};

// The press comes while the button is swollen by its pulse: the bounce still works from, and
// returns to, the scale the button rests at.
TEST_P(PressBounceTest, ShrinksGrowsBackToTheBaseScaleThenActs) {
  const auto [name, factor, step] = GetParam();
  const auto button = addNode();
  // A fifth above the resting scale of 2 by 1.5. With a factor of 0.9 the button has to shrink to
  // 1.8 by 1.35; measured from the swollen scale it would stop at 2.16 by 1.62.
  button->setScale(2.4f, 1.8f);
  int pressed = 0;

  pressBounce(
      *button, {2, 1.5f}, [&pressed] { ++pressed; }, factor, step);
  runFor(step);
  EXPECT_NEAR(button->scaleX(), 2 * factor, 0.02f);
  EXPECT_NEAR(button->scaleY(), 1.5f * factor, 0.02f);
  // Ends 0.05 s before the button is back at rest, at 0.35 s of 0.4 s for the common case. The
  // action may run only once the growth is complete, which the check at 0.45 s sees.
  runFor(step - 0.05);
  EXPECT_EQ(pressed, 0);
  runFor(0.1);
  EXPECT_EQ(pressed, 1);
  EXPECT_FLOAT_EQ(button->scaleX(), 2);
  EXPECT_FLOAT_EQ(button->scaleY(), 1.5f);
  runFor(1);
  EXPECT_EQ(pressed, 1);
}

INSTANTIATE_TEST_SUITE_P(Bounces, PressBounceTest,
                         ::testing::Values(BounceCase{"Common", 0.9f, 0.2f},
                                           BounceCase{"Deeper", 0.8f, 0.2f},
                                           BounceCase{"Slower", 0.9f, 0.3f}),
                         kCaseName);

TEST_F(GameTest, TapSoundPlaysTheEffectOfEachSharedDraw) {
  const std::vector<std::string> effects = {"TapSFX2.mp3", "TapSFX3.mp3", "TapSFX7.mp3"};
  engine::seedRandom(7);
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    // randomInt() can return both 1 and 3, hence the step down to an index.
    expected.push_back(effects[static_cast<std::size_t>(engine::randomInt(1, 3) - 1)]);
  }
  engine::seedRandom(7);
  for (int i = 0; i < 60; ++i) {
    tapSound();
  }
  EXPECT_EQ(audio().effectsPlayed(), expected);
  // Makes sure the 60 draws reach all three effects; a wrong file for one that was never drawn
  // would go unnoticed.
  for (const auto& effect : effects) {
    EXPECT_NE(std::find(expected.begin(), expected.end(), effect), expected.end()) << effect;
  }
}

// What one wobble candidate did: when each of its runs began, its scale extremes, and the
// frames it spent animating.
struct Motion {
  std::vector<double> starts;
  // The limits start beyond any scale used here, so the first animated frame replaces them.
  float minX = 100, maxX = 0, minY = 100, maxY = 0;
  int frames = 0;

  void observe(const engine::Node& node, double now) {
    const bool animating = node.numberOfRunningActions() > 0;
    // A run counts at the change from idle to animating. That is enough because a run lasts 1 s at
    // most and the next begins 4 s after it, which leaves idle frames between two runs of the same
    // node.
    if (animating && !wasAnimating) {
      starts.push_back(now);
    }
    wasAnimating = animating;
    if (animating) {
      ++frames;
      minX = std::min(minX, node.scaleX());
      maxX = std::max(maxX, node.scaleX());
      minY = std::min(minY, node.scaleY());
      maxY = std::max(maxY, node.scaleY());
    }
  }
  bool wasAnimating = false;
};

TEST_F(ScreenConventionsTest, WobbleAnimatesOneDrawnCandidateEveryFourSeconds) {
  const auto screen = addNode();
  const auto jelly = addNode();
  const auto pulse = addNode();
  pulse->setScale(2);
  pulse->setVisible(false);  // a hidden candidate still plays
  engine::seedRandom(3);
  std::vector<int> expectedDraws;
  for (int i = 0; i < 10; ++i) {
    expectedDraws.push_back(engine::randomInt(1, 2));
  }
  engine::seedRandom(3);
  scheduleUIBtnRandomScale(*screen, {wobbleCandidate(*jelly, WobbleKind::kJelly),
                                     wobbleCandidate(*pulse, WobbleKind::kPulse, 2)});

  Motion jellyMotion, pulseMotion;
  auto& director = engine::Director::instance();
  const auto watchUntil = [&](double seconds) {
    while (director.now() < engine::Time::seconds(seconds)) {
      director.step();
      jellyMotion.observe(*jelly, director.now().asSeconds());
      pulseMotion.observe(*pulse, director.now().asSeconds());
    }
  };
  // Ten runs start at 4, 8 and so on up to 40 s. This moment lies after the end of the last one
  // and before the next would start at 44 s.
  watchUntil(41.9);

  std::vector<std::pair<double, int>> runs;
  for (double start : jellyMotion.starts) {
    runs.emplace_back(start, 1);
  }
  for (double start : pulseMotion.starts) {
    runs.emplace_back(start, 2);
  }
  // Puts the runs of both nodes back into time order, so that they line up with the draws: 1 for
  // the jelly, 2 for the pulse.
  std::sort(runs.begin(), runs.end());
  ASSERT_EQ(runs.size(), expectedDraws.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(runs[i].first, 4.0 * static_cast<double>(i + 1), 0.02) << "run " << i + 1;
    EXPECT_EQ(runs[i].second, expectedDraws[i]) << "run " << i + 1;
  }
  ASSERT_FALSE(jellyMotion.starts.empty());
  ASSERT_FALSE(pulseMotion.starts.empty());

  // Jelly: six 0.1 s steps through (0.8, 1), (1, 0.8), (1, 1), (1.1, 0.9), (0.9, 1), (1, 1).
  EXPECT_NEAR(jellyMotion.minX, 0.8f, 0.01f);
  EXPECT_NEAR(jellyMotion.maxX, 1.1f, 0.01f);
  EXPECT_NEAR(jellyMotion.minY, 0.8f, 0.01f);
  EXPECT_NEAR(jellyMotion.maxY, 1.0f, 0.01f);
  // Six steps of 0.1 s at 60 frames a second make 36 frames a run; the four steps of the pulse
  // make 60.
  EXPECT_NEAR(jellyMotion.frames / static_cast<double>(jellyMotion.starts.size()), 36, 1.5);
  // Pulse: four 0.25 s steps to 0.9, 1, 0.9, 1 of the base scale, both axes together.
  EXPECT_NEAR(pulseMotion.minX, 1.8f, 0.01f);
  EXPECT_NEAR(pulseMotion.minY, 1.8f, 0.01f);
  EXPECT_NEAR(pulseMotion.maxX, 2.0f, 0.01f);
  EXPECT_NEAR(pulseMotion.maxY, 2.0f, 0.01f);
  EXPECT_NEAR(pulseMotion.frames / static_cast<double>(pulseMotion.starts.size()), 60, 1.5);
  EXPECT_EQ(jelly->scaleX(), 1.0f);
  EXPECT_EQ(pulse->scaleY(), 2.0f);

  // A screen that cancels its timers stops the wobble.
  screen->unscheduleAllCallbacks();
  watchUntil(60);
  // Had the timer survived, runs would have started at 44, 48, 52 and 56 s.
  EXPECT_EQ(jellyMotion.starts.size() + pulseMotion.starts.size(), runs.size());
}

// A button still growing in from nothing when the wobble picks it ends at its base scale.
TEST_F(ScreenConventionsTest, WobbleReturnsACandidateMadeWhileGrowingInToItsBaseScale) {
  const auto button = addNode();
  button->setScale(0);
  const std::vector<WobbleCandidate> candidates = {
      wobbleCandidate(*button, WobbleKind::kJelly, 1.2f)};
  button->runAction(engine::ScaleTo::create(0.5f, 1.2f));
  runFor(0.6);
  playRandomWobble(candidates);
  runFor(1);
  EXPECT_FLOAT_EQ(button->scaleX(), 1.2f);
  EXPECT_FLOAT_EQ(button->scaleY(), 1.2f);
}

TEST_F(ScreenConventionsTest, WobbleSkipsACandidateThatIsGone) {
  const auto screen = addNode();
  auto gone = addNode();
  const std::vector<WobbleCandidate> candidates = {wobbleCandidate(*gone, WobbleKind::kJelly)};
  // The scene and the test each hold a reference. Both have to go before the node is destroyed,
  // and the candidate must not keep it alive.
  gone->removeFromParent();
  gone.reset();
  playRandomWobble(candidates);
  EXPECT_EQ(engine::actionManager().totalCount(), 0u);
}

}  // namespace
