import java.util.ArrayList;
import java.util.List;
import org.w3c.dom.Node;

/**
 * The result of an XPath evaluation: per item (from 0) its node (null for an
 * item that is no node), its text, its kind, its route and its position.
 *
 * Kinds: a node's W3C node type (1 to 12); ATOMIC for any other value. The
 * route is the producer's text for where the item lies (for a node, a path
 * from the document down); the native side shows it unchanged.
 *
 * Reading outside the list gives null, -1 or empty answers; nothing throws.
 */
public final class TavrixXPathList {
  /** The kind of an item that is no node. */
  public static final int ATOMIC = 0;

  private static final class Item {
    final Node node;
    final String text;
    final int type;
    final String route;
    final TavrixXMLMoodyPint pint;

    Item(Node node, String text, int type, String route, TavrixXMLMoodyPint pint) {
      this.node = node;
      this.text = text;
      this.type = type;
      this.route = route;
      this.pint = pint;
    }
  }

  private final List<Item> items = new ArrayList<>();

  public TavrixXPathList() {}

  public synchronized void add(Node node, String text, int type, String route, TavrixXMLMoodyPint pint) {
    items.add(new Item(node, text, type, route, pint));
  }

  /** A node item, its kind and position taken from the node and its tree. */
  public void addNode(Node node, String text, String route) {
    add(node, text, node.getNodeType(), route, TavrixXMLDOM.getXMLMoodyPint_STATIC_(node));
  }

  /** An item that is no node. */
  public void addAtomic(String text) { add(null, text, ATOMIC, null, null); }

  private synchronized Item at(int index) { return index >= 0 && index < items.size() ? items.get(index) : null; }

  public synchronized int getLength() { return items.size(); }

  public Node item(int index) {
    Item i = at(index);
    return i == null ? null : i.node;
  }

  public String itemText(int index) {
    Item i = at(index);
    return i == null ? null : i.text;
  }

  public int itemType(int index) {
    Item i = at(index);
    return i == null ? -1 : i.type;
  }

  public String route(int index) {
    Item i = at(index);
    return i == null ? null : i.route;
  }

  public TavrixXMLMoodyPint xmlMoodyPint(int index) {
    Item i = at(index);
    return i == null ? null : i.pint;
  }

  /** The index of the first item that is the node; -1 for none. */
  public synchronized int find(Node node) {
    if (node == null) return -1;
    for (int i = 0; i < items.size(); ++i) {
      Node n = items.get(i).node;
      if (n != null && n.isSameNode(node)) return i;
    }
    return -1;
  }

  /** The index of the first item at the position; -1 for none. */
  public synchronized int find(int line, int linepos, int round) {
    for (int i = 0; i < items.size(); ++i) {
      TavrixXMLMoodyPint p = items.get(i).pint;
      if (p != null && p.isAt(line, linepos, round)) return i;
    }
    return -1;
  }
}
