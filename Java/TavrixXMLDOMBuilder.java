import java.io.StringReader;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import javax.xml.parsers.SAXParser;
import javax.xml.parsers.SAXParserFactory;
import org.w3c.dom.Attr;
import org.w3c.dom.CDATASection;
import org.w3c.dom.DOMImplementation;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.Text;
import org.xml.sax.Attributes;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLReader;
import org.xml.sax.ext.DefaultHandler2;

/**
 * Builds a W3C DOM tree from the JDK's SAX parser and records each node's
 * position (TavrixXMLMoodyPint) through TavrixXMLDOM, so that the native
 * views can tie a node to the text.
 *
 * The position of a node is where the parser reports it: an element, its
 * attributes and the document type after their tag; a comment, a processing
 * instruction and a CDATA section after their markup; a text where the parser
 * delivers it, just after its end. Nodes reported at one position get rounds 1, 2, ... in
 * document order (an element before its attributes); a node alone at its
 * position has round -1. The document itself is at 1:1.
 *
 * The tree is the plain one of the JDK's DOM implementation: entity
 * references expanded, CDATA sections and comments kept, namespace
 * declarations as attributes. Nothing is fetched: no external DTD, no
 * external entity (a reference to one is left out).
 */
public final class TavrixXMLDOMBuilder extends DefaultHandler2 {
  private final Document document;
  private Node current;
  private Locator locator;
  private Text text;           // the text node being collected
  private CDATASection cdata;  // the CDATA section being read
  private int textLine;        // where the text collected so far ends
  private int textColumn;
  private int groupLine = -1;  // the position of the last recorded node
  private int groupColumn = -1;
  private TavrixXMLMoodyPint groupFirst;
  private int groupCount;

  private TavrixXMLDOMBuilder(Document document) {
    this.document = document;
    this.current = document;
  }

  /**
   * The tree of a document, or null when it is not well-formed or cannot be
   * read; the problems go to the error handler (which may be null).
   */
  public static Document build(InputSource source, ErrorHandler errors) {
    try {
      DocumentBuilderFactory domFactory = DocumentBuilderFactory.newInstance();
      domFactory.setNamespaceAware(true);
      Document document = domFactory.newDocumentBuilder().newDocument();
      TavrixXMLDOMBuilder builder = new TavrixXMLDOMBuilder(document);
      if (source.getSystemId() != null) document.setDocumentURI(source.getSystemId());
      builder.record(document, 1, 1);
      XMLReader reader = newReader();
      reader.setContentHandler(builder);
      reader.setProperty("http://xml.org/sax/properties/lexical-handler", builder);
      reader.setEntityResolver(builder);
      // Without a handler of the caller's, the builder's own stops at the
      // first fatal error and prints nothing.
      reader.setErrorHandler(errors != null ? errors : builder);
      reader.parse(source);
      builder.closeText();
      builder.closeGroup();
      return document;
    } catch (SAXParseException e) {
      return null;  // reported to the error handler already
    } catch (Exception | OutOfMemoryError | StackOverflowError e) {
      // Nothing may reach a native caller: a failure is a fatal report.
      report(errors, e);
      return null;
    }
  }

  /** The tree of a text; null when it is not well-formed. */
  public static Document buildFromText(String text, String systemId) {
    InputSource source = new InputSource(new StringReader(text));
    source.setSystemId(systemId);
    return build(source, null);
  }

  private static XMLReader newReader() throws ParserConfigurationException, SAXException {
    SAXParserFactory factory = SAXParserFactory.newInstance();
    factory.setNamespaceAware(true);
    factory.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    SAXParser parser = factory.newSAXParser();
    XMLReader reader = parser.getXMLReader();
    reader.setFeature("http://xml.org/sax/features/namespace-prefixes", true);
    reader.setFeature("http://xml.org/sax/features/external-general-entities", false);
    reader.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
    reader.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
    return reader;
  }

