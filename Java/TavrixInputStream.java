import java.io.IOException;
import java.io.InputStream;
import java.util.Objects;

/**
 * A native input stream read from Java. The native side reads into a buffer
 * of its own and copies the bytes into the array, so no Java array is pinned
 * while a read waits for a server or an editor. The stream is released once,
 * by the first close; reads after it fail. A read for a worker whose run was
 * stopped raises TavrixStopped.
 */
public final class TavrixInputStream extends InputStream {
  private final long handle;
  private final String url;
  private boolean closed;

  public TavrixInputStream(long handle, String url) {
    this.handle = handle;
    this.url = url;
    TavrixStreams.opened(this);
  }

  private static native void TavrixInputStream_close(long handle);
  private static native int TavrixInputStream_read_1_byte(long handle);
  private static native int TavrixInputStream_read_N_bytes(long handle, byte[] b, int off, int len);

  public String getURL() { return url; }

  private IOException failed() { return new IOException("The document cannot be read (" + url + ")."); }

  @Override public synchronized int read() throws IOException {
    if (closed) throw failed();
    int r = TavrixInputStream_read_1_byte(handle);
    if (r == -3) throw new TavrixStopped();
    if (r == -2) throw failed();
    return r;
  }

  @Override public synchronized int read(byte[] b, int off, int len) throws IOException {
    Objects.checkFromIndexSize(off, len, b.length);
    if (len == 0) return 0;
    if (closed) throw failed();
    int r = TavrixInputStream_read_N_bytes(handle, b, off, len);
    if (r == -3) throw new TavrixStopped();
    if (r == -2) throw failed();
    return r;
  }

  @Override public synchronized void close() {
    if (closed) return;
    closed = true;
    TavrixStreams.closed(this);
    TavrixInputStream_close(handle);
  }
}
