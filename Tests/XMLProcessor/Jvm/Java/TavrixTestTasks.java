/** Java-side helpers of the host's tests: tasks that fail in chosen ways, and texts. */
public final class TavrixTestTasks implements Runnable {
  private final String kind;

  public TavrixTestTasks(String kind) { this.kind = kind; }

  @Override public void run() {
    switch (kind) {
      case "runtime": throw new IllegalStateException("broken input");
      case "memory": {
        long[] tooLarge = new long[Integer.MAX_VALUE - 8];
        tooLarge[0] = 1;
        return;
      }
      case "stack": throw new StackOverflowError();
      default: return;
    }
  }

  public static String echo(String s) { return s; }
  public static String withLF() { return "a\nb"; }
  public static String withCRLF() { return "a\r\nb"; }
  public static String withNul() { return "ab\u0000cd"; }
  public static String nothing() { return null; }
  public static String empty() { return ""; }
  public static native int nativeThrows();

  /** Calls the registered native method that throws, and says what arrived. */
  public static String callNative() {
    try {
      return "returned " + nativeThrows();
    } catch (IllegalStateException e) {
      return "caught " + e.getMessage();
    }
  }

  public static int fail() { throw new IllegalArgumentException("fail on purpose"); }
}
