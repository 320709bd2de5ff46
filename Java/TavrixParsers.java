import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import org.xml.sax.SAXException;
import org.xml.sax.XMLReader;

/**
 * The XML parser every processor reads with: Xerces with namespaces, a
 * bounded entity expansion (its security manager) and every external DTD,
 * entity and schema fetched through the call's resolver, never by itself.
 */
final class TavrixParsers {
  private TavrixParsers() {}

  static XMLReader newReader(TavrixResolver resolver, TavrixErrorWriter errors) throws SAXException {
    org.apache.xerces.parsers.SAXParser p = new org.apache.xerces.parsers.SAXParser();
    p.setFeature("http://xml.org/sax/features/namespaces", true);
    p.setProperty("http://apache.org/xml/properties/security-manager", new org.apache.xerces.util.SecurityManager());
    p.setEntityResolver(resolver != null ? resolver : TavrixResolver.REFUSING);
    if (errors != null) {
      p.setErrorHandler(errors);
      TavrixMessageKeys.install(p, errors);
    }
    return p;
  }

  /** The same for a source made inside a native callback, where nothing may be thrown. */
  static XMLReader newReaderOrNull(TavrixResolver resolver, TavrixErrorWriter errors) {
    try {
      return newReader(resolver, errors);
    } catch (Throwable e) {
      return null;
    }
  }

  /** The Java character set of an encoding's name; UTF-8 for a name Java does not know. */
  static Charset charset(String name) {
    try {
      if (name != null && !name.isEmpty()) return Charset.forName(name);
    } catch (RuntimeException e) {
      // An unknown name: read as UTF-8.
    }
    return StandardCharsets.UTF_8;
  }

  /** The name when Java knows it, else null (the parser detects the encoding itself). */
  static String knownEncoding(String name) {
    try {
      return name != null && !name.isEmpty() && Charset.isSupported(name) ? name : null;
    } catch (RuntimeException e) {
      return null;
    }
  }
}
