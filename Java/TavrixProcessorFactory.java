/**
 * Makes the processor objects of the native processors. Only the editions
 * whose libraries the system ships are made: Xerces, Jing, Saxon-HE and
 * Trang; the others answer null.
 */
public final class TavrixProcessorFactory {
  public TavrixProcessorFactory() {}

  public Object newJingXMLProcessor() { return new TavrixJingXMLProcessor(); }
  public Object newXercesXMLProcessor() { return new TavrixXercesXMLProcessor(); }
  public Object newSaxonHEXOMProcessor() { return new TavrixSaxonHEXOMProcessor(); }
  public Object newSaxonHEXPathProcessor() { return new TavrixSaxonHEXPathProcessor(); }
  public Object newSaxonHEXSLTProcessor() { return new TavrixSaxonHEXSLTProcessor(); }
  public Object newTrangProcessor() { return new TavrixTrangProcessor(); }
}
