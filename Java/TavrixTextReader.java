import java.io.IOException;
import java.io.Reader;
import java.util.Objects;

/**
 * The text of a native editor stream as UTF-16 units, read from Java: each
 * read copies at most what the caller asked for out of the stream's current
 * block of lines, so the text is neither encoded natively nor decoded here.
 * The stream is released once, by the first close; reads after it fail. A
 * read for a worker whose run was stopped raises TavrixStopped.
 *
 * A parser reads the text through skippingMark: a byte stream of it told
 * its encoding (UTF-8) drops a leading byte-order mark, so this reader
 * drops a leading U+FEFF there too, and both give the parser the same
 * characters.
 */
public final class TavrixTextReader extends Reader {
  private final long handle;
  private final String url;
  private boolean closed;
  private boolean atStart = true;
  private boolean skipMark;

  public TavrixTextReader(long handle, String url) {
    this.handle = handle;
    this.url = url;
    TavrixStreams.opened(this);
  }

  private static native void TavrixTextReader_close(long handle);
  private static native int TavrixTextReader_read(long handle, char[] b, int off, int len);

  public String getURL() { return url; }

  /** This reader, from now on dropping a U+FEFF that starts the text. */
  Reader skippingMark() {
    skipMark = true;
    return this;
  }

  private IOException failed() { return new IOException("The document cannot be read (" + url + ")."); }

  @Override public synchronized int read(char[] b, int off, int len) throws IOException {
    Objects.checkFromIndexSize(off, len, b.length);
    if (len == 0) return 0;
    if (closed) throw failed();
    for (;;) {
      int r = TavrixTextReader_read(handle, b, off, len);
      if (r == -3) throw new TavrixStopped();
      if (r == -2) throw failed();
      if (r <= 0 || !atStart) return r;
      atStart = false;
      if (!skipMark || b[off] != '\uFEFF') return r;
      if (r > 1) {
        System.arraycopy(b, off + 1, b, off, r - 1);
        return r - 1;
      }
    }
  }

  @Override public synchronized void close() {
    if (closed) return;
    closed = true;
    TavrixStreams.closed(this);
    TavrixTextReader_close(handle);
  }
}
