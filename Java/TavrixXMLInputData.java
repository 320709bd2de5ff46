import java.io.BufferedInputStream;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.IOException;
import java.io.Reader;
import org.xml.sax.InputSource;

/** The document of a processor call: its bytes (mark skipped), their encoding's name and its URL. */
public final class TavrixXMLInputData {
  private final String encoding;
  private final InputStream stream;
  private final String url;

  public TavrixXMLInputData(String encoding, InputStream stream, String url) {
    this.encoding = encoding;
    this.stream = stream;
    this.url = url;
  }

  public String getEncoding() { return encoding; }
  public InputStream getStream() { return stream; }
  public String getURL() { return url; }

  /**
   * The document for a parser. The bytes are buffered here: a parser that
   * is told the encoding may read its input byte by byte, and each native
   * read is a call across the bridge.
   */
  public InputSource toInputSource() {
    return new TavrixInputSource(new BufferedInputStream(stream, BUFFER), encoding, url);
  }

  private static final int BUFFER = 8192;

  /** The whole text, decoded by the encoding's name. */
  public String readText() throws IOException {
    StringBuilder text = new StringBuilder();
    try (Reader r = new InputStreamReader(stream, TavrixParsers.charset(encoding))) {
      char[] buffer = new char[16384];
      for (int n; (n = r.read(buffer)) > 0;) text.append(buffer, 0, n);
    }
    return text.toString();
  }
}
