/*
 * Turns each static call into one fire-and-forget call on the host class AppActivityPath1, through
 * a single helper whose argument list is empty unless given; only setFirebaseEvent fills it, with
 * the event name.
 */
#include "bridge/AdSponsor.h"

#include "app/GameState.h"
#include "platform/host.h"

namespace {

void callHostActivity(const HostMethod& method, const std::vector<engine::HostArg>& args = {}) {
  platform::callHostMethod(AppActivityPath1, method, args);
}

}  // namespace

void AdSponsor::RateGame() {
  callHostActivity(hostmethods::Review_Popup);
}

void AdSponsor::shareGame() {
  callHostActivity(hostmethods::shareLink);
}

void AdSponsor::AppOpenMethod() {
  callHostActivity(hostmethods::AppOpenMethod);
}

void AdSponsor::setFirebaseEvent(const std::string& name) {
  callHostActivity(hostmethods::firebaseEvent, {name});
}

void AdSponsor::showVideoSponsorAds() {
  callHostActivity(hostmethods::showVideoSponsorAdsMethod);
}
