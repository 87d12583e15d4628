/*
 * Checks the ad bridge against a host whose methods the tests register themselves. The first two
 * suites give one text answer per case, or none, and compare what Bannerly makes of it. The
 * squeeze and reward tests run a scene, because retries and polls advance with the frames that
 * runFor steps. Reward callbacks enter through the Java entry points on a second thread and take
 * effect once the main thread steps a frame; the tests follow them through LockManage, the
 * listener slot and the setting that RewardScreen polls.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "game_fixture.h"
#include "platform/ProductSettings.h"
#include "platform/natives.h"

namespace {

using ::PrintTo;

const std::string kAdBridge = product::kAdBridgeClassPath;

// Class path, name and signature together identify a host method, so the signature here has to be
// the one the bridge asks for: no arguments, text returned.
void offerAdText(const std::string& method, const std::string& answer) {
  GameTest::offerHostMethod(kAdBridge, method, "()Ljava/lang/String;", answer);
}

struct LoadedCase {
  const char* name;
  std::optional<std::string> answer;  // nothing: the SDK lacks the method
  bool loaded;
};

class LoadedAnswerTest : public GameTest, public ::testing::WithParamInterface<LoadedCase> {};

// One answer is offered to both queries, so icon and interstitial have to apply the same exact
// comparison: "yes" or "YES " counts as not loaded.
TEST_P(LoadedAnswerTest, OnlyExactlyYesMeansLoaded) {
  // Without an answer nothing is registered, and as SetUp cleared the host, the bridge finds no
  // method at all and must report false.
  if (GetParam().answer) {
    offerAdText("isIconLoaded", *GetParam().answer);
    offerAdText("isLoadinterstitialAd", *GetParam().answer);
  }
  EXPECT_EQ(Bannerly::isIconADLoaded(), GetParam().loaded);
  EXPECT_EQ(Bannerly::isInterstitalADLoaded(), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoadedAnswerTest,
    ::testing::Values(LoadedCase{"Yes", "YES", true}, LoadedCase{"LowerCase", "yes", false},
                      LoadedCase{"TrailingBlank", "YES ", false},
                      LoadedCase{"LeadingBlank", " YES", false}, LoadedCase{"Empty", "", false},
                      LoadedCase{"No", "NO", false}, LoadedCase{"Missing", std::nullopt, false}),
    kCaseName);

struct HeightCase {
  const char* name;
  std::optional<std::string> answer;
  int height;
};

class BannerHeightTest : public GameTest, public ::testing::WithParamInterface<HeightCase> {};

// Reading stops at the first character that is not a digit, so "50px" gives 50, while "px50", "
// 50" and "-50" have no leading digits and give 0.
TEST_P(BannerHeightTest, ReadsTheLeadingDecimalDigits) {
  if (GetParam().answer) {
    offerAdText("bannerHeight", *GetParam().answer);
  }
  EXPECT_EQ(Bannerly::getBannerHeight(), GetParam().height);
}

// 4294967346 is 2^32 + 50: a value cut to 32 bits would pass as 50, so the expected 0 shows that
// the range is checked. The twenty-digit case exceeds 64 bits as well, and 2147483647 is the last
// value accepted.
INSTANTIATE_TEST_SUITE_P(
    Answers, BannerHeightTest,
    ::testing::Values(
        HeightCase{"Digits", "50", 50}, HeightCase{"DigitsThenLetters", "50px", 50},
        HeightCase{"LettersThenDigits", "px50", 0}, HeightCase{"LeadingZeros", "007", 7},
        HeightCase{"Negative", "-50", 0}, HeightCase{"Blank", " 50", 0}, HeightCase{"Empty", "", 0},
        HeightCase{"TooLong", "99999999999999999999", 0}, HeightCase{"BeyondInt", "4294967346", 0},
        HeightCase{"LargestInt", "2147483647", 2147483647}, HeightCase{"Missing", std::nullopt, 0}),
    kCaseName);

// Puts a layer in a running scene, with a host whose banner height a test can change midway and
// whose queries are counted.
class BannerSqueezeTest : public GameTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first: it clears the host methods and resets the director, which
    // would undo the steps below.
    GameTest::SetUp();
    Device_Resosultion_Height = 2000;
    // Unlike offerHostMethod, which fixes its answer at registration, this handler reads the
    // member at each call, so a new bannerHeight shows at the next query.
    engine::hostCalls().registerMethod(
        {kAdBridge, "bannerHeight", "()Ljava/lang/String;"},
        [this](const std::vector<engine::HostArg>&) -> engine::HostResult {
          ++heightQueries;
          return bannerHeight;
        });
    auto scene = engine::Scene::create();
    layer = engine::Layer::create();
    scene->addChild(layer);
    engine::Director::instance().runWithScene(scene);
  }

  std::string bannerHeight = "0";
  int heightQueries = 0;
  std::shared_ptr<engine::Layer> layer;
};

TEST_F(BannerSqueezeTest, RetriesEverySecondUntilABannerHasAHeightThenSqueezesOnce) {
  viewScale(layer.get());
  EXPECT_EQ(heightQueries, 1);
  // One query came at once and three follow at 1, 2 and 3 seconds, making 4. The extra half second
  // keeps the checks clear of a tick.
  runFor(3.5);
  EXPECT_EQ(heightQueries, 4);
  EXPECT_EQ(layer->scaleY(), 1.0f);

  bannerHeight = "100";
  runFor(1);
  EXPECT_EQ(heightQueries, 5);
  // A banner of 100 on a device height of 2000 takes a twentieth, so 1 - 100/2000 = 0.95 of the
  // layer's height remains.
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.95f);
  EXPECT_EQ(layer->scaleX(), 1.0f);
  EXPECT_EQ(layer->anchorPoint(), (engine::Vec2{0.5f, 0.0f}));
  const engine::Rect squeezed = layer->boundingBox();

  // A taller banner would give 0.85 if it were still asked for; the unchanged query count shows
  // that polling ended with the squeeze.
  bannerHeight = "300";
  runFor(5);
  EXPECT_EQ(heightQueries, 5);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.95f);
  EXPECT_EQ(layer->boundingBox(), squeezed);
  EXPECT_EQ(layer->boundingBox().minY(), 0);  // the bottom edge stays put
}

TEST_F(BannerSqueezeTest, StartsItsOwnMusicOnlyWhenNoneIsPlaying) {
  viewScale(layer.get());
  EXPECT_EQ(audio().musicFile(), "Indian_Bg_Music.mp3");
  EXPECT_TRUE(audio().musicLoops());

  engine::audio().playBackgroundMusic("BGMusic.mp3", true);
  // The height is still "0", so a retry falls within this time, and it must not put the layer's
  // own track back.
  runFor(1.5);
  EXPECT_EQ(audio().musicFile(), "BGMusic.mp3");
}

TEST_F(GameTest, IconAdRectangleIsTheCentredBoxInWindowPixels) {
  offerHostMethod(kAdBridge, "showIconAd", "(IIII)V");
  auto view = std::make_unique<engine::View>("window", engine::Size{1080, 1920});
  // Fixed width gives 1080 / 640 = 1.6875. The window counts y from its top, so the box's upper
  // edge at 250 becomes (1137.78 - 250) * 1.6875 = 1498.1, sent as 1498, and the side 168.75 as
  // 168.
  view->setDesignResolution({640, 1136}, engine::ResolutionPolicy::kFixedWidth);
  engine::Director::instance().setView(std::move(view));

  Bannerly::showIconAd(100, 200, 100, 100);
  // Hiding goes through the same host method with an empty box; design y 0 is the window's bottom
  // edge, hence 1920.
  Bannerly::hideIconAd();

  // Scale 1.6875: the box 50..150 x 150..250 of a design 1137.78 high, left and top truncated.
  EXPECT_EQ(hostCallsMade(),
            (std::vector<std::string>{"showIconAd(84,1498,168,168)", "showIconAd(0,1920,0,0)"}));
}

// A screen that asks for reward videos the way every such screen does.
class RewardScreen : public engine::Node, public BannerlyRewardListener {
 public:
  void requestVideo() {
    if (!LockManage) {
      return;
    }
    // Cleared before the request, since a true left from an earlier video would make the first
    // poll pay without a new one.
    NativeBridge::SetKeystashBool("IsVideoComplated", false);
    IsAdsPlay = true;
    // The count runs 1, 0, 1, 0: the second video in a row wraps it.
    if (++countRewardVideo == 2) {
      countRewardVideo = 0;
    }
    Bannerly::setBannerlyRewardListener(this);
    Bannerly::showRewardAds();
    schedule(
        "poll", [this](float) { poll(); }, 0.5f);
  }

  void onRewardAdLoaded() override { events.push_back("loaded"); }
  void onRewardAdFailedToLoad() override { events.push_back("failed"); }
  // Only marks the reward; poll pays it. Giving up the slot here means that each further video
  // needs a new registration, which requestVideo does.
  void onUserEarnedReward() override {
    events.push_back("earned");
    threads.push_back(std::this_thread::get_id());
    engine::settings().setBool("IsVideoComplated", true);
    Bannerly::removeBannerlyRewardListener();
  }

  int granted = 0;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;

 private:
  void poll() {
    if (!NativeBridge::GetKeystashBool("IsVideoComplated")) {
      return;
    }
    // Flag and timer are both cleared on payment, so one earned video raises granted once.
    NativeBridge::SetKeystashBool("IsVideoComplated", false);
    ++granted;
    unschedule("poll");
  }
};

// Joins before returning, so the callbacks have all run, in the given order, while the main thread
// has not stepped a frame in between. The join also keeps the captured reference valid.
void fromSdkThread(const std::vector<void (*)()>& callbacks) {
  std::thread([&callbacks] {
    for (auto* callback : callbacks) {
      callback();
    }
  }).join();
}

using EntryPoint = void (*)();
constexpr EntryPoint kLoaded = &Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardADLoaded;
constexpr EntryPoint kFailed = &Java_org_stylegame_ads_RewardVideo_BannerlyOnRewardAdFailedToLoad;
constexpr EntryPoint kEarned = &Java_org_stylegame_ads_RewardVideo_BannerlyOnUserEarnedReward;

class RewardVideoTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    offerHostMethod(kAdBridge, "RewardVideoAD", "()V");
    auto scene = engine::Scene::create();
    screen = std::make_shared<RewardScreen>();
    scene->addChild(screen);
    engine::Director::instance().runWithScene(scene);
  }

  std::shared_ptr<RewardScreen> screen;
};

TEST_F(RewardVideoTest, TwoVideosInARowPayTwiceOnTheMainThreadAndLeaveTheCountAtZero) {
  fromSdkThread({kLoaded});
  runFor(0.1);
  ASSERT_TRUE(LockManage);

  for (int video = 1; video <= 2; ++video) {
    screen->requestVideo();
    EXPECT_EQ(bannerlyRewardListener, screen.get());
    fromSdkThread({kEarned});
    // The reward arrives with the first frame, and the poll at half a second finds it; 0.6 seconds
    // covers both.
    runFor(0.6);
    EXPECT_EQ(screen->granted, video);
    EXPECT_EQ(bannerlyRewardListener, nullptr);
  }

  EXPECT_EQ(countRewardVideo, 0);
  EXPECT_TRUE(IsAdsPlay);
  EXPECT_FALSE(engine::settings().getBool("IsVideoComplated"));
  const std::vector<std::string> calls = hostCallsMade();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "RewardVideoAD()"), 2);
  // Both rewards were sent from other threads, yet the listener must have run on this one.
  EXPECT_EQ(screen->threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

// No load callback was sent, so LockManage is false and requestVideo returns before it changes
// anything.
TEST_F(RewardVideoTest, NoVideoLoadedMeansNoRequest) {
  screen->requestVideo();
  runFor(1);
  EXPECT_EQ(countRewardVideo, 0);
  EXPECT_FALSE(IsAdsPlay);
  EXPECT_TRUE(hostCallsMade().empty());
}

TEST_F(RewardVideoTest, RewardAfterTheSlotWasClearedChangesNothing) {
  // Running with both values reveals a callback that writes LockManage either way; a single round
  // would miss a write of the value already there.
  for (const bool lockManage : {false, true}) {
    LockManage = lockManage;
    Bannerly::setBannerlyRewardListener(screen.get());
    Bannerly::removeBannerlyRewardListener();
    fromSdkThread({kEarned, kFailed});
    runFor(1);
    EXPECT_EQ(LockManage, lockManage);
    EXPECT_FALSE(engine::settings().getBool("IsVideoComplated"));
    EXPECT_TRUE(screen->events.empty());
  }
}

TEST_F(RewardVideoTest, CallbacksFromAnotherThreadArriveAtTheNextFrameInOrder) {
  Bannerly::setBannerlyRewardListener(screen.get());
  fromSdkThread({kFailed, kLoaded, kFailed, kEarned});
  EXPECT_FALSE(LockManage);
  EXPECT_TRUE(screen->events.empty());

  engine::Director::instance().step();

  // Still true although a failure and a reward followed the load, so neither of them withdraws the
  // availability.
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(screen->events, (std::vector<std::string>{"failed", "loaded", "failed", "earned"}));
}

TEST_F(RewardVideoTest, LoadedWithoutAListenerStillMarksVideosAvailable) {
  fromSdkThread({kLoaded});
  engine::Director::instance().step();
  EXPECT_TRUE(LockManage);
}

TEST_F(RewardVideoTest, RegisteringReplacesTheListener) {
  auto other = std::make_shared<RewardScreen>();
  Bannerly::setBannerlyRewardListener(other.get());
  Bannerly::setBannerlyRewardListener(screen.get());
  fromSdkThread({kFailed});
  engine::Director::instance().step();
  EXPECT_TRUE(other->events.empty());
  EXPECT_EQ(screen->events, (std::vector<std::string>{"failed"}));
}

// The slot is a plain pointer and does not keep its listener alive. It has to be empty before the
// queued reward is delivered, or the delivery would reach a destroyed object.
TEST_F(RewardVideoTest, ListenerDestroyedWhileRegisteredLeavesTheSlotEmpty) {
  auto doomed = std::make_shared<RewardScreen>();
  Bannerly::setBannerlyRewardListener(doomed.get());
  fromSdkThread({kEarned});  // arrives after the listener is gone
  doomed.reset();
  EXPECT_EQ(bannerlyRewardListener, nullptr);
  engine::Director::instance().step();
  EXPECT_FALSE(engine::settings().getBool("IsVideoComplated"));

  // A listener that goes while another is registered leaves that one in place.
  Bannerly::setBannerlyRewardListener(screen.get());
  { const auto passerby = std::make_shared<RewardScreen>(); }
  EXPECT_EQ(bannerlyRewardListener, screen.get());
}

}  // namespace
