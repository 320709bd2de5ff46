/**
 * One processor call as the native side makes it: the body's problems go to
 * the call's error writer, nothing thrown leaves it (the native caller ends
 * the process on any Java exception), and every native stream the thread
 * opened is closed when it ends.
 */
final class TavrixCall {
  interface Body<T> {
    T run() throws Exception;
  }

  private TavrixCall() {}

  /**
   * The body's result, or null when it failed. A failure the processor has
   * already reported as an error is not reported again.
   */
  static <T> T call(TavrixErrorWriter errors, String url, Body<T> body) {
    int before = errors.errorCount();
    try {
      return body.run();
    } catch (TavrixStopped s) {
      // A stopped run: the native caller ends it; nothing to report.
      return null;
    } catch (Throwable t) {
      if (errors.errorCount() == before) errors.addFailure(url, t);
      return null;
    } finally {
      TavrixStreams.closeAll();
    }
  }

  interface VoidBody {
    void run() throws Exception;
  }

  /** Whether the body ran to its end. */
  static boolean run(TavrixErrorWriter errors, String url, VoidBody body) {
    return call(errors, url, () -> {
      body.run();
      return Boolean.TRUE;
    }) != null;
  }
}
