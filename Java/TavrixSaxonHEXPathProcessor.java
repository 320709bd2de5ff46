import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import net.sf.saxon.dom.DOMNodeWrapper;
import net.sf.saxon.dom.DocumentWrapper;
import net.sf.saxon.dom.NodeOverNodeInfo;
import net.sf.saxon.om.NodeInfo;
import net.sf.saxon.s9api.QName;
import net.sf.saxon.s9api.XPathCompiler;
import net.sf.saxon.s9api.XPathSelector;
import net.sf.saxon.s9api.XdmItem;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.s9api.XdmNodeKind;
import net.sf.saxon.s9api.XdmSequenceIterator;
import net.sf.saxon.s9api.Axis;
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
    // XPath 3.1's functions on maps and arrays and its mathematical
    // functions are written with these prefixes; a binding of the document's
    // own, declared after them, takes the prefix over.
    if (!v1 && !"2.0".equals(version)) {
      c.declareNamespace("map", "http://www.w3.org/2005/xpath-functions/map");
      c.declareNamespace("array", "http://www.w3.org/2005/xpath-functions/array");
      c.declareNamespace("math", "http://www.w3.org/2005/xpath-functions/math");
    }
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
      s.setURIResolver(resolver.forFunctions());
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

  /**
   * Where each of many XPath 3.1 paths (separated by U+FFFF) selects exactly
   * one node of the tree: per path "line TAB column TAB name" (name: the
   * attribute's qualified name for an attribute, else empty), or an empty
   * record when the path selects no node, several, or fails; the records
   * separated by U+FFFF. One call for all paths: a Schematron report's
   * locations cost no bridge round trip each.
   */
  public String locate(String paths, XdmItem tree, TavrixNamespaceContext namespaces, TavrixErrorWriter errors) {
    return TavrixCall.call(errors, "", () -> {
      XPathCompiler c = compiler("3.1", namespaces, null, new QName[0]);
      String[] list = paths.split("\uFFFF", -1);
      FastPath fastPath = new FastPath();
      StringBuilder out = new StringBuilder();
      for (int i = 0; i < list.length; ++i) {
        if (i > 0) out.append('\uFFFF');
        try {
          XdmNode n = tree instanceof XdmNode ? fastPath.find((XdmNode) tree, list[i]) : null;
          if (n == null && !FastPath.fits(list[i])) {
            XPathSelector s = c.compile(list[i]).load();
            s.setContextItem(tree);
            XdmValue v = s.evaluate();
            if (v.size() == 1 && v.itemAt(0) instanceof XdmNode) n = (XdmNode) v.itemAt(0);
          }
          if (n == null) continue;
          NodeInfo info = n.getUnderlyingNode();
          out.append(n.getLineNumber()).append('\t').append(n.getColumnNumber()).append('\t');
          if (info.getNodeKind() == Type.ATTRIBUTE) out.append(info.getDisplayName());
        } catch (Exception e) {
          // an empty record: no location
        }
      }
      return out.toString();
    });
  }

  /**
   * Paths as fn:path() writes them ("/Q{uri}local[n]" steps, perhaps a last
   * "/@name" or "/@Q{uri}local"), followed without compiling an expression:
   * the elements of one name under one parent are listed once per call, so
   * a thousand paths into a long list of siblings cost one walk of it.
   */
  private static final class FastPath {
    private static final Pattern FORM =
        Pattern.compile("(?:/Q\\{[^}]*\\}[^/\\[\\]{}@]+\\[[0-9]+\\])+(?:/@(?:Q\\{[^}]*\\})?[^/\\[\\]{}@]+)?");
    private static final Pattern STEP = Pattern.compile("/Q\\{([^}]*)\\}([^/\\[\\]{}@]+)\\[([0-9]+)\\]");
    private static final Pattern ATTRIBUTE = Pattern.compile("/@(?:Q\\{([^}]*)\\})?([^/\\[\\]{}@]+)");
    private final Map<XdmNode, Map<String, List<XdmNode>>> children = new HashMap<>();

    static boolean fits(String path) { return FORM.matcher(path).matches(); }

    /** The node, or null: a path of another form, or one that selects nothing. */
    XdmNode find(XdmNode root, String path) {
      if (!fits(path)) return null;
      XdmNode at = root;
      while (at.getParent() != null) at = at.getParent();
      Matcher m = STEP.matcher(path);
      int end = 0;
      while (m.find(end) && m.start() == end) {
        String key = "{" + m.group(1) + "}" + m.group(2);
        List<XdmNode> named = children.computeIfAbsent(at, k -> new HashMap<>()).get(key);
        if (named == null) {
          named = new ArrayList<>();
          for (XdmNode child : at.children()) {
            if (child.getNodeKind() != XdmNodeKind.ELEMENT) continue;
            QName q = child.getNodeName();
            if (q.getNamespaceURI().equals(m.group(1)) && q.getLocalName().equals(m.group(2))) named.add(child);
          }
          children.get(at).put(key, named);
        }
        int position;
        try {
          position = Integer.parseInt(m.group(3));
        } catch (NumberFormatException e) {
          return null;
        }
        if (position < 1 || position > named.size()) return null;
        at = named.get(position - 1);
        end = m.end();
      }
      if (end == path.length()) return at;
      Matcher a = ATTRIBUTE.matcher(path);
      if (!a.find(end) || a.start() != end || a.end() != path.length()) return null;
      String uri = a.group(1) == null ? "" : a.group(1);
      for (XdmSequenceIterator<XdmNode> it = at.axisIterator(Axis.ATTRIBUTE); it.hasNext();) {
        XdmNode attribute = it.next();
        QName q = attribute.getNodeName();
        if (q.getNamespaceURI().equals(uri) && q.getLocalName().equals(a.group(2))) return attribute;
      }
      return null;
    }
  }

  public TavrixXPathList evaluate(String version, String expression, XdmItem tree, TavrixNamespaceContext namespaces,
                                  TavrixXSLTParameters parameters, TavrixResolver resolver, TavrixErrorWriter errors) {
    return TavrixCall.call(errors, "",
                           () -> run(version, expression, tree, namespaces, parameters, resolver, errors));
  }
}
