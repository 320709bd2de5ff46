import javax.xml.transform.sax.SAXSource;

/** A document that cannot be read as a transformation source: reading it fails with the message. */
public final class TavrixFileNotFoundSAXSource extends SAXSource {
  public TavrixFileNotFoundSAXSource(String message) {
    super(new TavrixInputSource(new TavrixFileNotFoundInputStream("", message), "UTF-8", null));
  }
}