  private static void report(ErrorHandler errors, Throwable e) {
    if (errors == null) return;
    try {
      errors.fatalError(new SAXParseException(String.valueOf(e), null, null, -1, -1,
                                              e instanceof Exception ? (Exception) e : null));
    } catch (SAXException ignored) {
      // The handler keeps what it was told; nothing further to do.
    }
  }

  // ---- positions ----

  private void record(Node node, int line, int column) {
    TavrixXMLMoodyPint pint;
    if (line == groupLine && column == groupColumn) {
      ++groupCount;
      if (groupCount == 2) groupFirst.setRound(1);
      pint = new TavrixXMLMoodyPint(line, column, groupCount);
    } else {
      pint = new TavrixXMLMoodyPint(line, column, -1);
      groupLine = line;
      groupColumn = column;
      groupFirst = pint;
      groupCount = 1;
    }
    TavrixXMLDOM.setXMLMoodyPint(node, pint);
  }

  private void recordHere(Node node) {
    if (locator == null) record(node, 0, 0);
    else record(node, locator.getLineNumber(), locator.getColumnNumber());
  }

  private void closeGroup() {
    groupFirst = null;
    groupLine = groupColumn = -1;
  }

  private void closeText() {
    if (text == null) return;
    record(text, textLine, textColumn);
    text = null;
  }

  // ---- content ----

  @Override public void setDocumentLocator(Locator locator) { this.locator = locator; }

  @Override public void startElement(String uri, String localName, String qName, Attributes attributes) {
    closeText();
    Element element = document.createElementNS(uri.isEmpty() ? null : uri, qName);
    current.appendChild(element);
    recordHere(element);
    for (int i = 0; i < attributes.getLength(); ++i) {
      String name = attributes.getQName(i);
      String attributeURI = attributes.getURI(i);
      if (name.equals("xmlns") || name.startsWith("xmlns:")) attributeURI = XMLConstants.XMLNS_ATTRIBUTE_NS_URI;
      Attr attribute = document.createAttributeNS(attributeURI.isEmpty() ? null : attributeURI, name);
      attribute.setValue(attributes.getValue(i));
      element.setAttributeNodeNS(attribute);
      recordHere(attribute);
    }
    current = element;
  }

  @Override public void endElement(String uri, String localName, String qName) {
    closeText();
    current = current.getParentNode();
  }

  @Override public void characters(char[] ch, int start, int length) {
    if (length == 0 || current == null) return;
    if (cdata != null) {
      cdata.appendData(new String(ch, start, length));
      return;
    }
    if (text == null) {
      text = document.createTextNode(new String(ch, start, length));
      current.appendChild(text);
    } else {
      text.appendData(new String(ch, start, length));
    }
    if (locator != null) {
      textLine = locator.getLineNumber();
      textColumn = locator.getColumnNumber();
    }
  }

  @Override public void ignorableWhitespace(char[] ch, int start, int length) { characters(ch, start, length); }

  @Override public void processingInstruction(String target, String data) {
    if (current == null) return;  // inside the DTD
    closeText();
    Node pi = document.createProcessingInstruction(target, data);
    current.appendChild(pi);
    recordHere(pi);
  }

  @Override public void comment(char[] ch, int start, int length) {
    if (current == null) return;  // inside the DTD
    closeText();
    Node comment = document.createComment(new String(ch, start, length));
    current.appendChild(comment);
    recordHere(comment);
  }

  @Override public void startCDATA() {
    closeText();
    cdata = document.createCDATASection("");
    current.appendChild(cdata);
    recordHere(cdata);
  }

  @Override public void endCDATA() { cdata = null; }

  @Override public void startDTD(String name, String publicId, String systemId) {
    closeText();
    DOMImplementation implementation = document.getImplementation();
    Node doctype = implementation.createDocumentType(name, publicId, systemId);
    document.appendChild(doctype);
    recordHere(doctype);
    current = null;  // declarations and comments of the DTD are not part of the tree
  }

  @Override public void endDTD() { current = document; }

  @Override public void skippedEntity(String name) {
    // An external entity that is not fetched: nothing of it enters the tree.
  }
}
