import javax.xml.transform.sax.SAXSource;

/** A document as a transformation source, parsed with the call's resolver and error writer. */
public final class TavrixSAXSource extends SAXSource {
  public TavrixSAXSource(TavrixXMLInputData data, TavrixResolver resolver, TavrixErrorWriter errors) {
    super(TavrixParsers.newReaderOrNull(resolver, errors), data.toInputSource());
    setSystemId(data.getURL());
  }
}
