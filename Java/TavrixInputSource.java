import java.io.InputStream;
import java.io.Reader;
import org.xml.sax.InputSource;

/** A SAX input over a native stream or text, or one that names only its system ID (read through the redirector). */
public final class TavrixInputSource extends InputSource {
  public TavrixInputSource(InputStream stream, String encoding, String systemId) {
    super(stream);
    setEncoding(encoding);
    setSystemId(systemId);
  }

  public TavrixInputSource(Reader text, String systemId) {
    super(text);
    setSystemId(systemId);
  }

  public TavrixInputSource(String systemId) { super(systemId); }
}
