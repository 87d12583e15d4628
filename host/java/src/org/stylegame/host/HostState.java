package org.stylegame.host;

import java.util.ArrayList;
import java.util.List;

/**
 * What the stand-in host answers and what it was asked: the embedding program sets the answers
 * and reads the calls back, as the C++ simulated host does.
 */
public final class HostState {
  private static final List<String> calls = new ArrayList<>();
  private static int openMode = 0;
  private static String interstitial = "";
  private static String icon = "";
  private static String bannerHeight = "0";

  private HostState() {}

  /** Records a call as METHOD(ARGS): ints and texts joined by commas. */
  public static synchronized void record(String method, Object... args) {
    StringBuilder call = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; ++i) {
      call.append(i == 0 ? "" : ",").append(args[i]);
    }
    calls.add(call.append(')').toString());
  }

  public static synchronized String[] calls() {
    return calls.toArray(new String[0]);
  }

  public static synchronized int callCount() {
    return calls.size();
  }

  public static synchronized void setOpenMode(int mode) {
    openMode = mode;
  }

  public static synchronized void setInterstitial(String text) {
    interstitial = text;
  }

  public static synchronized void setIcon(String text) {
    icon = text;
  }

  public static synchronized void setBannerHeight(String text) {
    bannerHeight = text;
  }

  public static synchronized int openMode() {
    return openMode;
  }

  public static synchronized String interstitial() {
    return interstitial;
  }

  public static synchronized String icon() {
    return icon;
  }

  public static synchronized String bannerHeight() {
    return bannerHeight;
  }
}
