/*
 * Forwards each request to a void method of the host class named by AppActivityPath1; the
 * analytics event alone carries an argument, so it bypasses callHostActivity, whose signature is
 * fixed at "()V".
 */
#include "bridge/AdSponsor.h"

#include "app/GameState.h"
#include "platform/host.h"

namespace {

void callHostActivity(const char* name) {
  platform::callHostMethod(AppActivityPath1, name, "()V");
}

}  // namespace

void AdSponsor::RateGame() {
  callHostActivity("Review_Popup");
}

void AdSponsor::shareGame() {
  callHostActivity("shareLink");
}

void AdSponsor::AppOpenMethod() {
  callHostActivity("AppOpenMethod");
}

void AdSponsor::setFirebaseEvent(const std::string& name) {
  platform::callHostMethod(AppActivityPath1, "firebaseEvent", "(Ljava/lang/String;)V", {name});
}

void AdSponsor::showVideoSponsorAds() {
  callHostActivity("showVideoSponsorAdsMethod");
}
