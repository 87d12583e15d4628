package org.stylegame.probe;

/** Static methods that answer, fail and call back, for testing and timing host calls. */
public final class Probe {
  private static String remembered = "";

  private Probe() {}

  public static int answer() {
    return 42;
  }

  public static String greeting() {
    return "hello \uD83D\uDE00";
  }

  public static int twice(int value) {
    return 2 * value;
  }

  public static int sum(int a, int b, int c, int d) {
    return a + b + c + d;
  }

  public static String echo(String text) {
    return text;
  }

  /** The text's length in UTF-16 code units, as the host sees it. */
  public static int units(String text) {
    return text.length();
  }

  public static String grinningFace() {
    return "\uD83D\uDE00";
  }

  public static String nothing() {
    return null;
  }

  public static synchronized void remember(String text) {
    remembered = text;
  }

  public static synchronized String remembered() {
    return remembered;
  }

  public static boolean yes() {
    return true;
  }

  public static void fail() {
    throw new IllegalStateException("the probe fails");
  }

  public static int failInt() {
    throw new IllegalStateException("the probe fails");
  }

  public static String failText() {
    throw new IllegalStateException("the probe fails");
  }

  /** Loads the game's library into a JVM that has none of the classes its natives belong to. */
  public static void loadGame() {
    System.loadLibrary("game");
  }

  public static native void tick();

  /** Calls the native from a thread of its own, as an SDK does, and waits for it. */
  public static void tickFromThread() throws InterruptedException {
    Thread thread = new Thread(Probe::tick, "probe");
    thread.start();
    thread.join();
  }
}
