import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;

/** Stands for a document that cannot be found: every read fails with the message. */
public final class TavrixFileNotFoundInputStream extends InputStream {
  private final String url;
  private final String message;

  public TavrixFileNotFoundInputStream(String url, String message) {
    this.url = url;
    this.message = message;
  }

  public String getURL() { return url; }

  public String getMessage() { return message; }

  @Override public int read() throws IOException { throw new FileNotFoundException(message); }

  @Override public int read(byte[] b, int off, int len) throws IOException { throw new FileNotFoundException(message); }
}
