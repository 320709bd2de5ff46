import org.w3c.dom.Attr;
import org.w3c.dom.Node;

/**
 * The questions the native DOM helper asks about a W3C DOM node, and the
 * positions of the nodes of the trees that TavrixXMLDOMBuilder builds.
 *
 * Positions are kept in the columns of the trees that TavrixXMLDOMBuilder
 * builds (TavrixCompactDOM); a node of a tree built otherwise has no
 * position. A tree is read, never changed, once it is handed to the native
 * side, so its columns are read without a lock.
 *
 * No method throws: a null node gets the answer for a missing value.
 */
public final class TavrixXMLDOM {
  private static final TavrixXMLDOM INSTANCE = new TavrixXMLDOM();

  private TavrixXMLDOM() {}

  /** The helper object for any Java object the native wrappers hold; null for null. */
  public static TavrixXMLDOM getXMLDOM(Object object) { return object == null ? null : INSTANCE; }

  /** The node's position, or null when its tree recorded none. */
  public static TavrixXMLMoodyPint getXMLMoodyPint_STATIC_(Node node) {
    if (!(node instanceof TavrixCompactDOM.CNode)) return null;
    TavrixCompactDOM.CNode n = (TavrixCompactDOM.CNode) node;
    return n.row < 0 ? null : n.tree.pint(n.row);
  }

  /**
   * An element: 1 plus the number of its preceding sibling elements with the
   * same local name and namespace; any other node: 0.
   */
  public static int getElementSiblingIndex_STATIC_(Node node) {
    if (node instanceof TavrixCompactDOM.CNode && ((TavrixCompactDOM.CNode) node).row >= 0) {
      TavrixCompactDOM.CNode n = (TavrixCompactDOM.CNode) node;
      return n.tree.elementSiblingIndex(n.row);
    }
    if (node == null || node.getNodeType() != Node.ELEMENT_NODE) return 0;
    String name = localName(node);
    String uri = node.getNamespaceURI();
    int index = 1;
    for (Node s = node.getPreviousSibling(); s != null; s = s.getPreviousSibling()) {
      if (s.getNodeType() == Node.ELEMENT_NODE && name.equals(localName(s)) && same(uri, s.getNamespaceURI())) {
        ++index;
      }
    }
    return index;
  }

  private static String localName(Node node) {
    String local = node.getLocalName();
    return local != null ? local : node.getNodeName();
  }

  private static boolean same(String a, String b) { return a == null ? b == null : a.equals(b); }

  /** The 0-based position of the node among its parent's children; -1 without a parent. */
  public static int getIndex_STATIC_(Node node) {
    if (node instanceof TavrixCompactDOM.CNode && ((TavrixCompactDOM.CNode) node).row >= 0) {
      TavrixCompactDOM.CNode n = (TavrixCompactDOM.CNode) node;
      return n.tree.index(n.row);
    }
    if (node == null || node.getParentNode() == null) return -1;
    int index = 0;
    for (Node s = node.getPreviousSibling(); s != null; s = s.getPreviousSibling()) ++index;
    return index;
  }

  /**
   * The wanted-th (from 1) child of the node among those a node address
   * counts when it is looked up (elements, CDATA sections, entity
   * references, comments, processing instructions other than "xml"); null
   * beyond the last. A compact tree answers through its child index.
   */
  public static Node getCountedChild_STATIC_(Node node, int wanted) {
    if (node == null || wanted < 1) return null;
    if (node instanceof TavrixCompactDOM.CNode && ((TavrixCompactDOM.CNode) node).row >= 0) {
      TavrixCompactDOM.CNode n = (TavrixCompactDOM.CNode) node;
      return n.tree.node(n.tree.countedChild(n.row, wanted));
    }
    int seen = 0;
    for (Node c = node.getFirstChild(); c != null; c = c.getNextSibling()) {
      if (countedForLookup(c) && ++seen == wanted) return c;
    }
    return null;
  }

  private static boolean countedForLookup(Node node) {
    return countedForLookup(node.getNodeType(), node.getNodeName());
  }

  // Whether an address lookup counts a child of this kind and name: every
  // element, CDATA section, entity reference, comment and processing
  // instruction but the XML declaration.
  static boolean countedForLookup(short kind, String name) {
    switch (kind) {
      case Node.ELEMENT_NODE:
      case Node.CDATA_SECTION_NODE:
      case Node.ENTITY_REFERENCE_NODE:
      case Node.COMMENT_NODE:
        return true;
      case Node.PROCESSING_INSTRUCTION_NODE:
        return !"xml".equals(name);
      default:
        return false;
    }
  }


  /** The node value without tabs, line feeds, carriage returns and blanks at both ends; null for none. */
  public static String getNodeValueSHORT_STATIC_(Node node) {
    if (node == null) return null;
    String value = node.getNodeValue();
    if (value == null) return null;
    int begin = 0;
    int end = value.length();
    while (begin < end && blank(value.charAt(begin))) ++begin;
    while (end > begin && blank(value.charAt(end - 1))) --end;
    return value.substring(begin, end);
  }

  private static boolean blank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

  /** An attribute's element, any other node's parent; null for none. */
  public static Node getOwnerNode_STATIC_(Node node) {
    if (node == null) return null;
    if (node.getNodeType() == Node.ATTRIBUTE_NODE) return ((Attr) node).getOwnerElement();
    return node.getParentNode();
  }

  /**
   * A node with children: every descendant without children holds white
   * space only; a node without children: its value (up to a first U+0000)
   * is white space in the wide sense, and a null value counts as white space.
   */
  public static boolean isWhitespaceOnly_STATIC_(Node node) {
    if (node == null) return true;
    if (node.getFirstChild() == null) return leafIsWhitespace(node);
    // Depth first over the descendants, without recursion.
    // Nodes compare with isSameNode: a compact tree hands out a new view of
    // a node at each step.
    Node n = node.getFirstChild();
    while (n != null && !n.isSameNode(node)) {
      Node child = n.getFirstChild();
      if (child != null) {
        n = child;
        continue;
      }
      if (!leafIsWhitespace(n)) return false;
      while (!n.isSameNode(node) && n.getNextSibling() == null) n = n.getParentNode();
      if (!n.isSameNode(node)) n = n.getNextSibling();
    }
    return true;
  }

  private static boolean leafIsWhitespace(Node node) {
    String value = node.getNodeValue();
    if (value == null) return true;
    for (int i = 0; i < value.length(); ++i) {
      char c = value.charAt(i);
      if (c == 0) break;
      if (!wideWhitespace(c)) return false;
    }
    return true;
  }

  private static boolean wideWhitespace(char c) {
    return (c >= 0x0009 && c <= 0x000D) || (c >= 0x001C && c <= 0x0020) || c == 0x1680 || c == 0x180E
        || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x205F || c == 0x3000;
  }
}
