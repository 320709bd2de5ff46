import net.sf.saxon.dom.DOMNodeWrapper;
import net.sf.saxon.dom.DocumentWrapper;
import net.sf.saxon.dom.NodeOverNodeInfo;
import net.sf.saxon.om.NodeInfo;
import net.sf.saxon.s9api.QName;
import net.sf.saxon.s9api.XPathCompiler;
import net.sf.saxon.s9api.XPathSelector;
import net.sf.saxon.s9api.XdmItem;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.s9api.XdmValue;
import net.sf.saxon.tree.util.Navigator;
import net.sf.saxon.type.Type;
import org.w3c.dom.Document;
import org.w3c.dom.Node;

/**
 * XPath 1.0 (backwards-compatible mode), 2.0 and 3.1 with Saxon-HE, over a
 * Saxon tree or a W3C DOM node. The namespace context and the parameters are
 * read while the expression is compiled. The object keeps no state between
 * calls.
 */
public final class TavrixSaxonHEXPathProcessor {
  public TavrixSaxonHEXPathProcessor() {}

  public String version() { return TavrixSaxon.version(); }

  private static XPathCompiler compiler(String version, TavrixNamespaceContext namespaces,
                                        TavrixXSLTParameters parameters, QName[] names) {
    XPathCompiler c = TavrixSaxon.PROCESSOR.newXPathCompiler();
    boolean v1 = "1.0".equals(version);
    try {
      c.setLanguageVersion(v1 ? "2.0" : version);
    } catch (RuntimeException e) {
      c.setLanguageVersion("3.1");
    }
    c.setBackwardsCompatible(v1);
    if (namespaces != null) {
      for (int i = 0, n = namespaces.getCount(); i < n; ++i) {
        c.declareNamespace(namespaces.getPrefix(i), namespaces.getNamespaceURI(i));
      }
    }
    for (int i = 0; i < names.length; ++i) c.declareVariable(names[i]);
    return c;
  }

  private static String text(XdmItem item) {
    try {
      return item.getStringValue();
    } catch (RuntimeException e) {
      return item.toString();  // a map, an array or a function has no string value
    }
  }

  private static int domType(NodeInfo node) {
    switch (node.getNodeKind()) {
      case Type.DOCUMENT: return Node.DOCUMENT_NODE;
      case Type.ELEMENT: return Node.ELEMENT_NODE;
      case Type.ATTRIBUTE: return Node.ATTRIBUTE_NODE;
      case Type.TEXT: return Node.TEXT_NODE;
      case Type.COMMENT: return Node.COMMENT_NODE;
      case Type.PROCESSING_INSTRUCTION: return Node.PROCESSING_INSTRUCTION_NODE;
      default: return TavrixXPathList.ATOMIC;
    }
  }

  private static TavrixXPathList listOf(XdmValue result) {
    TavrixXPathList list = new TavrixXPathList();
    for (XdmItem item : result) {
      if (!(item instanceof XdmNode)) {
        list.addAtomic(text(item));
        continue;
      }
      XdmNode node = (XdmNode) item;
      NodeInfo info = node.getUnderlyingNode();
      String route = Navigator.getPath(info);
      if (info instanceof DOMNodeWrapper) {
        list.addNode((Node) ((DOMNodeWrapper) info).getRealNode(), text(item), route);
      } else {
        list.add(NodeOverNodeInfo.wrap(info), text(item), domType(info), route, TavrixSaxon.positionOf(node));
      }
    }
    return list;
  }

  /**
   * An error of the expression, placed in it: line 1 and the column from 1.
   * Saxon's parser reports the character offset from 0 with no line.
   */
  private static void expressionFailed(TavrixErrorWriter errors, Exception e) {
    net.sf.saxon.trans.XPathException x = null;
    for (Throwable c = e; c != null && x == null; c = c.getCause()) {
      if (c instanceof net.sf.saxon.trans.XPathException) x = (net.sf.saxon.trans.XPathException) c;
    }
    javax.xml.transform.SourceLocator l = x != null ? x.getLocator() : null;
    int line = l == null ? -1 : l.getLineNumber();
    int column = l == null ? -1 : l.getColumnNumber();
    if (l != null && line < 1 && column >= 0) {
      line = 1;
      column += 1;
    }
    String message = e.getMessage() != null ? e.getMessage() : e.toString();
    errors.addError("", line, column, -1, message, "", TavrixSaxon.codeOf(e), "Error", null);
  }

  private static TavrixXPathList run(String version, String expression, XdmItem context,
                                          TavrixNamespaceContext namespaces, TavrixXSLTParameters parameters,
                                          TavrixResolver resolver, TavrixErrorWriter errors) throws Exception {
    int count = parameters == null ? 0 : parameters.getCount();
    QName[] names = new QName[count];
    for (int i = 0; i < count; ++i) names[i] = TavrixSaxon.nameOf(parameters, i);
    XPathSelector s;
    try {
      s = compiler(version, namespaces, parameters, names).compile(expression).load();
      if (context != null) s.setContextItem(context);
      s.setURIResolver(resolver);
      for (int i = 0; i < count; ++i) {
        s.setVariable(names[i], TavrixSaxon.valueOf(parameters, i));
      }
      return listOf(s.evaluate());
    } catch (Exception e) {
      expressionFailed(errors, e);
      return null;
    }
  }

  public TavrixXPathList evaluate(String version, String expression, Node tree, TavrixNamespaceContext namespaces,
                                  TavrixXSLTParameters parameters, TavrixResolver resolver, TavrixErrorWriter errors) {
    return TavrixCall.call(errors, "", () -> {
      XdmItem context = null;
      if (tree != null) {
        Document doc = tree.getNodeType() == Node.DOCUMENT_NODE ? (Document) tree : tree.getOwnerDocument();
        DocumentWrapper wrapper = new DocumentWrapper(doc, doc.getDocumentURI(),
                                                      TavrixSaxon.PROCESSOR.getUnderlyingConfiguration());
        context = new XdmNode(wrapper.wrap(tree));
      }
      return run(version, expression, context, namespaces, parameters, resolver, errors);
    });
  }

  public TavrixXPathList evaluate(String version, String expression, XdmItem tree, TavrixNamespaceContext namespaces,
                                  TavrixXSLTParameters parameters, TavrixResolver resolver, TavrixErrorWriter errors) {
    return TavrixCall.call(errors, "",
                           () -> run(version, expression, tree, namespaces, parameters, resolver, errors));
  }
}
