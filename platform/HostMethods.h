#pragma once

#include <string_view>

#include "platform/ProductSettings.h"

// Every static method the game calls on the host side, each spelt once here: the bridge calls
// them, the simulated host answers them, the Java host's test finds each of them in the Java
// classes, and the window's overlays and the screenshots show what they open.
enum class HostSide { kActivity, kAdBridge };

struct HostMethod {
  HostSide side;
  std::string_view name;
  std::string_view signature;

  // The class the method is declared on: the host activity or the ad SDK's bridge.
  constexpr std::string_view classPath() const {
    return side == HostSide::kActivity ? product::kHostActivityClassPath
                                       : product::kAdBridgeClassPath;
  }
};

// Each method's constant is named as the method.
namespace hostmethods {

inline constexpr HostMethod AlertDialougeBox{HostSide::kActivity, "AlertDialougeBox", "(I)V"};
inline constexpr HostMethod ShareGameLink{HostSide::kActivity, "ShareGameLink",
                                          "(Ljava/lang/String;)V"};
inline constexpr HostMethod isOpenFromList{HostSide::kActivity, "isOpenFromList", "()I"};
inline constexpr HostMethod Review_Popup{HostSide::kActivity, "Review_Popup", "()V"};
inline constexpr HostMethod shareLink{HostSide::kActivity, "shareLink", "()V"};
inline constexpr HostMethod AppOpenMethod{HostSide::kActivity, "AppOpenMethod", "()V"};
inline constexpr HostMethod firebaseEvent{HostSide::kActivity, "firebaseEvent",
                                          "(Ljava/lang/String;)V"};
inline constexpr HostMethod showVideoSponsorAdsMethod{HostSide::kActivity,
                                                      "showVideoSponsorAdsMethod", "()V"};
inline constexpr HostMethod isIconLoaded{HostSide::kAdBridge, "isIconLoaded",
                                         "()Ljava/lang/String;"};
inline constexpr HostMethod isLoadinterstitialAd{HostSide::kAdBridge, "isLoadinterstitialAd",
                                                 "()Ljava/lang/String;"};
inline constexpr HostMethod ShowAlertAD{HostSide::kAdBridge, "ShowAlertAD", "()V"};
inline constexpr HostMethod interstitialAd{HostSide::kAdBridge, "interstitialAd", "()V"};
inline constexpr HostMethod RewardVideoAD{HostSide::kAdBridge, "RewardVideoAD", "()V"};
inline constexpr HostMethod moreApps{HostSide::kAdBridge, "moreApps", "()V"};
inline constexpr HostMethod bannerAdTop{HostSide::kAdBridge, "bannerAdTop", "()V"};
inline constexpr HostMethod hideBanner{HostSide::kAdBridge, "hideBanner", "()V"};
inline constexpr HostMethod bannerHeight{HostSide::kAdBridge, "bannerHeight",
                                         "()Ljava/lang/String;"};
inline constexpr HostMethod showRectangleBanner{HostSide::kAdBridge, "showRectangleBanner", "(I)V"};
inline constexpr HostMethod rectangleBannerHide{HostSide::kAdBridge, "rectangleBannerHide", "()V"};
inline constexpr HostMethod showIconAd{HostSide::kAdBridge, "showIconAd", "(IIII)V"};

}  // namespace hostmethods

// All of them, the host activity's first.
inline constexpr HostMethod kHostMethods[] = {
    hostmethods::AlertDialougeBox,    hostmethods::ShareGameLink,
    hostmethods::isOpenFromList,      hostmethods::Review_Popup,
    hostmethods::shareLink,           hostmethods::AppOpenMethod,
    hostmethods::firebaseEvent,       hostmethods::showVideoSponsorAdsMethod,
    hostmethods::isIconLoaded,        hostmethods::isLoadinterstitialAd,
    hostmethods::ShowAlertAD,         hostmethods::interstitialAd,
    hostmethods::RewardVideoAD,       hostmethods::moreApps,
    hostmethods::bannerAdTop,         hostmethods::hideBanner,
    hostmethods::bannerHeight,        hostmethods::showRectangleBanner,
    hostmethods::rectangleBannerHide, hostmethods::showIconAd,
};
