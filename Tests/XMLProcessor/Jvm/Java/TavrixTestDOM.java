import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Attr;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/** Java-side helpers of the DOM wrapper tests: trees, result lists, and changes behind a wrapper's back. */
public final class TavrixTestDOM {
  private TavrixTestDOM() {}

  /** A positioned tree of the text; null when it is not well-formed. */
  public static Document parse(String text, String url) { return TavrixXMLDOMBuilder.buildFromText(text, url); }

  /** A tree made without the builder: its nodes have no positions. */
  public static Document plain() {
    try {
      Document d = DocumentBuilderFactory.newInstance().newDocumentBuilder().newDocument();
      d.appendChild(d.createElement("plain"));
      return d;
    } catch (Exception e) {
      return null;
    }
  }

  /** Changes a node's value, and an element's name, behind the wrappers. */
  public static void change(Node node) {
    if (node.getNodeType() == Node.ELEMENT_NODE) {
      node.getOwnerDocument().renameNode(node, null, "renamed");
    } else {
      node.setNodeValue("changed");
    }
  }

  /** The attribute map of an element without the attribute (a second map over the same element). */
  public static boolean hasAttribute(Element element, String name) { return element.hasAttribute(name); }

  /** Items: the document element, its first attribute, the number 42; then the root's position, as found. */
  public static TavrixXPathList xpathList(Document d) {
    TavrixXPathList list = new TavrixXPathList();
    Element root = d.getDocumentElement();
    list.addNode(root, "root text", "/root[1]");
    Attr a = (Attr) root.getAttributes().item(0);
    list.addNode(a, a.getValue(), "/root[1]/@" + a.getName());
    list.addAtomic("42");
    return list;
  }

  public static TavrixXOMList names() {
    TavrixXOMList list = new TavrixXOMList();
    list.add("alpha");
    list.add("p:beta");
    list.add(null);
    return list;
  }

  public static TavrixXMLMoodyPint pint(int line, int linepos, int round) {
    return new TavrixXMLMoodyPint(line, linepos, round);
  }

  /** The walk of the benchmark in Java: what the native walk reads, summed up so nothing is skipped. */
  public static long walk(Node node) {
    long sum = 0;
    Node n = node;
    while (n != null) {
      sum += visit(n);
      if (n.getAttributes() != null) {
        for (int i = 0, count = n.getAttributes().getLength(); i < count; ++i) {
          sum += visit(n.getAttributes().item(i));
        }
      }
      Node next = n.getFirstChild();
      if (next == null) {
        while (n != node && n.getNextSibling() == null) n = n.getParentNode();
        next = n == node ? null : n.getNextSibling();
      }
      n = next;
    }
    return sum;
  }

  private static long visit(Node n) {
    long sum = n.getNodeType() + n.getNodeName().length();
    String value = n.getNodeValue();
    if (value != null) sum += value.length();
    TavrixXMLMoodyPint p = TavrixXMLDOM.getXMLMoodyPint_STATIC_(n);
    if (p != null) sum += p.getLine() + p.getLinepos();
    return sum;
  }
}
