import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;
import java.net.URI;
import javax.xml.transform.ErrorListener;
import javax.xml.transform.SourceLocator;
import javax.xml.transform.TransformerException;
import net.sf.saxon.Configuration;
import net.sf.saxon.s9api.Processor;
import net.sf.saxon.s9api.QName;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.trans.XPathException;
import org.w3c.dom.ls.LSInput;

/**
 * The one Saxon-HE processor of the process, shared by the tree, XPath and
 * XSLT processors (Saxon's processor is safe for many threads), and what
 * they share: errors into the call's writer with Saxon's error codes, and
 * every read of text or collection through the system.
 */
final class TavrixSaxon {
  static final Processor PROCESSOR = newProcessor();

  private TavrixSaxon() {}

  private static Processor newProcessor() {
    Processor p = new Processor(false);
    Configuration c = p.getUnderlyingConfiguration();
    c.setUnparsedTextURIResolver(TavrixSaxon::unparsedText);
    c.setCollectionFinder((context, uri) -> {
      throw new XPathException("Collections are not available (" + uri + ").", "FODC0002");
    });
    c.setURIResolver(TavrixResolver.REFUSING);
    c.setConfigurationProperty(net.sf.saxon.lib.Feature.ENVIRONMENT_VARIABLE_RESOLVER, new Environment());
    // Documents a stylesheet loads (doc(), document()) keep their lines, as
    // source trees do: a trace into such a document (a Schematron schema's
    // included file) can then name the line of its nodes.
    c.setLineNumbering(true);
    // Every call reports into its own writer; nothing goes to the standard
    // error stream.
    c.setErrorListener(new ErrorListener() {
      @Override public void warning(TransformerException e) {}
      @Override public void error(TransformerException e) {}
      @Override public void fatalError(TransformerException e) {}
    });
    return p;
  }

  /**
   * The process's environment variables, except on a thread running what the
   * user did not start, where there are none.
   */
  private static final class Environment implements net.sf.saxon.lib.EnvironmentVariableResolver {
    @Override public java.util.Set<String> getAvailableEnvironmentVariables() {
      return TavrixRedirector.environmentHidden() ? java.util.Collections.emptySet() : System.getenv().keySet();
    }

    @Override public String getEnvironmentVariable(String name) {
      return TavrixRedirector.environmentHidden() ? null : System.getenv(name);
    }
  }

  static String version() { return net.sf.saxon.Version.getProductVersion(); }

  /**
   * The URL's text as the system writes it: Java's resolution against a file
   * base gives "file:/folder/name" without the empty authority, which the
   * system's URLs spell "file:///folder/name".
   */
  static String urlText(URI uri) {
    String text = uri.toString();
    if ("file".equalsIgnoreCase(uri.getScheme()) && uri.getRawAuthority() == null && text.startsWith("file:/")
        && !text.startsWith("file://")) {
      return "file://" + text.substring("file:".length());
    }
    return text;
  }

  /** Text read through the redirector, decoded by the encoding asked for, else the document's. */
  static Reader unparsedText(URI uri, String encoding, Configuration config) throws XPathException {
    String url = urlText(uri);
    String refused = TavrixRedirector.refusal(url, "");
    if (refused != null) throw new XPathException(refused, "FOUT1170");
    LSInput in = TavrixRedirector.open(url);
    InputStream stream = in.getByteStream();
    if (stream == null) throw new XPathException("The document cannot be read (" + uri + ").", "FOUT1170");
    return new InputStreamReader(stream, TavrixParsers.charset(encoding != null ? encoding : in.getEncoding()));
  }

  /** The error code of a Saxon exception, else empty. */
  static String codeOf(Throwable t) {
    for (; t != null; t = t.getCause()) {
      if (t instanceof XPathException && ((XPathException) t).getErrorCodeLocalPart() != null) {
        return ((XPathException) t).getErrorCodeLocalPart();
      }
    }
    return "";
  }

