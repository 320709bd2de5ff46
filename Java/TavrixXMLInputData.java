import java.io.BufferedInputStream;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.IOException;
import java.io.Reader;
import org.xml.sax.InputSource;

/**
 * The document of a processor call and its URL: its bytes (mark skipped)
 * with their encoding's name, or the text itself when the native side holds
 * it as UTF-16 units (an open editor's text), which no one encodes or
 * decodes on the way.
 */
public final class TavrixXMLInputData {
  private final String encoding;
  private final InputStream stream;
  private final TavrixTextReader text;
  private final String url;

  public TavrixXMLInputData(String encoding, InputStream stream, String url) {
    this.encoding = encoding;
    this.stream = stream;
    this.text = null;
    this.url = url;
  }

  public TavrixXMLInputData(TavrixTextReader text, String url) {
    this.encoding = null;
    this.stream = null;
    this.text = text;
    this.url = url;
  }

  public String getEncoding() { return encoding; }
  public InputStream getStream() { return stream; }
  public String getURL() { return url; }

  /**
   * The document for a parser. Bytes are buffered here: a parser that is
   * told the encoding may read its input byte by byte, and each native read
   * is a call across the bridge. A text goes as a character stream, whose
   * encoding declaration the parser ignores as it ignores it for bytes whose
   * encoding it is told; the parser reads it in blocks of its own.
   */
  public InputSource toInputSource() {
    if (text != null) return new TavrixInputSource(text.skippingMark(), url);
    return new TavrixInputSource(new BufferedInputStream(stream, BUFFER), encoding, url);
  }

  private static final int BUFFER = 8192;

  /** The whole text, decoded by the encoding's name. */
  public String readText() throws IOException {
    StringBuilder all = new StringBuilder();
    try (Reader r = text != null ? text : new InputStreamReader(stream, TavrixParsers.charset(encoding))) {
      char[] buffer = new char[16384];
      for (int n; (n = r.read(buffer)) > 0;) all.append(buffer, 0, n);
    }
    return all.toString();
  }
}
