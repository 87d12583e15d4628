/*
 * Checks that each bridge operation reaches the host method meant for it. Every row of one table
 * pairs an operation with its class, method, signature and the log line it should leave. The table
 * runs through two tests: in one the host offers exactly that method, in the other only near
 * misses. A separate test replaces the analytics object to see what a screen name turns into.
 */
#include <functional>
#include <string>
#include <vector>

#include "bridge/AdSponsor.h"
#include "bridge/Analytics.h"
#include "bridge/Bannerly.h"
#include "bridge/NativeBridge.h"
#include "game_fixture.h"
#include "platform/ProductSettings.h"

namespace {

using ::PrintTo;

struct BridgeCall {
  const char* name;
  // Takes no arguments and returns nothing, so operations that need arguments or give an answer
  // are wrapped in lambdas.
  std::function<void()> operation;
  std::string classPath;
  std::string method;
  std::string signature;
  // Written as hostCallsMade formats a call, "name(args)", so it also fixes the argument values.
  std::string expectedCall;
};

const std::string kActivity = product::kHostActivityClassPath;
const std::string kAds = product::kAdBridgeClassPath;
const std::string kText = "(Ljava/lang/String;)V";

// Built at the first call and shared afterwards. The expected icon box follows from a centre of
// 320,568 and a side of 100 at scale 1: left is 320 - 50 = 270, and top, counted from above in a
// height of 1136, is 1136 - 568 - 50 = 518.
const std::vector<BridgeCall>& bridgeCalls() {
  static const std::vector<BridgeCall> calls = {
      {"ExitGame", NativeBridge::ExitGame, kActivity, "AlertDialougeBox", "(I)V",
       "AlertDialougeBox(0)"},
      {"openShareGameLink", [] { NativeBridge::openShareGameLink(product::kStorePageUrl); },
       kActivity, "ShareGameLink", kText,
       "ShareGameLink(" + std::string(product::kStorePageUrl) + ")"},
      {"RateGame", AdSponsor::RateGame, kActivity, "Review_Popup", "()V", "Review_Popup()"},
      {"shareGame", AdSponsor::shareGame, kActivity, "shareLink", "()V", "shareLink()"},
      {"AppOpenMethod", AdSponsor::AppOpenMethod, kActivity, "AppOpenMethod", "()V",
       "AppOpenMethod()"},
      {"setFirebaseEvent", [] { AdSponsor::setFirebaseEvent("WhatsappClick"); }, kActivity,
       "firebaseEvent", kText, "firebaseEvent(WhatsappClick)"},
      {"showVideoSponsorAds", AdSponsor::showVideoSponsorAds, kActivity,
       "showVideoSponsorAdsMethod", "()V", "showVideoSponsorAdsMethod()"},
      {"ShowOverlayAD", Bannerly::ShowOverlayAD, kAds, "ShowAlertAD", "()V", "ShowAlertAD()"},
      {"showInterstitialAds", Bannerly::showInterstitialAds, kAds, "interstitialAd", "()V",
       "interstitialAd()"},
      {"showRewardAds", Bannerly::showRewardAds, kAds, "RewardVideoAD", "()V", "RewardVideoAD()"},
      {"showMoreApps", Bannerly::showMoreApps, kAds, "moreApps", "()V", "moreApps()"},
      {"showBannerAdsTop", Bannerly::showBannerAdsTop, kAds, "bannerAdTop", "()V", "bannerAdTop()"},
      {"hideBannerAds", Bannerly::hideBannerAds, kAds, "hideBanner", "()V", "hideBanner()"},
      {"showRectangleBanner", [] { Bannerly::showRectangleBanner(1); }, kAds, "showRectangleBanner",
       "(I)V", "showRectangleBanner(1)"},
      {"hideRectangleBanner", Bannerly::hideRectangleBanner, kAds, "rectangleBannerHide", "()V",
       "rectangleBannerHide()"},
      {"showIconAd", [] { Bannerly::showIconAd(320, 568, 100, 100); }, kAds, "showIconAd",
       "(IIII)V", "showIconAd(270,518,100,100)"},
      {"isIconADLoaded", [] { Bannerly::isIconADLoaded(); }, kAds, "isIconLoaded",
       "()Ljava/lang/String;", "isIconLoaded()"},
      {"isInterstitalADLoaded", [] { Bannerly::isInterstitalADLoaded(); }, kAds,
       "isLoadinterstitialAd", "()Ljava/lang/String;", "isLoadinterstitialAd()"},
      {"getBannerHeight", [] { Bannerly::getBannerHeight(); }, kAds, "bannerHeight",
       "()Ljava/lang/String;", "bannerHeight()"},
  };
  return calls;
}

class BridgeCallTest : public GameTest, public ::testing::WithParamInterface<BridgeCall> {};

TEST_P(BridgeCallTest, CallsItsMethodByClassNameAndSignature) {
  const auto& c = GetParam();
  // Looks at the return type at the end: "()Ljava/lang/String;" matches, while a text argument as
  // in "(Ljava/lang/String;)V" does not. Such methods answer "YES", which is no height for
  // bannerHeight, but only the call is checked here.
  const bool answersText = c.signature.ends_with("Ljava/lang/String;");
  offerHostMethod(c.classPath, c.method, c.signature,
                  answersText ? engine::HostResult(std::string("YES")) : engine::HostResult());
  c.operation();
  // Comparing the whole log also rules out a second call.
  EXPECT_EQ(hostCallsMade(), (std::vector<std::string>{c.expectedCall}));
  // The formatted line leaves out the class, so that is compared separately.
  for (const auto& call : engine::hostCalls().log()) {
    EXPECT_EQ(call.method.classPath, c.classPath);
  }
}

TEST_P(BridgeCallTest, DoesNothingWhenTheHostLacksTheMethod) {
  // The same name under the other class, or with another signature, is not the method.
  const auto& c = GetParam();
  offerHostMethod(c.classPath == kAds ? kActivity : kAds, c.method, c.signature);
  // The replacement signature has to differ from the real one, so "()V" is swapped for "(I)V" and
  // anything else for "()V".
  offerHostMethod(c.classPath, c.method, c.signature == "()V" ? "(I)V" : "()V");
  c.operation();
  EXPECT_TRUE(hostCallsMade().empty());
}

INSTANTIATE_TEST_SUITE_P(Operations, BridgeCallTest, ::testing::ValuesIn(bridgeCalls()), kCaseName);

// Setting a screen passes the one name twice, as name and as class; the slash in the recorded text
// keeps the two apart.
TEST_F(GameTest, ScreenNameGoesToAnalyticsAsNameAndClass) {
  struct Recording : platform::Analytics {
    explicit Recording(std::vector<std::string>& seen) : seen_(seen) {}
    void createApp(std::string_view) override {}
    void initialise() override {}
    void setCurrentScreen(std::string_view name, std::string_view screenClass) override {
      seen_.push_back(std::string(name) + "/" + std::string(screenClass));
    }
    // A reference to the test's own vector, because the recording object is handed over to the
    // platform and the test reads the result from outside it.
    std::vector<std::string>& seen_;
  };
  std::vector<std::string> seen;
  platform::setAnalytics(std::make_unique<Recording>(seen));
  setAnalyticsScreen("Mainscreen");
  EXPECT_EQ(seen, (std::vector<std::string>{"Mainscreen/Mainscreen"}));
}

}  // namespace
