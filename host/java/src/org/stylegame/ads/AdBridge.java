package org.stylegame.ads;

import org.stylegame.host.HostState;

/** The ad SDK's host-side bridge: banners, interstitials, icon ads and reward videos. */
public final class AdBridge {
  private AdBridge() {}

  public static String isIconLoaded() {
    HostState.record("isIconLoaded");
    return HostState.icon();
  }

  public static String isLoadinterstitialAd() {
    HostState.record("isLoadinterstitialAd");
    return HostState.interstitial();
  }

  public static void ShowAlertAD() {
    HostState.record("ShowAlertAD");
  }

  public static void interstitialAd() {
    HostState.record("interstitialAd");
  }

  public static void RewardVideoAD() {
    HostState.record("RewardVideoAD");
  }

  public static void moreApps() {
    HostState.record("moreApps");
  }

  public static void bannerAdTop() {
    HostState.record("bannerAdTop");
  }

  public static void hideBanner() {
    HostState.record("hideBanner");
  }

  public static String bannerHeight() {
    HostState.record("bannerHeight");
    return HostState.bannerHeight();
  }

  public static void showRectangleBanner(int position) {
    HostState.record("showRectangleBanner", position);
  }

  public static void rectangleBannerHide() {
    HostState.record("rectangleBannerHide");
  }

  public static void showIconAd(int left, int top, int width, int height) {
    HostState.record("showIconAd", left, top, width, height);
  }
}
