import java.io.IOException;
import java.io.OutputStream;
import java.util.Objects;

/**
 * A native output stream written from Java. A write the native stream
 * refuses (a full disk, a lost connection) fails here, so the processor
 * reports it instead of succeeding. The stream is released once, by the
 * first close.
 */
public final class TavrixOutputStream extends OutputStream {
  private final long handle;
  private boolean closed;
  private boolean failed;

  public TavrixOutputStream(long handle) {
    this.handle = handle;
    TavrixStreams.opened(this);
  }

  private static native void TavrixOutputStream_close(long handle);
  private static native boolean TavrixOutputStream_write_0(long handle, int b);
  private static native boolean TavrixOutputStream_write_1(long handle, byte[] b, int off, int len);

  private IOException failure() {
    failed = true;
    return new IOException("The output cannot be written.");
  }

  /** Whether a write failed. */
  public synchronized boolean hasFailed() { return failed; }

  @Override public synchronized void write(int b) throws IOException {
    if (closed || !TavrixOutputStream_write_0(handle, b)) throw failure();
  }

  @Override public synchronized void write(byte[] b, int off, int len) throws IOException {
    Objects.checkFromIndexSize(off, len, b.length);
    if (len == 0) return;
    if (closed || !TavrixOutputStream_write_1(handle, b, off, len)) throw failure();
  }

  @Override public synchronized void close() {
    if (closed) return;
    closed = true;
    TavrixStreams.closed(this);
    TavrixOutputStream_close(handle);
  }
}
