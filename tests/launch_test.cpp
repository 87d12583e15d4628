/*
 * Checks what a launch leaves behind: the globals that fit the design to the window, the frame
 * interval, the surface request, the audio, the first screen and the analytics calls. Tests put
 * state in place first, such as a view of a given size or a call recorder, then call launch() and
 * read the globals, the director and the audio. The lifecycle tests launch in SetUp, so their
 * bodies begin on a running game. Host calls arrive on a second thread and wait for the main
 * thread, so a stepped frame has to lie between such a call and the check of its effect.
 */
#include <string>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "gameplay/GameScenes.h"
#include "platform/ProductSettings.h"
#include "platform/natives.h"

namespace {

using ::PrintTo;

using engine::ResolutionPolicy;

// One window and the values expected for it, measured against a design of 640 by 1136. gtest looks
// for a printer of this type by argument-dependent lookup, which is what pulling ::PrintTo into
// this namespace makes possible.
struct DisplayCase {
  const char* name;
  engine::Size window;
  // The design area after the fit: one side keeps its 640 or 1136 and the other follows the shape
  // of the window. For 1080x2340 the height becomes 640 * 2340 / 1080 = 1386.67.
  engine::Size viewResolution;
  // Half of what the view has beyond the design on each axis, which centres the design. The tablet
  // gets (852 - 640) / 2 = 106 across and 0 down.
  float layerX, layerY;
  // Switches between 0 and 35 instead of growing with the offset: a vertical offset of 0.89 still
  // gives 0, while 18.67 and 125.33 both give 35.
  float longDiffX, longDiffY;
  // These two are opposites in every row, but they do not split slim from wide. pad belongs to
  // portrait windows wider than the design; iPhoneX goes with the slim ones and also with the
  // square and landscape windows.
  bool iPhoneX, pad;
  // The uniform scale at which a picture of 640 by 1136 covers the whole view: the side that grew
  // over its design length, such as 852 / 640 = 1.33125 for the tablet.
  float backgroundScale;
  ResolutionPolicy policy;
  engine::Size screen;
};

class DisplayFitTest : public GameTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayFitTest, FitsTheDesignToTheWindow) {
  const auto& c = GetParam();
  // The view has to be in place before launch(), which then fits the design to this window instead
  // of creating a view of its own.
  engine::Director::instance().setView(std::make_unique<engine::View>("window", c.window));

  launch();

  // The sizes in the table are rounded to two decimals: 1386.67 stands for 1386.666..., so an
  // exact comparison would fail.
  constexpr float kTolerance = 0.01f;
  EXPECT_EQ(CurscreenSize, c.window);
  EXPECT_EQ(deviceResolutionSize, c.window);
  EXPECT_EQ(ResolutionSize, c.window);
  EXPECT_EQ(Device_Resosultion_Height, c.window.height);
  // Width over height of the design, about 0.563 for any window. The next value is the same ratio
  // for the window. Up to 0.563 the table expects fixed width (1080 / 2340 = 0.46), above it fixed
  // height (1536 / 2048 = 0.75).
  EXPECT_FLOAT_EQ(designResolutionScale, 640.0f / 1136.0f);
  EXPECT_FLOAT_EQ(deviceResolutionScale, c.window.width / c.window.height);
  EXPECT_NEAR(ViewResolutionSize.width, c.viewResolution.width, kTolerance);
  EXPECT_NEAR(ViewResolutionSize.height, c.viewResolution.height, kTolerance);
  EXPECT_NEAR(GameLayerPositionX, c.layerX, kTolerance);
  EXPECT_NEAR(GameLayerPositionY, c.layerY, kTolerance);
  EXPECT_EQ(LongdeviceScaleXDiff, c.longDiffX);
  EXPECT_EQ(LongdeviceScaleYDiff, c.longDiffY);
  EXPECT_EQ(isiPhoneX, c.iPhoneX);
  EXPECT_EQ(isPad, c.pad);
  // Tighter than kTolerance because this is a ratio and not a length: an error of 0.01 would
  // already be 11 units over a height of 1136.
  EXPECT_NEAR(BackgroundScale, c.backgroundScale, 0.0001f);
  EXPECT_EQ(screenSize, c.screen);

