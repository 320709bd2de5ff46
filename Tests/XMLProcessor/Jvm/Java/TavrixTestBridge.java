import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import javax.xml.transform.sax.SAXSource;
import org.w3c.dom.ls.LSInput;
import org.xml.sax.InputSource;

/** Java-side helpers of the bridge's tests: what an input holds, and reads and writes through the natives. */
public final class TavrixTestBridge {
  private TavrixTestBridge() {}

  /** The kind, system ID and content of an input, as one line. */
  public static String describe(Object o) {
    if (o == null) return "null";
    if (o instanceof SAXSource) {
      SAXSource s = (SAXSource) o;
      return "sax " + s.getSystemId() + " | " + describe(s.getInputSource());
    }
    if (o instanceof InputSource) {
      InputSource s = (InputSource) o;
      return "source " + s.getSystemId() + " " + s.getEncoding() + " | " + describe(s.getByteStream());
    }
    if (o instanceof LSInput) {
      LSInput s = (LSInput) o;
      return "ls " + s.getSystemId() + " " + s.getEncoding() + " | " + describe(s.getByteStream());
    }
    if (o instanceof TavrixFileNotFoundInputStream) {
      return "not found: " + ((TavrixFileNotFoundInputStream) o).getMessage();
    }
    if (o instanceof TavrixMalformedURLInputStream) {
      return "malformed: " + ((TavrixMalformedURLInputStream) o).getMessage();
    }
    if (o instanceof InputStream) return "bytes: " + readAll((InputStream) o);
    return o.getClass().getName();
  }

  /** The bytes of a stream as text, read one byte, then in blocks, closed twice; or why reading failed. */
  public static String readAll(InputStream in) {
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    try {
      int first = in.read();
      if (first >= 0) out.write(first);
      byte[] block = new byte[3];
      if (in.read(block, 0, 0) != 0) return "a read of nothing read something";
      for (int n; (n = in.read(block, 1, 2)) > 0;) out.write(block, 1, n);
      if (in.read() != -1) return "no end";
    } catch (IOException e) {
      return "failed: " + e.getMessage();
    } finally {
      try {
        in.close();
        in.close();
      } catch (IOException e) {
        // Closing twice is allowed.
      }
    }
    return new String(out.toByteArray(), StandardCharsets.ISO_8859_1);
  }

  /** The byte values a stream gives one by one, up to and with the first negative one. */
  public static String readBytes(InputStream in) {
    StringBuilder b = new StringBuilder();
    try {
      for (int i = 0; i < 8; ++i) {
        int v = in.read();
        b.append(v).append(' ');
        if (v < 0) break;
      }
    } catch (IOException e) {
      b.append("failed");
    }
    return b.toString().trim();
  }

  /** Writes 0x141 alone, then elements 2 to 4 of 0..5, then closes twice; or why writing failed. */
  public static String write(OutputStream out) {
    try {
      out.write(0x141);
      out.write(new byte[] {0, 1, 2, 3, 4, 5}, 2, 3);
      return "written";
    } catch (IOException e) {
      return "failed: " + e.getMessage();
    } finally {
      try {
        out.close();
        out.close();
      } catch (IOException e) {
        // Closing twice is allowed.
      }
    }
  }

  /** The namespace context's answers for the prefixes a, b and c and by namespace. */
  public static String namespaces(TavrixNamespaceContext c) {
    StringBuilder b = new StringBuilder().append(c.getCount());
    for (int i = 0; i < c.getCount(); ++i) b.append(' ').append(c.getPrefix(i)).append('=').append(c.getNamespaceURI(i));
    b.append(" | a=").append(c.getNamespaceURI("a")).append(" c=[").append(c.getNamespaceURI("c")).append(']');
    b.append(" urn:b<-").append(c.getPrefix("urn:b")).append(" urn:x<-").append(c.getPrefix("urn:x"));
    b.append(" xml=").append(c.getNamespaceURI("xml"));
    return b.toString();
  }

  public static String schemas(TavrixXMLSchemas s) {
    StringBuilder b = new StringBuilder().append(s.getCount());
    for (int i = 0; i < s.getCount(); ++i) b.append(' ').append(s.getNamespace(i)).append('>').append(s.getURL(i));
    return b.toString();
  }

  public static String parameters(TavrixXSLTParameters p) {
    StringBuilder b = new StringBuilder().append(p.getCount());
    for (int i = 0; i < p.getCount(); ++i) {
      b.append(' ').append(p.getClarkName(i)).append('=').append(p.getValue(i));
    }
    return b.toString();
  }
}
