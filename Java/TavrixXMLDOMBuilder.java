import java.io.StringReader;
import javax.xml.XMLConstants;
import javax.xml.parsers.ParserConfigurationException;
import javax.xml.parsers.SAXParser;
import javax.xml.parsers.SAXParserFactory;
import org.w3c.dom.Document;
import org.w3c.dom.Node;
import org.xml.sax.Attributes;
import org.xml.sax.ErrorHandler;
import org.xml.sax.InputSource;
import org.xml.sax.Locator;
import org.xml.sax.SAXException;
import org.xml.sax.SAXParseException;
import org.xml.sax.XMLReader;
import org.xml.sax.ext.DefaultHandler2;

/**
 * Builds a W3C DOM tree (TavrixCompactDOM: flat columns, one character store)
 * from the JDK's SAX parser and records each node's position
 * (TavrixXMLMoodyPint, read through TavrixXMLDOM), so that the native views
 * can tie a node to the text.
 *
 * The position of a node is where the parser reports it: an element, its
 * attributes and the document type after their tag; a comment, a processing
 * instruction and a CDATA section after their markup; a text where the parser
 * delivers it, just after its end. Nodes reported at one position get rounds 1, 2, ... in
 * document order (an element before its attributes); a node alone at its
 * position has round -1. The document itself is at 1:1.
 *
 * The tree answers as the JDK's DOM implementation would for the same text:
 * entity references expanded, CDATA sections and comments kept, namespace
 * declarations as attributes, attributes ordered by name. Nothing is fetched: no external DTD, no
 * external entity (a reference to one is left out).
 */
public final class TavrixXMLDOMBuilder extends DefaultHandler2 {
  private final TavrixCompactDOM tree;
  private int current;          // the row new children go to; -1 inside the DTD
  private Locator locator;
  private int text = -1;        // the text row being collected
  private int cdata = -1;       // the CDATA section row being read
  private int textLine;         // where the text collected so far ends
  private int textColumn;
  private int groupLine = -1;   // the position of the last recorded node
  private int groupColumn = -1;
  private int groupFirst = -1;
  private int groupCount;
  // The name rows of the names met last, by the qualified name's hash: the
  // parser hands out one string object per distinct name, so a hit is two
  // identity comparisons instead of a look-up in the tree's name table (a
  // miss, or another object of an equal name, asks the table).
  private static final int NAME_SLOTS = 256;
  private final String[] slotQNames = new String[NAME_SLOTS];
  private final String[] slotURIs = new String[NAME_SLOTS];
  private final int[] slotRows = new int[NAME_SLOTS];

  private TavrixXMLDOMBuilder(TavrixCompactDOM tree) {
    this.tree = tree;
    this.current = 0;
  }

  /**
   * The tree of a document, or null when it is not well-formed or cannot be
   * read; the problems go to the error handler (which may be null).
   */
  public static Document build(InputSource source, ErrorHandler errors) {
    try {
      TavrixCompactDOM tree = new TavrixCompactDOM();
      TavrixXMLDOMBuilder builder = new TavrixXMLDOMBuilder(tree);
      if (source.getSystemId() != null) tree.setDocumentURI(source.getSystemId());
      builder.record(0, 1, 1);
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
      return tree.getDocument();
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

  private void record(int row, int line, int column) {
    if (line == groupLine && column == groupColumn) {
      ++groupCount;
      if (groupCount == 2) tree.setRound(groupFirst, 1);
      tree.setPosition(row, line, column, groupCount);
    } else {
      tree.setPosition(row, line, column, -1);
      groupLine = line;
      groupColumn = column;
      groupFirst = row;
      groupCount = 1;
    }
  }

  private void recordHere(int row) {
    if (locator == null) record(row, 0, 0);
    else record(row, locator.getLineNumber(), locator.getColumnNumber());
  }

  private void closeGroup() {
    groupFirst = -1;
    groupLine = groupColumn = -1;
  }

  private void closeText() {
    if (text < 0) return;
    record(text, textLine, textColumn);
    text = -1;
  }

  private int name(String qName, String uri) {
    int slot = qName.hashCode() & (NAME_SLOTS - 1);
    if (slotQNames[slot] == qName && slotURIs[slot] == uri) return slotRows[slot];
    int row = tree.name(qName, uri);
    slotQNames[slot] = qName;
    slotURIs[slot] = uri;
    slotRows[slot] = row;
    return row;
  }

  // ---- content ----

  @Override public void setDocumentLocator(Locator locator) { this.locator = locator; }

  @Override public void startElement(String uri, String localName, String qName, Attributes attributes) {
    closeText();
    int element = tree.add(Node.ELEMENT_NODE, current);
    tree.setName(element, name(qName, uri));
    recordHere(element);
    int count = attributes.getLength();
    for (int i = 0; i < count; ++i) {
      String name = attributes.getQName(i);
      int attribute = tree.add(Node.ATTRIBUTE_NODE, element);
      tree.setName(attribute, name(name, TavrixCompactDOM.attributeURI(name, attributes.getURI(i))));
      tree.setValue(attribute, attributes.getValue(i));
      recordHere(attribute);
    }
    tree.setAttributeCount(element, count);
    tree.sortAttributes(element, count);
    current = element;
  }

  @Override public void endElement(String uri, String localName, String qName) {
    closeText();
    current = tree.parentOf(current);
  }

  @Override public void characters(char[] ch, int start, int length) {
    if (length == 0 || current < 0) return;
    if (cdata >= 0) {
      tree.appendValue(cdata, ch, start, length);
      return;
    }
    if (text < 0) {
      text = tree.add(Node.TEXT_NODE, current);
      tree.startValue(text);
    }
    tree.appendValue(text, ch, start, length);
    if (locator != null) {
      textLine = locator.getLineNumber();
      textColumn = locator.getColumnNumber();
    }
  }

  @Override public void ignorableWhitespace(char[] ch, int start, int length) { characters(ch, start, length); }

  @Override public void processingInstruction(String target, String data) {
    if (current < 0) return;  // inside the DTD
    closeText();
    int pi = tree.add(Node.PROCESSING_INSTRUCTION_NODE, current);
    tree.setName(pi, tree.name(target, null));
    tree.setValue(pi, data);
    recordHere(pi);
  }

  @Override public void comment(char[] ch, int start, int length) {
    if (current < 0) return;  // inside the DTD
    closeText();
    int comment = tree.add(Node.COMMENT_NODE, current);
    tree.startValue(comment);
    tree.appendValue(comment, ch, start, length);
    recordHere(comment);
  }

  @Override public void startCDATA() {
    closeText();
    cdata = tree.add(Node.CDATA_SECTION_NODE, current);
    tree.startValue(cdata);
    recordHere(cdata);
  }

  @Override public void endCDATA() { cdata = -1; }

  @Override public void startDTD(String name, String publicId, String systemId) {
    closeText();
    int doctype = tree.add(Node.DOCUMENT_TYPE_NODE, 0);
    tree.setDoctype(doctype, name, publicId, systemId);
    recordHere(doctype);
    current = -1;  // declarations and comments of the DTD are not part of the tree
  }

  @Override public void endDTD() { current = 0; }

  @Override public void skippedEntity(String name) {
    // An external entity that is not fetched: nothing of it enters the tree.
  }
}
