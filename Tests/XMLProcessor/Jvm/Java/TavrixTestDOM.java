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

  /** The nodes of a document type's declarations: its first notation (0) or entity (1). */
  public static Node declared(int which) {
    try {
      String text = "<!DOCTYPE r [<!NOTATION gif SYSTEM 'image/gif'><!ENTITY e 'text'>]><r/>";
      Document d = DocumentBuilderFactory.newInstance().newDocumentBuilder()
          .parse(new org.xml.sax.InputSource(new java.io.StringReader(text)));
      return which == 0 ? d.getDoctype().getNotations().item(0) : d.getDoctype().getEntities().item(0);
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

  /**
   * Writes runs of values into the tree's int columns (absolute and
   * relative, each default) in an order that widens pages from bytes to two
   * and four bytes, lowers their bases and overwrites entries, and reads
   * every entry back against a plain array: the first entry that differs,
   * or null.
   */
  public static String columnsRoundTrip() {
    final int n = 3 * 2048 + 100;
    java.util.Random random = new java.util.Random(7);
    for (boolean relative : new boolean[] {false, true}) {
      for (int dflt : new int[] {0, -1}) {
        TavrixCompactDOM.Ints column = new TavrixCompactDOM.Ints(dflt, relative);
        int[] expected = new int[n];
        java.util.Arrays.fill(expected, dflt);
        for (int step = 0; step < 6 * n; ++step) {
          int i = random.nextInt(n);
          // Near the entry, small, a wider spread, the defaults, the ends of int.
          int[] choices = {i - 1 - random.nextInt(50), 3 + random.nextInt(200), random.nextInt(70000) - 1000,
                           dflt, -1, 0, Integer.MIN_VALUE, Integer.MAX_VALUE};
          int kind = step < 2 * n ? step % 4 : random.nextInt(choices.length);
          int v = choices[kind];
          column.set(i, v);
          expected[i] = v;
          if (step % 997 == 0) {
            for (int k = 0; k < n; ++k) {
              if (column.get(k) != expected[k]) {
                return "relative " + relative + " default " + dflt + " step " + step + " entry " + k + ": "
                    + column.get(k) + " instead of " + expected[k];
              }
            }
          }
        }
        for (int k = 0; k < n; ++k) {
          if (column.get(k) != expected[k]) return "relative " + relative + " default " + dflt + " entry " + k;
        }
        if (column.get(1 << 24) != dflt) return "an entry beyond the pages";
      }
    }
    return null;
  }

  /**
   * Builds the text's tree and the JDK's DOM of it (namespaces on, entities
   * expanded, CDATA sections kept) and walks both side by side: kind, names,
   * namespace, value, attributes, parent, previous and next siblings. The
   * first node that differs, or null.
   */
  public static String sameAsJDK(String text) {
    try {
      DocumentBuilderFactory f = DocumentBuilderFactory.newInstance();
      f.setNamespaceAware(true);
      Document jdk = f.newDocumentBuilder().parse(new org.xml.sax.InputSource(new java.io.StringReader(text)));
      Document ours = TavrixXMLDOMBuilder.buildFromText(text, null);
      if (ours == null) return "no tree";
      return same(jdk, ours, "/");
    } catch (Exception e) {
      return e.toString();
    }
  }

  private static String describe(Node n) {
    if (n == null) return "null";
    return n.getNodeType() + " " + n.getNodeName() + " " + n.getNamespaceURI() + " " + n.getLocalName() + " "
        + n.getPrefix() + " [" + n.getNodeValue() + "]";
  }

  private static String same(Node a, Node b, String path) {
    for (int index = 0; a != null || b != null; ++index) {
      String where = path + index;
      if (!describe(a).equals(describe(b))) return where + ": " + describe(b) + " instead of " + describe(a);
      if (!describe(a.getParentNode()).equals(describe(b.getParentNode()))) return where + ": parent";
      if (!describe(a.getPreviousSibling()).equals(describe(b.getPreviousSibling()))) return where + ": previous";
      if (!describe(a.getNextSibling()).equals(describe(b.getNextSibling()))) return where + ": next";
      if (a.getAttributes() != null) {
        int count = a.getAttributes().getLength();
        if (b.getAttributes().getLength() != count) return where + ": attribute count";
        for (int i = 0; i < count; ++i) {
          Node x = a.getAttributes().item(i);
          Node y = b.getAttributes().item(i);
          if (!describe(x).equals(describe(y))) return where + "@" + i + ": " + describe(y) + " instead of " + describe(x);
          if (!describe(((Attr) y).getOwnerElement()).equals(describe(b))) return where + "@" + i + ": owner";
        }
      }
      String inner = same(a.getFirstChild(), b.getFirstChild(), where + "/");
      if (inner != null) return inner;
      a = a.getNextSibling();
      b = b.getNextSibling();
    }
    return null;
  }
}
