package org.stylegame.app;

import org.stylegame.host.HostState;

/** The host activity: the static methods the game calls and the natives it calls back. */
public final class AppActivity {
  static {
    System.loadLibrary("game");
  }

  private AppActivity() {}

  public static native void soundOn();

  public static native void soundOff();

  /** The host's audio focus changes: the game is muted or unmuted. */
  public static void setGameSound(boolean on) {
    if (on) {
      soundOn();
    } else {
      soundOff();
    }
  }

  public static void AlertDialougeBox(int kind) {
    HostState.record("AlertDialougeBox", kind);
  }

  public static void ShareGameLink(String text) {
    HostState.record("ShareGameLink", text);
  }

  public static int isOpenFromList() {
    HostState.record("isOpenFromList");
    return HostState.openMode();
  }

  public static void Review_Popup() {
    HostState.record("Review_Popup");
  }

  public static void shareLink() {
    HostState.record("shareLink");
  }

  public static void AppOpenMethod() {
    HostState.record("AppOpenMethod");
  }

  public static void firebaseEvent(String name) {
    HostState.record("firebaseEvent", name);
  }

  public static void showVideoSponsorAdsMethod() {
    HostState.record("showVideoSponsorAdsMethod");
  }
}
