import java.lang.management.ManagementFactory;
import java.lang.management.MemoryPoolMXBean;
import java.lang.management.MemoryType;
import java.util.HashMap;
import java.util.Map;

/**
 * One processor call as the native side makes it: the body's problems go to
 * the call's error writer, nothing thrown leaves it (the native caller ends
 * the process on any Java exception), and every native stream the thread
 * opened is closed when it ends.
 *
 * A call on a background worker (a thread with an entry in the native run
 * registry) is watched: a stylesheet or schema that computes without reading
 * never looks at the registry, so a watchdog thread ends the call (with
 * Thread.stop, again every few milliseconds until it has ended) once the
 * registry says the run was stopped (an edit, its time limit), and stops the
 * run at its memory bound when the heap after a collection holds more than
 * the bound. An OutOfMemoryError of a watched call stops its run at that
 * bound too. The native caller then raises the stop.
 */
final class TavrixCall {
  interface Body<T> {
    T run() throws Exception;
  }

  private TavrixCall() {}

  private static native long TavrixCall_threadID();
  private static native boolean TavrixCall_watched(long threadID);
  private static native boolean TavrixCall_stopped(long threadID);
  private static native void TavrixCall_stopAtMemoryBound(long threadID, long bound);

  // The watched calls' threads and their native IDs; guarded by LOCK, under
  // which every stop is sent, so no stop reaches a thread after its removal.
  private static final Object LOCK = new Object();
  private static final Map<Thread, Long> WATCHED = new HashMap<>();
  private static Thread watchdog;
  private static final ThreadLocal<int[]> DEPTH = ThreadLocal.withInitial(() -> new int[1]);
  private static final long PERIOD_MS = 20;

  /** The heap a background run may hold after a collection: 3/4 of the heap's limit, at most half the memory. */
  static long memoryBound() {
    long bound = Runtime.getRuntime().maxMemory() / 4 * 3;
    try {
      java.lang.management.OperatingSystemMXBean os = ManagementFactory.getOperatingSystemMXBean();
      if (os instanceof com.sun.management.OperatingSystemMXBean) {
        long physical = ((com.sun.management.OperatingSystemMXBean) os).getTotalMemorySize();
        if (physical > 0) bound = Math.min(bound, physical / 2);
      }
    } catch (Throwable ignored) {
      // no figure of the machine's memory: the heap's bound alone
    }
    return bound;
  }

  private static long heapAfterCollection() {
    long used = 0;
    for (MemoryPoolMXBean p : ManagementFactory.getMemoryPoolMXBeans()) {
      if (p.getType() != MemoryType.HEAP || !p.isCollectionUsageThresholdSupported()) continue;
      java.lang.management.MemoryUsage u = p.getCollectionUsage();
      if (u != null) used += u.getUsed();
    }
    return used;
  }

  private static void watch() {
    final long bound = memoryBound();
    for (;;) {
      synchronized (LOCK) {
        while (WATCHED.isEmpty()) {
          try {
            LOCK.wait();
          } catch (InterruptedException e) {
            return;
          }
        }
        final boolean overBound = heapAfterCollection() > bound;
        for (Map.Entry<Thread, Long> e : WATCHED.entrySet()) {
          if (overBound) TavrixCall_stopAtMemoryBound(e.getValue(), bound);
          if (TavrixCall_stopped(e.getValue())) stop(e.getKey());
        }
      }
      try {
        Thread.sleep(PERIOD_MS);
      } catch (InterruptedException e) {
        return;
      }
    }
  }

  @SuppressWarnings({"deprecation", "removal"})
  private static void stop(Thread t) {
    t.stop();
  }

  private static void enter(long threadID) {
    synchronized (LOCK) {
      WATCHED.put(Thread.currentThread(), threadID);
      if (watchdog == null) {
        watchdog = new Thread(TavrixCall::watch, "Tavrix call watchdog");
        watchdog.setDaemon(true);
        watchdog.start();
      }
      LOCK.notifyAll();
    }
  }

  /** Leaves the watch; a stop sent before the removal may arrive here and is dropped. */
  private static void leave() {
    for (;;) {
      try {
        synchronized (LOCK) {
          WATCHED.remove(Thread.currentThread());
        }
        // Thread.stop also marks the thread interrupted, which would fail the
        // thread's next call at its first wait or channel read.
        Thread.interrupted();
        return;
      } catch (ThreadDeath d) {
        // the watchdog's stop of this call, sent before the removal
      }
    }
  }

  /**
   * The body's result, or null when it failed. A failure the processor has
   * already reported as an error is not reported again.
   */
  static <T> T call(TavrixErrorWriter errors, String url, Body<T> body) {
    int[] depth = DEPTH.get();
    long threadID = 0;
    boolean watched = false;
    if (depth[0] == 0) {
      threadID = TavrixCall_threadID();
      watched = TavrixCall_watched(threadID);
    }
    int before = errors.errorCount();
    ++depth[0];
    try {
      if (watched) enter(threadID);
      return body.run();
    } catch (TavrixStopped | ThreadDeath s) {
      // A stopped run: the native caller ends it; nothing to report.
      return null;
    } catch (OutOfMemoryError m) {
      if (watched) {
        TavrixCall_stopAtMemoryBound(threadID, Runtime.getRuntime().maxMemory());
        return null;
      }
      if (errors.errorCount() == before) errors.addFailure(url, m);
      return null;
    } catch (Throwable t) {
      if (errors.errorCount() == before) errors.addFailure(url, t);
      return null;
    } finally {
      if (watched) leave();
      --depth[0];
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
