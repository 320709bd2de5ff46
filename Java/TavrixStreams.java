import java.io.Closeable;
import java.util.ArrayList;
import java.util.List;

/**
 * The native streams opened on one thread and not yet closed. Every
 * TavrixInputStream and TavrixOutputStream registers here when it is made;
 * each processor call closes what its thread still holds when it ends, also
 * when the processor failed or never read to the end, so that every native
 * stream is released exactly once.
 */
final class TavrixStreams {
  private static final ThreadLocal<List<Closeable>> OPEN = ThreadLocal.withInitial(ArrayList::new);

  private TavrixStreams() {}

  static void opened(Closeable stream) { OPEN.get().add(stream); }

  static void closed(Closeable stream) { OPEN.get().remove(stream); }

  /** Closes every stream the calling thread still holds open. */
  static void closeAll() {
    List<Closeable> open = OPEN.get();
    while (!open.isEmpty()) {
      Closeable c = open.remove(open.size() - 1);
      try {
        c.close();
      } catch (Throwable ignored) {
        // Closing a native stream only releases it; nothing to report.
      }
    }
  }
}
