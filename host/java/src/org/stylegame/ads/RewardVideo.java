package org.stylegame.ads;

/** The ad SDK's reward-video class: it reports reward events to the game's natives. */
public final class RewardVideo {
  /** Events by the order the embedding program numbers them in. */
  public static final int LOADED = 0;
  public static final int FAILED_TO_LOAD = 1;
  public static final int EARNED = 2;

  private RewardVideo() {}

  public static native void BannerlyOnRewardADLoaded();

  public static native void BannerlyOnRewardAdFailedToLoad();

  public static native void BannerlyOnUserEarnedReward();

  /** Reports the event from a thread of the SDK's own and returns once that thread is done. */
  public static void deliver(int event) throws InterruptedException {
    Thread sdk =
        new Thread(
            () -> {
              switch (event) {
                case LOADED -> BannerlyOnRewardADLoaded();
                case FAILED_TO_LOAD -> BannerlyOnRewardAdFailedToLoad();
                case EARNED -> BannerlyOnUserEarnedReward();
                default -> throw new IllegalArgumentException("no reward event " + event);
              }
            },
            "reward-video");
    sdk.start();
    sdk.join();
  }
}