  const engine::View& view = *engine::Director::instance().view();
  EXPECT_EQ(view.frameSize(), c.window);
  EXPECT_EQ(view.policy(), c.policy);
  // The visible design area is what the globals describe, offsets included.
  const engine::Size visible = engine::Director::instance().winSize();
  // With the width fixed, the height is the free side and holds the design plus one offset above
  // and one below: 1136 + 2 * 125.33 = 1386.66 for the tallest window.
  if (c.policy == ResolutionPolicy::kFixedWidth) {
    EXPECT_NEAR(visible.height, 1136 + 2 * c.layerY, kTolerance);
  } else {
    // With the height fixed, the extra room lies left and right: 640 + 2 * 106 = 852 for the
    // tablet.
    EXPECT_NEAR(visible.width, 640 + 2 * c.layerX, kTolerance);
  }
}

// screenSize carries the orientation only, not the size of the window. The square window is
// expected as landscape, so portrait needs a height greater than the width.
constexpr engine::Size kPortrait{640, 1136};
constexpr engine::Size kLandscape{1136, 640};

// Several rows sit right beside the edge where the fit changes. 1080x1920 has a height to width
// ratio of 1.778, just above the 1.775 of the design, and keeps the fixed width; 1080x1900, at
// 1.759, turns to fixed height. The design size itself falls on the fixed width side.
INSTANTIATE_TEST_SUITE_P(Windows, DisplayFitTest,
                         ::testing::Values(DisplayCase{"Tall1080x2340",
                                                       {1080, 2340},
                                                       {640, 1386.67f},
                                                       0,
                                                       125.33f,
                                                       0,
                                                       35,
                                                       true,
                                                       false,
                                                       1386.667f / 1136,
                                                       ResolutionPolicy::kFixedWidth,
                                                       kPortrait},
                                           DisplayCase{"JustLongEnough1080x1980",
                                                       {1080, 1980},
                                                       {640, 1173.33f},
                                                       0,
                                                       18.67f,
                                                       0,
                                                       35,
                                                       true,
                                                       false,
                                                       1173.333f / 1136,
                                                       ResolutionPolicy::kFixedWidth,
                                                       kPortrait},
                                           DisplayCase{"Slim1080x1920",
                                                       {1080, 1920},
                                                       {640, 1137.78f},
                                                       0,
                                                       0.89f,
                                                       0,
                                                       0,
                                                       true,
                                                       false,
                                                       1137.778f / 1136,
                                                       ResolutionPolicy::kFixedWidth,
                                                       kPortrait},
                                           DisplayCase{"Design640x1136",
                                                       {640, 1136},
                                                       {640, 1136},
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       true,
                                                       false,
                                                       1,
                                                       ResolutionPolicy::kFixedWidth,
                                                       kPortrait},
                                           DisplayCase{"Tablet1536x2048",
                                                       {1536, 2048},
                                                       {852, 1136},
                                                       106,
                                                       0,
                                                       35,
                                                       0,
                                                       false,
                                                       true,
                                                       852.0f / 640,
                                                       ResolutionPolicy::kFixedHeight,
                                                       kPortrait},
                                           DisplayCase{"SlightlyWide1080x1900",
                                                       {1080, 1900},
                                                       {645.73f, 1136},
                                                       2.86f,
                                                       0,
                                                       0,
                                                       0,
                                                       false,
                                                       true,
                                                       645.726f / 640,
                                                       ResolutionPolicy::kFixedHeight,
                                                       kPortrait},
                                           DisplayCase{"Square1000x1000",
                                                       {1000, 1000},
                                                       {1136, 1136},
                                                       248,
                                                       0,
                                                       35,
                                                       0,
                                                       true,
                                                       false,
                                                       1136.0f / 640,
                                                       ResolutionPolicy::kFixedHeight,
                                                       kLandscape},
                                           DisplayCase{"Landscape1920x1080",
                                                       {1920, 1080},
                                                       {2019.56f, 1136},
                                                       689.78f,
                                                       0,
                                                       35,
                                                       0,
                                                       true,
                                                       false,
                                                       2019.556f / 640,
                                                       ResolutionPolicy::kFixedHeight,
                                                       kLandscape}),
                         kCaseName);

