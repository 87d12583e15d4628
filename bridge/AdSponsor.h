#pragma once

#include <string>

// Host activity calls for rating, sharing, the app-open call, analytics events and sponsor
// videos. A method the host lacks makes the call do nothing.
class AdSponsor {
 public:
  static void RateGame();
  static void shareGame();
  static void AppOpenMethod();
  static void setFirebaseEvent(const std::string& name);
  static void showVideoSponsorAds();
};
