import java.io.IOException;
import java.io.InputStream;
import java.net.MalformedURLException;

/** Stands for a reference that is no valid URL: every read fails with the message. */
public final class TavrixMalformedURLInputStream extends InputStream {
  private final String url;
  private final String message;

  public TavrixMalformedURLInputStream(String url, String message) {
    this.url = url;
    this.message = message;
  }

  public String getURL() { return url; }

  public String getMessage() { return message; }

  @Override public int read() throws IOException { throw new MalformedURLException(message); }

  @Override public int read(byte[] b, int off, int len) throws IOException { throw new MalformedURLException(message); }
}