TEST_F(GameTest, LaunchWithoutAViewCreatesOneAndSetsTheFrameLoop) {
  auto& director = engine::Director::instance();
  // Values that launch() has to replace. Without them the checks below could pass on defaults that
  // the launch never touched.
  director.setAnimationInterval(0.5);
  director.setContentScaleFactor(2);

  launch();

  ASSERT_NE(director.view(), nullptr);
  EXPECT_EQ(director.view()->name(), "dadiradud");
  EXPECT_EQ(CurscreenSize, director.view()->frameSize());
  // A sixtieth of a second is 16666.67 microseconds, held here as the whole number 16667.
  EXPECT_EQ(director.animationInterval(), engine::Time::micros(16667));
  EXPECT_EQ(director.contentScaleFactor(), 1);
}

TEST_F(GameTest, SurfaceRequestIsEightBitChannelsWithDepthAndStencil) {
  GameApplication app{gameSceneRoutes()};
  // Filled with other numbers first, so the comparison shows that initSurfaceAttributes()
  // overwrites all seven fields, the last one from 4 to 0. The call is made directly on the
  // application, without a launch.
  engine::Application::setSurfaceAttributes({1, 1, 1, 1, 1, 1, 4});
  app.initSurfaceAttributes();
  EXPECT_EQ(engine::Application::surfaceAttributes(),
            (engine::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(GameTest, LaunchStartsTheMusicAndEffectsAtTheStoredVolumesAndRunsTheFirstScreen) {
  launch();

  EXPECT_EQ(audio().musicFile(), "BGMusic.mp3");
  EXPECT_EQ(audio().musicState(), engine::MusicState::kPlaying);
  EXPECT_TRUE(audio().musicLoops());
  EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.7f);
  // A null scene has to end the test here, because the next line dereferences it.
  ASSERT_NE(engine::Director::instance().runningScene(), nullptr);
  EXPECT_EQ(engine::Director::instance().runningScene()->screenName(), "Acc_LodingScreen");
}

// Writes each call as text into a vector that belongs to the test. The recorder itself is given
// away to setAnalytics(), so the vector is the test's only way to see the calls, and it has to
// outlive the last of them.
class RecordingAnalytics : public platform::Analytics {
 public:
  explicit RecordingAnalytics(std::vector<std::string>& calls) : calls_(calls) {}
  void createApp(std::string_view activity) override {
    // The arguments are views whose text need not outlive the call, so they are copied into a
    // string of their own.
    calls_.push_back("createApp(" + std::string(activity) + ")");
  }
  void initialise() override { calls_.push_back("initialise()"); }
  void setCurrentScreen(std::string_view name, std::string_view screenClass) override {
    calls_.push_back("setCurrentScreen(" + std::string(name) + "," + std::string(screenClass) +
                     ")");
  }

 private:
  std::vector<std::string>& calls_;
};

TEST_F(GameTest, LaunchCreatesAndInitialisesAnalyticsForTheHostActivity) {
  std::vector<std::string> calls;
  platform::setAnalytics(std::make_unique<RecordingAnalytics>(calls));
  launch();
  // Comparing the whole vector also checks order and absence: createApp comes before initialise,
  // and the launch reports no screen.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "createApp(" + std::string(product::kHostActivityClassPath) + ")",
                       "initialise()"}));
}

TEST_F(GameTest, OpenModeComesFromTheHostAndStaysZeroWithoutIt) {
  launch();
  EXPECT_EQ(UnistallSelect, 0);
  EXPECT_TRUE(hostCallsMade().empty());

  // The signature means no arguments and an int result, here 3. The application has to return that
  // number and also keep it in UnistallSelect.
  offerHostMethod(AppActivityPath1, "isOpenFromList", "()I", 3);
  auto* app = static_cast<GameApplication*>(engine::Application::instance());
  EXPECT_EQ(app->isOpenFromList(), 3);
  EXPECT_EQ(UnistallSelect, 3);
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{"isOpenFromList()"}));
}