  /**
   * The attribute that holds the failing expression, as the first reason
   * parameter, and the 0-based offset of the failure in it: from Saxon's
   * location of an expression inside an attribute. Null parameters and -1
   * where the location names no attribute.
   */
  static String[] attributeOf(SourceLocator l) {
    net.sf.saxon.expr.parser.Location outer = l instanceof net.sf.saxon.expr.parser.XPathParser.NestedLocation
        ? ((net.sf.saxon.expr.parser.XPathParser.NestedLocation) l).getContainingLocation()
        : (l instanceof net.sf.saxon.expr.parser.Location ? (net.sf.saxon.expr.parser.Location) l : null);
    if (outer instanceof net.sf.saxon.tree.AttributeLocation) {
      net.sf.saxon.om.StructuredQName name = ((net.sf.saxon.tree.AttributeLocation) outer).getAttributeName();
      if (name != null) return new String[] {name.getDisplayName()};
    }
    return null;
  }

  /** The 0-based offset of a failure inside its expression; -1 when the location has none. */
  static int offsetOf(SourceLocator l, String expression) {
    if (!(l instanceof net.sf.saxon.expr.parser.XPathParser.NestedLocation)) return -1;
    net.sf.saxon.expr.parser.XPathParser.NestedLocation n = (net.sf.saxon.expr.parser.XPathParser.NestedLocation) l;
    int line = n.getLocalLineNumber(), column = n.getColumnNumber();
    if (line < 0 || column < 0) return -1;
    if (expression == null) return line == 0 ? column : -1;
    int at = 0;
    for (int i = 0; i < line; ++i) {
      int nl = expression.indexOf('\n', at);
      if (nl < 0) return -1;
      at = nl + 1;
    }
    return at + column;
  }

  /** Saxon's reports into a call's error writer. */
  static ErrorListener listener(TavrixErrorWriter errors, String url) {
    return new ErrorListener() {
      private void add(TransformerException e, String severity) {
        SourceLocator l = e.getLocator();
        String systemId = l != null && l.getSystemId() != null ? l.getSystemId() : url;
        String[] attribute = attributeOf(l);
        errors.addError(systemId, l == null ? -1 : l.getLineNumber(), l == null ? -1 : l.getColumnNumber(),
                        attribute == null ? -1 : offsetOf(l, null), e.getMessage(), "", codeOf(e), severity,
                        attribute);
      }

      @Override public void warning(TransformerException e) { add(e, "Warning"); }
      @Override public void error(TransformerException e) { add(e, "Error"); }
      @Override public void fatalError(TransformerException e) { add(e, "Fatal"); }
    };
  }

  /** Records a failure with Saxon's error code and location, when not reported already. */
  static void failed(TavrixErrorWriter errors, String url, Throwable t) {
    XPathException x = null;
    for (Throwable c = t; c != null && x == null; c = c.getCause()) {
      if (c instanceof XPathException) x = (XPathException) c;
    }
    SourceLocator l = x != null ? x.getLocator() : null;
    String systemId = l != null && l.getSystemId() != null ? l.getSystemId() : url;
    String message = t.getMessage() != null ? t.getMessage() : t.toString();
    String[] attribute = attributeOf(l);
    errors.addError(systemId, l == null ? -1 : l.getLineNumber(), l == null ? -1 : l.getColumnNumber(),
                    attribute == null ? -1 : offsetOf(l, null), message, "", codeOf(t), "Fatal", attribute);
  }

  /** A parameter's name: its namespace and local name, else its Clark name. */
  static QName nameOf(TavrixXSLTParameters parameters, int index) {
    String local = parameters.getLocalName(index);
    if (local != null && !local.isEmpty()) {
      String ns = parameters.getNamespace(index);
      return new QName(ns == null ? "" : ns, local);
    }
    return QName.fromClarkName(parameters.getClarkName(index));
  }

  /** A parameter's value: untyped, so that it converts to what the expression needs. */
  static net.sf.saxon.s9api.XdmAtomicValue valueOf(TavrixXSLTParameters parameters, int index)
      throws net.sf.saxon.s9api.SaxonApiException {
    return new net.sf.saxon.s9api.XdmAtomicValue(parameters.getValue(index), net.sf.saxon.s9api.ItemType.UNTYPED_ATOMIC);
  }

  /** The position the parser reported for a node: line and column from 1. */
  static TavrixXMLMoodyPint positionOf(XdmNode node) {
    return new TavrixXMLMoodyPint(node.getLineNumber(), node.getColumnNumber(), -1);
  }
}
