import java.util.TreeSet;
import javax.xml.transform.sax.SAXSource;
import net.sf.saxon.lib.AugmentedSource;
import net.sf.saxon.s9api.Axis;
import net.sf.saxon.s9api.DocumentBuilder;
import net.sf.saxon.s9api.XPathCompiler;
import net.sf.saxon.s9api.XPathSelector;
import net.sf.saxon.s9api.XdmAtomicValue;
import net.sf.saxon.s9api.XdmItem;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.s9api.XdmNodeKind;
import net.sf.saxon.s9api.XdmSequenceIterator;
import net.sf.saxon.s9api.QName;
import org.w3c.dom.Document;

/**
 * Trees of documents with Saxon-HE: a Saxon tree with line numbers (XML), the
 * map or array of a JSON text, or a W3C DOM whose nodes know their positions.
 * The object keeps no state between calls.
 */
public final class TavrixSaxonHEXOMProcessor {
  public TavrixSaxonHEXOMProcessor() {}

  public String version() { return TavrixSaxon.version(); }

  public Document openXMLInputTree(TavrixXMLInputData data, TavrixResolver resolver, TavrixErrorWriter errors) {
    return TavrixCall.call(errors, data.getURL(), () -> TavrixXMLDOMBuilder.build(data.toInputSource(), errors));
  }

  static XdmNode buildXML(TavrixXMLInputData data, TavrixResolver resolver, TavrixErrorWriter errors)
      throws Exception {
    DocumentBuilder builder = TavrixSaxon.PROCESSOR.newDocumentBuilder();
    builder.setLineNumbering(true);
    AugmentedSource source = AugmentedSource.makeAugmentedSource(
        new SAXSource(TavrixParsers.newReader(resolver, errors), data.toInputSource()));
    source.getParseOptions().setErrorHandler(errors);
    source.getParseOptions().setErrorListener(TavrixSaxon.listener(errors, data.getURL()));
    return builder.build(source);
  }

  static XdmItem parseJSON(String text) throws Exception {
    XPathCompiler c = TavrixSaxon.PROCESSOR.newXPathCompiler();
    QName t = new QName("t");
    c.declareVariable(t);
    XPathSelector s = c.compile("parse-json($t)").load();
    s.setVariable(t, new XdmAtomicValue(text));
    return s.evaluateSingle();
  }

  public XdmItem openXOMInputTree(TavrixXMLInputData data, boolean isJSON, boolean isXML, TavrixResolver resolver,
                                  TavrixErrorWriter errors) {
    int before = errors.errorCount();
    return TavrixCall.call(errors, data.getURL(), () -> {
      try {
        return isJSON ? parseJSON(data.readText()) : buildXML(data, resolver, errors);
      } catch (Exception e) {
        if (errors.errorCount() == before) TavrixSaxon.failed(errors, data.getURL(), e);
        return null;
      }
    });
  }

  private static boolean before(XdmNode n, int line, int linepos) {
    int l = n.getLineNumber();
    return l < line || (l == line && n.getColumnNumber() <= linepos);
  }

  /** The last element in document order whose reported position is at or before the line and column; null for none. */
  public XdmNode find(XdmNode tree, int line, int linepos) {
    try {
      XdmNode found = null;
      for (XdmSequenceIterator<XdmNode> i = tree.axisIterator(Axis.DESCENDANT_OR_SELF); i.hasNext();) {
        XdmNode n = i.next();
        if (n.getNodeKind() != XdmNodeKind.ELEMENT || n.getLineNumber() <= 0) continue;
        if (!before(n, line, linepos)) break;
        found = n;
      }
      return found;
    } catch (Throwable e) {
      return null;
    }
  }

  private static TavrixXOMList names(XdmNode tree, boolean attributes) {
    TreeSet<String> names = new TreeSet<>();
    try {
      for (XdmSequenceIterator<XdmNode> i = tree.axisIterator(Axis.DESCENDANT_OR_SELF); i.hasNext();) {
        XdmNode n = i.next();
        if (n.getNodeKind() != XdmNodeKind.ELEMENT) continue;
        if (!attributes) {
          names.add(n.getNodeName().toString());
          continue;
        }
        for (XdmSequenceIterator<XdmNode> a = n.axisIterator(Axis.ATTRIBUTE); a.hasNext();) {
          names.add(a.next().getNodeName().toString());
        }
      }
    } catch (Throwable e) {
      // A tree that cannot be walked gives the names found so far.
    }
    return new TavrixXOMList(names);
  }

  /** A node seen through the W3C DOM interfaces. */
  public static org.w3c.dom.Node domNodeOf(XdmNode node) {
    return node == null ? null : net.sf.saxon.dom.NodeOverNodeInfo.wrap(node.getUnderlyingNode());
  }

  public TavrixXOMList getAllAttributeNames(XdmNode tree) { return names(tree, true); }

  public TavrixXOMList getAllElementNames(XdmNode tree) { return names(tree, false); }
}