struct SwitchCase {
  const char* name;
  bool musicOn;
  bool soundOn;
};

// Launches first and sets the switches afterwards. The volumes therefore start at 0.1 and 0.7 even
// in the cases with a switch off; the switches matter only from the next restore on.
class LifecycleTest : public GameTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    launch();
    isMusicOn = GetParam().musicOn;
    isSoundOn = GetParam().soundOn;
  }

  // A channel that is switched off has to stay at 0, so for BothOff this expects the same as
  // expectMuted().
  void expectRestored() {
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), GetParam().musicOn ? MusicSound : 0);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), GetParam().soundOn ? SFXSound : 0);
  }

  void expectMuted() {
    EXPECT_EQ(audio().backgroundMusicVolume(), 0);
    EXPECT_EQ(audio().effectsVolume(), 0);
  }
};

TEST_P(LifecycleTest, BackgroundMutesAndStopsTheClockForegroundRestoresOnlySwitchedOnChannels) {
  auto& director = engine::Director::instance();
  auto& app = *static_cast<GameApplication*>(engine::Application::instance());

  app.applicationDidEnterBackground();
  // Read after the clock has been stopped. The second that follows must not move it at all, and
  // the foreground has to set it going again.
  const engine::Time stoppedAt = director.now();
  runFor(1);
  expectMuted();
  EXPECT_EQ(director.now(), stoppedAt);

  app.applicationWillEnterForeground();
  runFor(1);
  expectRestored();
  EXPECT_GT(director.now(), stoppedAt);
  EXPECT_EQ(audio().musicState(), engine::MusicState::kPlaying);
  // Muting acts on the audio engine and leaves the stored levels alone. If these two went to 0,
  // the foreground would have nothing to restore from.
  EXPECT_FLOAT_EQ(MusicSound, 0.1f);
  EXPECT_FLOAT_EQ(SFXSound, 0.7f);
}

TEST_P(LifecycleTest, HostMuteAndUnmuteFromAnotherThreadActAtTheNextFrameInOrder) {
  // join() guarantees that the host call has been made before the next line looks at the volume,
  // so the check does not race with the thread.
  std::thread([] { Java_org_stylegame_app_AppActivity_soundOff(); }).join();
  EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);  // not before the main thread runs it
  engine::Director::instance().step();
  expectMuted();

  // Both calls wait for the same frame. Run in the wrong order they would end muted, which shows
  // in the cases with at least one switch on.
  std::thread([] {
    Java_org_stylegame_app_AppActivity_soundOff();
    Java_org_stylegame_app_AppActivity_soundOn();
  }).join();
  engine::Director::instance().step();
  expectRestored();
}

TEST_P(LifecycleTest, HostCallsWhileInTheBackgroundKeepTheirPlaceBeforeTheForeground) {
  auto& app = *static_cast<GameApplication*>(engine::Application::instance());
  app.applicationDidEnterBackground();
  // The last host call here is the mute. If it ran after the foreground's restore, the game would
  // come back silent, so both calls have to be dealt with before that restore.
  std::thread([] {
    Java_org_stylegame_app_AppActivity_soundOn();
    Java_org_stylegame_app_AppActivity_soundOff();
  }).join();
  runFor(1);  // the frame loop stands still
  app.applicationWillEnterForeground();
  engine::Director::instance().step();
  expectRestored();
}

// With all four combinations, a restore that mixed up the two channels would fail at MusicOff or
// SoundOff.
INSTANTIATE_TEST_SUITE_P(Switches, LifecycleTest,
                         ::testing::Values(SwitchCase{"BothOn", true, true},
                                           SwitchCase{"MusicOff", false, true},
                                           SwitchCase{"SoundOff", true, false},
                                           SwitchCase{"BothOff", false, false}),
                         kCaseName);

}  // namespace
