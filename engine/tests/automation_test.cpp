/*
 * Drives a scene the way an outside script would: finds nodes by selector, reads their properties
 * as text, and sends touches and keys that pass through the director's frames and event
 * dispatcher. The first tests cover selector parsing and matching alone. The rest share a fixture
 * with a scaled view, an empty scene and a bot; they add nodes, act on them and compare what was
 * found, read or logged by a listener, touch positions within a small tolerance. A gesture steps
 * the director itself, so frame counts and the clock are part of what is expected.
 */
#include "engine/automation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/progress_bar.h"
#include "engine/scroll_view.h"
#include "engine/text_label.h"
#include "test_support.h"

namespace engine {
namespace {

using test::addPicture;
using test::addText;

TEST(SelectorTest, ParsesTermsFiltersIndexesAndScopes) {
  struct Case {
    const char* text;
    std::vector<SelectorTerm> terms;
  };
  // Terms are listed from the node sought outwards to its scopes. The number 0 stands for none
  // given, which is why "#0" is refused further down. Tabs and line ends around `in` count as
  // blanks.
  const Case cases[] = {
      {R"("Play.png")", {{"Play.png", false, 0}}},
      {R"(  "DP_*_3.png"#2  )", {{"DP_*_3.png", false, 2}}},
      {R"("Coins"[onscreen])", {{"Coins", true, 0}}},
      {R"("Coins"[onscreen]#12)", {{"Coins", true, 12}}},
      {R"("Say \"hi\" \\ bye")", {{R"(Say "hi" \ bye)", false, 0}}},
      {R"("a.png" in "b*"#3 in "c.png"[onscreen])",
       {{"a.png", false, 0}, {"b*", false, 3}, {"c.png", true, 0}}},
      {"\"a\"\tin\n\"b\"", {{"a", false, 0}, {"b", false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSelector(c.text), Selector{c.terms});
  }
}

TEST(SelectorTest, RejectsMalformedSelectorsSayingWhy) {
  struct Case {
    const char* text;
    const char* complaint;
  };
  // Blanks around `in` are required, so "a"in"b" fails although both parts are well formed. A
  // match number of 99999999999 is an error rather than a wrapped number.
  const Case cases[] = {
      {"", "empty selector"},
      {"   ", "empty selector"},
      {"Play.png", "expected '\"'"},
      {R"("Play.png)", "unterminated '\"'"},
      {R"("")", "empty pattern"},
      {R"("a"#0)", "match number from 1"},
      {R"("a"#)", "match number from 1"},
      {R"("a"#x)", "match number from 1"},
      {R"("a"#99999999999)", "too large"},
      {R"("a"[visible])", "unknown filter '[visible]'"},
      {R"("a"[onscreen)", "unterminated '['"},
      {R"("a" "b")", "expected ' in '"},
      {R"("a"in"b")", "expected ' in '"},
      {R"("a" in)", "expected ' in '"},
      {R"("a" in  )", "expected '\"'"},
      {R"("a"#2x)", "expected ' in '"},
      {R"("a\x")", "may follow a backslash"},
      {R"("a" on "b")", "expected ' in '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseSelector(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const AutomationError& e) {
      EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
    }
  }
}

TEST(SelectorTest, StarsMatchAnyRunOfCharacters) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // The pattern must cover the whole text, in the same case, and a star may stand for nothing.
  // "DP_*_3.png" refuses "DP_10_13.png" because the text ends in "_13.png", with no underscore
  // right before the 3.
  const Case cases[] = {
      {"Play.png", "Play.png", true},
      {"Play.png", "Play.png2", false},
      {"play.png", "Play.png", false},
      {"*", "", true},
      {"*.png", "LS_BG.png", true},
      {"*.png", "LS_BG.png.bak", false},
      {"DP_*_3.png", "DP_1_3.png", true},
      {"DP_*_3.png", "DP_10_3.png", true},
      {"DP_*_3.png", "DP_10_13.png", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"**x", "x", true},
      {"*a*", "bbb", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchesPattern(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
  }
}

class AutomationTest : public test::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // A 16:9 window: the design is widened to 640 x 1137.78 and scaled by 1.6875.
    auto view = std::make_unique<View>("view", Size{1080, 1920});
    // The scale is 1080 / 640 = 1.6875, and 1920 / 1.6875 gives the height. Design and window
    // coordinates therefore differ, so a test that mixed them up would fail.
    view->setDesignResolution({640, 1136}, ResolutionPolicy::kFixedWidth);
    director().setView(std::move(view));
    scene = Scene::create();
    director().runWithScene(scene);
  }

  // A listener on the scene that claims every touch and logs where each phase landed.
  void listen() {
    auto l = std::make_shared<TouchListener>();
    l->onBegan = [this](const Touch& t) {
      touches.push_back({"began", t.location});
      return true;
    };
    l->onMoved = [this](const Touch& t) { touches.push_back({"moved", t.location}); };
    l->onEnded = [this](const Touch& t) { touches.push_back({"ended", t.location}); };
    director().eventDispatcher().addTouchListener(l, *scene);
  }

  struct Seen {
    std::string phase;
    Vec2 at;
  };

  std::shared_ptr<Scene> scene;
  std::vector<Seen> touches;
  Automation bot;
};

TEST_F(AutomationTest, FindsMatchesInDrawOrderWithFiltersAndScopes) {
  auto panel = addPicture(*scene, "Panel.png", {320, 568}, {400, 400});
  auto hidden = addPicture(*panel, "Item_1.png", {100, 100}, {50, 50}, 2);
  hidden->setVisible(false);
  auto front = addPicture(*panel, "Item_2.png", {200, 100}, {50, 50}, 5);
  auto back = addPicture(*panel, "Item_3.png", {300, 100}, {50, 50}, -1);
  auto offscreen = addPicture(*scene, "Item_4.png", {-500, 100}, {50, 50});
  auto title = addText(*scene, "Pick an item", {320, 1000});
  auto plain = Node::create();
  scene->addChild(plain);  // no picture or text: matched by nothing, not even "*"

  const auto find = [&](const char* selector) { return bot.findAll(selector); };
  // The panel's children come in z order -1, 2, 5, not in the order added, and then its later
  // sibling. Hidden and off-screen nodes count unless filtered out.
  EXPECT_EQ(find(R"("Item_*")"),
            (std::vector<Node*>{back.get(), hidden.get(), front.get(), offscreen.get()}));
  EXPECT_EQ(find(R"("Item_*"#2)"), (std::vector<Node*>{hidden.get()}));
  EXPECT_EQ(find(R"("Item_*"#5)"), (std::vector<Node*>{}));
  EXPECT_EQ(find(R"("Item_*"[onscreen])"), (std::vector<Node*>{back.get(), front.get()}));
  // The filter runs before the number is applied: without the hidden node, the second match is
  // Item_2.png, while #2 alone gave Item_1.png.
  EXPECT_EQ(find(R"("Item_*"[onscreen]#2)"), (std::vector<Node*>{front.get()}));
  EXPECT_EQ(find(R"("Item_*" in "Panel.png")"),
            (std::vector<Node*>{back.get(), hidden.get(), front.get()}));
  // A scope covers what lies below a node and not the node itself, so a childless Item_2.png gives
  // nothing.
  EXPECT_EQ(find(R"("*" in "Item_2.png" in "Panel.png")"), (std::vector<Node*>{}));
  EXPECT_EQ(find(R"("Item_*" in "Nowhere.png")"), (std::vector<Node*>{}));
  EXPECT_EQ(find(R"("Pick *")"), (std::vector<Node*>{title.get()}));
  EXPECT_EQ(find("\"*\"").size(), 6u);
  EXPECT_EQ(bot.findOne(R"("Item_*")"), back.get());
  EXPECT_EQ(bot.findOne(R"("Gone.png")"), nullptr);
  EXPECT_THROW(find("Item_1.png"), AutomationError);
}

TEST_F(AutomationTest, ReadsPropertiesAsText) {
  auto layer = Node::create();
  layer->setPosition(10, 20);
  scene->addChild(layer);
  auto button = addPicture(*layer, "Go.png", {100, 200}, {60, 40}, 3);
  button->setScale(2, 0.5f);
  button->setOpacity(254);
  button->setRotation(90);
  button->setGlobalZOrder(1.5f);
  button->setColor({200, 100, 150});
  layer->setVisible(false);
  button->runAction(Delay::create(1));
  button->runAction(Delay::create(2));
  struct Case {
    const char* property;
    const char* value;
  };
  // Positions are in scene units: x = 10 + 100, y = 20 + 200. The box is 60 x 40 scaled to 120 x
  // 20, then turned by 90 degrees to 20 x 120 around (110, 220): left 100, right 120, bottom 160,
  // top 280. `visible` is false because the parent is hidden, `scale` gives the x factor when the
  // two differ, and a property that does not apply is an empty text.
  const Case cases[] = {
      {"exists", "true"}, {"visible", "false"}, {"opacity", "254"},       {"x", "110"},
      {"y", "220"},       {"left", "100"},      {"right", "120"},         {"bottom", "160"},
      {"top", "280"},     {"scale", "2"},       {"scalex", "2"},          {"scaley", "0.5"},
      {"rotation", "90"}, {"zorder", "3"},      {"globalz", "1.5"},       {"picture", "Go.png"},
      {"text", ""},       {"actions", "2"},     {"color", "200,100,150"}, {"percent", ""},
      {"active", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bot.property(R"("Go.png")", c.property), c.value) << c.property;
  }
  // `exists` can be asked about a node that is not there, while reading a value such as `x` needs
  // a match. A misspelt property is an error whether or not a node matches.
  EXPECT_EQ(bot.property(R"("Gone.png")", "exists"), "false");
  EXPECT_THROW(bot.property(R"("Gone.png")", "x"), AutomationError);
  EXPECT_THROW(bot.property(R"("Go.png")", "colour"), AutomationError);
  EXPECT_THROW(bot.property(R"("Gone.png")", "colour"), AutomationError);
}

TEST_F(AutomationTest, ReadsALabelsColourThroughItsTint) {
  auto label = TextLabel::create("Connecting...", "Font.ttf", 40);
  label->setTextColor({31, 182, 42, 255});
  scene->addChild(label);
  EXPECT_EQ(bot.property(R"("Connecting...")", "color"), "31,182,42");
  label->setTextColor({255, 255, 255, 255});
  label->setColor({200, 100, 150});
  EXPECT_EQ(bot.property(R"("Connecting...")", "color"), "200,100,150");
  // The two colours are multiplied per channel over 255: blue is 255 * 150 / 255 = 150, and red
  // and green stay 0.
  label->setTextColor({0, 0, 255, 255});
  EXPECT_EQ(bot.property(R"("Connecting...")", "color"), "0,0,150");
}

TEST_F(AutomationTest, ReadsTheFillOfBarsAndWhetherParticlesEmit) {
  assets().addToCatalog("Bar.png", {100, 20});
  auto bar = ProgressBar::create("Bar.png");
  bar->setPercentage(42.5f);
  scene->addChild(bar);
  auto stars = ParticleSystem::create("Stars.plist");
  stars->stopSystem();
  scene->addChild(stars);
  // The catalog is shared, so the entry is taken out again; the bar has been built by now and
  // needs it no more.
  assets().clear();

  EXPECT_EQ(bot.property(R"("Bar.png")", "percent"), "42.5");
  EXPECT_EQ(bot.property(R"("Stars.plist")", "picture"), "Stars.plist");
  EXPECT_EQ(bot.property(R"("Stars.plist")", "active"), "false");
  stars->resetSystem();
  EXPECT_EQ(bot.property(R"("Stars.plist")", "active"), "true");
}

TEST_F(AutomationTest, TapSendsARealTouchAtTheCentreOfTheOnScreenBox) {
  listen();
  auto button = addPicture(*scene, "Go.png", {100, 200}, {60, 40});
  // Half of this one hangs off the right edge: the tap lands in the middle of what is seen.
  auto edge = addPicture(*scene, "Edge.png", {640, 500}, {100, 100});
  const std::uint64_t frames = director().frameCount();
  bot.tap(R"("Go.png")");
  EXPECT_EQ(director().frameCount(), frames + 2);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, "began");
  EXPECT_EQ(touches[1].phase, "ended");
  for (const Seen& seen : touches) {
    // Through window pixels and back, so only float rounding stands between.
    EXPECT_NEAR(seen.at.x, 100, 1e-3);
    EXPECT_NEAR(seen.at.y, 200, 1e-3);
  }
  touches.clear();
  bot.tap(*edge);
  ASSERT_EQ(touches.size(), 2u);
  // The box spans x 590 to 690 and the screen ends at 640, so the middle of the seen part is (590
  // + 640) / 2 = 615.
  EXPECT_NEAR(touches[0].at.x, 615, 1e-3);
  EXPECT_NEAR(touches[0].at.y, 500, 1e-3);

  // The point a front end is told to press is the one a tap presses, and asking steps nothing.
  const std::uint64_t before = director().frameCount();
  const Vec2 told = bot.tapPoint(R"("Edge.png")");
  EXPECT_EQ(director().frameCount(), before);
  const Vec2 pressed = director().activeView().designToWindow({615, 500});
  EXPECT_NEAR(told.x, pressed.x, 1e-3);
  EXPECT_NEAR(told.y, pressed.y, 1e-3);
  edge->setVisible(false);
  EXPECT_THROW(bot.tapPoint(R"("Edge.png")"), AutomationError);
}

TEST_F(AutomationTest, ARouteTakesOneFingerGesturesInWindowPixelsUntilDropped) {
  listen();
  addPicture(*scene, "Go.png", {100, 200}, {60, 40});
  std::vector<std::pair<Automation::TouchPhase, Vec2>> routed;
  bot.setTouchRoute(
      [&](Automation::TouchPhase phase, int, Vec2 pixel) { routed.emplace_back(phase, pixel); });
  bot.drag(R"("Go.png")", {0, 10});
  // One press, kDragMoves moves and one lift. The route gets window pixels, where a listener gets
  // design units, so the expected point is converted below.
  ASSERT_EQ(routed.size(), 2u + Automation::kDragMoves);
  EXPECT_EQ(routed.front().first, Automation::TouchPhase::kBegan);
  EXPECT_EQ(routed.back().first, Automation::TouchPhase::kEnded);
  const Vec2 expected = director().activeView().designToWindow({100, 200});
  EXPECT_NEAR(routed.front().second.x, expected.x, 1e-3);
  EXPECT_NEAR(routed.front().second.y, expected.y, 1e-3);
  EXPECT_TRUE(touches.empty()) << "routed touches bypass the queue";

  bot.setTouchRoute(nullptr);
  bot.tap(R"("Go.png")");
  EXPECT_EQ(touches.size(), 2u);
}

TEST_F(AutomationTest, TapTogetherPressesTwoFingersInOneFrameAndLiftsBothInTheNext) {
  struct Finger {
    std::string phase;
    int id;
    std::uint64_t frame;
    Vec2 at;
  };
  std::vector<Finger> fingers;
  auto l = std::make_shared<TouchListener>();
  l->onBegan = [&](const Touch& t) {
    fingers.push_back({"began", t.id, director().frameCount(), t.location});
    return true;
  };
  l->onEnded = [&](const Touch& t) {
    fingers.push_back({"ended", t.id, director().frameCount(), t.location});
  };
  director().eventDispatcher().addTouchListener(l, *scene);
  addPicture(*scene, "Left.png", {100, 200});
  addPicture(*scene, "Right.png", {500, 200});

  bot.tapTogether({R"("Left.png")", R"("Right.png")"});
  ASSERT_EQ(fingers.size(), 4u);
  EXPECT_EQ(fingers[0].phase, "began");
  EXPECT_EQ(fingers[1].phase, "began");
  EXPECT_EQ(fingers[0].frame, fingers[1].frame);
  EXPECT_NE(fingers[0].id, fingers[1].id);
  EXPECT_NEAR(fingers[0].at.x, 100, 1e-3);
  EXPECT_NEAR(fingers[1].at.x, 500, 1e-3);
  EXPECT_EQ(fingers[2].phase, "ended");
  EXPECT_EQ(fingers[3].phase, "ended");
  // Both lifts share the frame after the press, in the order the fingers went down.
  EXPECT_EQ(fingers[2].frame, fingers[0].frame + 1);
  EXPECT_EQ(fingers[3].frame, fingers[2].frame);
  EXPECT_EQ(fingers[2].id, fingers[0].id);

  // A selector that matches nothing stops the gesture before any finger goes down.
  fingers.clear();
  EXPECT_THROW(bot.tapTogether({R"("Left.png")", R"("Missing.png")"}), AutomationError);
  EXPECT_TRUE(fingers.empty());
}

TEST_F(AutomationTest, TapGoesThroughTheDispatcherAndItsRules) {
  // An input guard of the kind screens use: touches are claimed and dropped while it runs.
  auto guard = Node::create();
  scene->addChild(guard);
  auto guarded = std::make_shared<TouchListener>();
  guarded->swallowTouches = true;
  // The guard claims a touch while its node has an action running. It is heard before the scene's
  // listener although it was added later, and with swallowTouches set a claimed touch goes no
  // further, so `touches` stays empty until the delay ends.
  guarded->onBegan = [&](const Touch&) { return guard->numberOfRunningActions() > 0; };
  listen();
  director().eventDispatcher().addTouchListener(guarded, *guard);
  addPicture(*scene, "Go.png", {100, 200});
  guard->runAction(Delay::create(0.5f));
  bot.tap(R"("Go.png")");
  EXPECT_TRUE(touches.empty());
  ASSERT_TRUE(bot.runUntil([&] { return guard->numberOfRunningActions() == 0; }, Time::seconds(1)));
  bot.tap(R"("Go.png")");
  EXPECT_EQ(touches.size(), 2u);

  touches.clear();
  director().eventDispatcher().setEnabled(false);
  bot.tap(R"("Go.png")");
  EXPECT_TRUE(touches.empty());

  director().eventDispatcher().setEnabled(true);
  director().pushScene(Scene::create());
  director().step();
  bot.touch({100, 200});
  EXPECT_TRUE(touches.empty()) << "the covered scene hears nothing";
}

TEST_F(AutomationTest, TapsThatNoPlayerCouldMakeAreErrors) {
  listen();
  auto hidden = addPicture(*scene, "Hidden.png", {100, 200});
  hidden->setVisible(false);
  addPicture(*scene, "Away.png", {-200, 200});
  const Time before = director().now();
  EXPECT_THROW(bot.tap(R"("Hidden.png")"), AutomationError);
  EXPECT_THROW(bot.tap(R"("Away.png")"), AutomationError);
  EXPECT_THROW(bot.tap(R"("Missing.png")"), AutomationError);
  EXPECT_THROW(bot.touch({700, 10}), AutomationError);
  // A stopped loop cannot step, and a gesture needs frames, so both calls fail instead of waiting.
  director().stopAnimation();
  EXPECT_THROW(bot.touch({10, 10}), AutomationError);
  EXPECT_THROW(bot.advanceFrames(1), AutomationError);
  EXPECT_EQ(director().now(), before);
  EXPECT_TRUE(touches.empty());
}

TEST_F(AutomationTest, ListItemsAreTappedWhereTheListShowsThem) {
  listen();
  // A 200 x 300 window at (100, 100) onto 1000 units of content, showing its bottom 300.
  auto list = ScrollView::create({200, 300});
  list->setContentSize({200, 1000});
  list->setPosition(100, 100);
  scene->addChild(list);
  auto cut = addPicture(list->container(), "Cut.png", {100, 300}, {100, 100});
  auto above = addPicture(list->container(), "Above.png", {100, 600}, {100, 100});

  EXPECT_EQ(bot.findAll(R"("*"[onscreen])"), (std::vector<Node*>{cut.get()}));
  // Half of it is above the window's top edge, y = 400: the tap lands in the shown half.
  bot.tap(R"("Cut.png")");
  ASSERT_EQ(touches.size(), 2u);
  // In scene units the picture spans y 350 to 450 (100 + 300, half of 100 either way) and the
  // window ends at 400, so the shown part is 350 to 400 with its middle at 375.
  EXPECT_NEAR(touches[0].at.x, 200, 1e-3);
  EXPECT_NEAR(touches[0].at.y, 375, 1e-3);
  EXPECT_THROW(bot.tap(*above), AutomationError) << "scrolled out of the window";

  // Moves the content down by 400: Above.png lands at 100 + 600 - 400 = 300, inside the window,
  // and Cut.png at 0, below its lower edge at 100.
  list->setContentOffset({0, -400});
  EXPECT_EQ(bot.findAll(R"("*"[onscreen])"), (std::vector<Node*>{above.get()}));
  touches.clear();
  bot.tap(*above);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_NEAR(touches[0].at.y, 300, 1e-3);
}

TEST_F(AutomationTest, DragMovesInStepsAndLiftsAtTheOffset) {
  listen();
  addPicture(*scene, "Slider.png", {100, 200});
  bot.drag(R"("Slider.png")", {80, -40});
  ASSERT_EQ(touches.size(), 2u + Automation::kDragMoves);
  EXPECT_EQ(touches.front().phase, "began");
  EXPECT_EQ(touches[1].phase, "moved");
  // The offset is split evenly: with four moves a step is (80 / 4, -40 / 4) = (20, -10). These two
  // numbers must follow if kDragMoves changes; the lift at (180, 160) does not depend on it.
  EXPECT_NEAR(touches[1].at.x, 120, 1e-3);
  EXPECT_NEAR(touches[1].at.y, 190, 1e-3);
  EXPECT_EQ(touches.back().phase, "ended");
  EXPECT_NEAR(touches.back().at.x, 180, 1e-3);
  EXPECT_NEAR(touches.back().at.y, 160, 1e-3);
}

TEST_F(AutomationTest, KeyPressesAndReleasesAFrameApart) {
  std::vector<std::string> keys;
  auto k = std::make_shared<KeyboardListener>();
  k->onPressed = [&](int code) {
    keys.push_back("pressed " + std::to_string(code) + " @" +
                   std::to_string(director().frameCount()));
  };
  k->onReleased = [&](int code) {
    keys.push_back("released " + std::to_string(code) + " @" +
                   std::to_string(director().frameCount()));
  };
  director().eventDispatcher().addKeyboardListener(k, *scene);
  bot.key(kKeyBack);
  // The frame number is read inside the callbacks, so the press is heard during the first frame
  // stepped here and the release during the second.
  EXPECT_EQ(keys, (std::vector<std::string>{"pressed 6 @1", "released 6 @2"}));
}

TEST_F(AutomationTest, RunUntilStopsWhenTheConditionHoldsOrTheLimitPasses) {
  bool paid = false;
  scene->scheduleOnce(
      "pay", [&](float) { paid = true; }, 0.5f);
  // The result is the time that passed on the director's clock until the condition held, here the
  // 0.5 s of the schedule.
  EXPECT_EQ(bot.runUntil([&] { return paid; }, Time::seconds(2)), Time::millis(500));
  EXPECT_EQ(bot.runUntil([&] { return paid; }, Time::seconds(2)), Time()) << "checked first";

  const Time start = director().now();
  // Running out of time is an empty result, not an exception, and the whole limit has been
  // stepped.
  EXPECT_EQ(bot.runUntil([] { return false; }, Time::seconds(1)), std::nullopt);
  EXPECT_EQ(director().now() - start, Time::seconds(1));
}

// A loop standing in the background ends a wait at once, unless the program outside can bring
// it back; each frame stepped is shown to the observer.
TEST_F(AutomationTest, AStandingLoopWaitsForTheWorldOutside) {
  int observed = 0;
  bot.setFrameObserver([&] { ++observed; });
  director().stopAnimation();
  // No standing wait is set yet, so the 1 s limit is not used up and the observer sees no frame
  // from this call: the 3 counted further down all belong to the second wait.
  EXPECT_EQ(bot.runUntil([] { return false; }, Time::seconds(1)), std::nullopt);

  int waits = 0;
  // Called while the loop stands. Returning true means keep waiting, so the first call, which
  // changes nothing, leads to a second that starts the loop; returning false, as below, gives up.
  bot.setStandingWait([&] {
    if (++waits == 2) {
      director().startAnimation();
    }
    return true;
  });
  const Time start = director().now();
  EXPECT_EQ(bot.runUntil([&] { return director().now() - start >= Time::seconds(0.05); },
                         Time::seconds(1)),
            Time::seconds(0.05));
  EXPECT_EQ(waits, 2);
  // 0.05 s is three frames of 1/60 s; the standing waits are not frames and are not observed.
  EXPECT_EQ(observed, 3);

  director().stopAnimation();
  bot.setStandingWait([] { return false; });
  EXPECT_EQ(bot.runUntil([] { return false; }, Time::seconds(1)), std::nullopt)
      << "nothing more can come";
  director().startAnimation();
}

TEST_F(AutomationTest, DumpsTheTreeForAFailureReport) {
  auto panel = addPicture(*scene, "Panel.png", {320, 568}, {400, 400});
  auto item = addPicture(*panel, "Item \"1\".png", {100, 50}, {50, 50});
  item->setScale(1.5f);
  item->setVisible(false);
  auto label = addText(*panel, "Coins: 10", {200, 300});
  label->setOpacity(128);
  label->runAction(Delay::create(1));
  addPicture(*scene, "Back.png", {10, 10}, {20, 20}, -1)->setScale(2, 3);
  // Nodes come in draw order, so Back.png with z -1 leads although it was added last. Positions
  // are in scene units: the panel's lower left corner is (320 - 200, 568 - 200) = (120, 368),
  // which puts the item at (220, 418) and the label at (320, 668). A scale of 1 is left out, equal
  // factors give one number and unequal ones a pair. The scene's 568.89 is half of 1137.78.
  EXPECT_EQ(bot.dumpTree(),
            "scene visible=true opacity=255 pos=(320, 568.89) actions=0\n"
            "  sprite \"Back.png\" visible=true opacity=255 pos=(10, 10) scale=(2, 3) actions=0\n"
            "  sprite \"Panel.png\" visible=true opacity=255 pos=(320, 568) actions=0\n"
            "    sprite \"Item \\\"1\\\".png\" visible=false opacity=255 pos=(220, 418) scale=1.5 "
            "actions=0\n"
            "    label \"Coins: 10\" visible=true opacity=128 pos=(320, 668) actions=1\n");
}

}  // namespace
}  // namespace engine
