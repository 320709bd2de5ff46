import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import javax.xml.XMLConstants;
import org.w3c.dom.Attr;
import org.w3c.dom.CDATASection;
import org.w3c.dom.Comment;
import org.w3c.dom.DOMConfiguration;
import org.w3c.dom.DOMException;
import org.w3c.dom.DOMImplementation;
import org.w3c.dom.Document;
import org.w3c.dom.DocumentFragment;
import org.w3c.dom.DocumentType;
import org.w3c.dom.Element;
import org.w3c.dom.EntityReference;
import org.w3c.dom.NamedNodeMap;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;
import org.w3c.dom.ProcessingInstruction;
import org.w3c.dom.Text;
import org.w3c.dom.TypeInfo;
import org.w3c.dom.UserDataHandler;

/**
 * A read-mostly W3C DOM tree held in flat arrays: one row per node (its kind,
 * parent, neighbours, name, value extent and position) in columns whose
 * pages are as narrow as their values allow, names shared through a name
 * table, and every value in one paged character store of UTF-8-like bytes
 * (the 100 MiB test document: 5.6 million rows in 134 MiB instead of 283
 * with four-byte columns and UTF-16 values). No object
 * exists per node while nobody looks at it: navigation hands out a small view
 * object (a row number and the tree) each time, so two views of one node are
 * equal and isSameNode, not identical.
 *
 * Rows are in document order, an element's attributes in the rows right
 * after it. The attribute map gives them ordered by name, as the JDK's DOM
 * does. Changes are limited to what callers of the trees use: a node's value
 * (written anew at the end of the store), an element's name, and removing a
 * named attribute; every other change raises NOT_SUPPORTED_ERR.
 */
public final class TavrixCompactDOM {
  // Node kinds as in org.w3c.dom.Node; 0 is a removed attribute.
  private static final byte REMOVED = 0;

  /**
   * A column of ints in pages of 2 Ki entries, each page as narrow as its
   * values allow: it starts with a byte per entry and widens to two or four
   * bytes when a value does not fit. A narrow entry holds 0 for the
   * column's default value, its highest code for the one far value the page
   * may keep beside its base (the row of the root element, parent of rows
   * all over the document), else 1 plus the value's distance above the
   * page's base; a four-byte page holds the values themselves. A relative
   * column keeps a row's value as its distance from the row (a row's parent
   * and siblings lie near it), so that most of its pages stay narrow. Rows
   * of a large tree take a byte or two in most columns instead of four.
   */
  static final class Ints {
    private static final int SHIFT = 11;
    private static final int SIZE = 1 << SHIFT;
    private static final int MASK = SIZE - 1;
    private static final int NO_BASE = Integer.MIN_VALUE;
    private final int dflt;
    private final boolean relative;
    private byte[][] bytes = new byte[16][];
    private short[][] shorts = new short[16][];
    private int[][] ints = new int[16][];
    private int[] bases = new int[16];
    private int[] fars = new int[16];
    private boolean[] hasFar = new boolean[16];

    /** A column whose unset entries read dflt; relative: values are rows near the entry's row, dflt none. */
    Ints(int dflt, boolean relative) {
      this.dflt = dflt;
      this.relative = relative;
      java.util.Arrays.fill(bases, NO_BASE);
    }

    int get(int i) {
      int p = i >>> SHIFT;
      if (p >= bases.length) return dflt;
      int j = i & MASK;
      int code;
      int far;
      byte[] b = bytes[p];
      if (b != null) {
        code = b[j] & 0xFF;
        far = 0xFF;
      } else {
        short[] s = shorts[p];
        if (s != null) {
          code = s[j] & 0xFFFF;
          far = 0xFFFF;
        } else {
          int[] w = ints[p];
          return w != null ? w[j] : dflt;
        }
      }
      if (code == 0) return dflt;
      if (code == far) return fars[p];
      int q = bases[p] + code - 1;
      return relative ? q + i : q;
    }

    void set(int i, int v) {
      int p = i >>> SHIFT;
      if (p >= bases.length) grow(p);
      int j = i & MASK;
      int[] w = ints[p];
      if (w != null) {
        w[j] = v;
        return;
      }
      if (bytes[p] == null && shorts[p] == null) {
        // A new page starts as wide as the one before it ended: neighbouring
        // rows have values alike, and a page seldom has to widen then.
        if (p > 0 && ints[p - 1] != null) {
          ints[p] = new int[SIZE];
          if (dflt != 0) java.util.Arrays.fill(ints[p], dflt);
          ints[p][j] = v;
          return;
        }
        if (p > 0 && shorts[p - 1] != null) {
          shorts[p] = new short[SIZE];
        } else {
          bytes[p] = new byte[SIZE];
        }
      }
      int far = bytes[p] != null ? 0xFF : 0xFFFF;
      if (v == dflt) {
        store(p, j, 0);
        return;
      }
      if (hasFar[p] && v == fars[p]) {
        store(p, j, far);
        return;
      }
      int q = relative ? v - i : v;
      if (bases[p] == NO_BASE && q != NO_BASE) {
        // The first value: a quarter of the codes below it, the rest above.
        long low = (long) q - (far - 1) / 4;
        bases[p] = low > NO_BASE ? (int) low : q;
      }
      long code = bases[p] == NO_BASE ? 0 : (long) q - bases[p] + 1;
      if (code >= 1 && code < far) {
        store(p, j, (int) code);
      } else if (!hasFar[p]) {
        hasFar[p] = true;
        fars[p] = v;
        store(p, j, far);
      } else {
        repack(p, j, i, v, q);
      }
    }

    private void store(int p, int j, int code) {
      if (bytes[p] != null) {
        bytes[p][j] = (byte) code;
      } else {
        shorts[p][j] = (short) code;
      }
    }

    private void grow(int p) {
      int n = Math.max(bases.length * 2, p + 1);
      int old = bases.length;
      bytes = java.util.Arrays.copyOf(bytes, n);
      shorts = java.util.Arrays.copyOf(shorts, n);
      ints = java.util.Arrays.copyOf(ints, n);
      bases = java.util.Arrays.copyOf(bases, n);
      fars = java.util.Arrays.copyOf(fars, n);
      hasFar = java.util.Arrays.copyOf(hasFar, n);
      java.util.Arrays.fill(bases, old, n, NO_BASE);
    }

    // The page anew with room for the new value v at entry j: the far value
    // is the one (the kept one, or the value at either end of the rest)
    // whose leaving out leaves the smallest span; the narrowest width whose
    // codes below the far code span the other values, its base lowered by
    // half the spare codes so that later values below the lowest so far
    // seldom repack it again.
    private void repack(int p, int j, int i, int v, int q) {
      int first = i - j;
      int[] values = new int[SIZE];
      for (int k = 0; k < SIZE; ++k) values[k] = k == j ? v : get(first + k);
      int atLow = v;
      int atHigh = v;
      int lowest = q;
      int highest = q;
      for (int k = 0; k < SIZE; ++k) {
        if (values[k] == dflt) continue;
        int held = relative ? values[k] - (first + k) : values[k];
        if (held < lowest) {
          lowest = held;
          atLow = values[k];
        }
        if (held > highest) {
          highest = held;
          atHigh = values[k];
        }
      }
      boolean keepFar = false;
      int far = 0;
      long low = 0;
      long span = Long.MAX_VALUE;
      int[] candidates = hasFar[p] ? new int[] {fars[p], atLow, atHigh} : new int[] {atLow, atHigh};
      for (int candidate : candidates) {
        long l = Long.MAX_VALUE;
        long h = Long.MIN_VALUE;
        for (int k = 0; k < SIZE; ++k) {
          int value = values[k];
          if (value == dflt || value == candidate) continue;
          long held = relative ? (long) value - (first + k) : value;
          l = Math.min(l, held);
          h = Math.max(h, held);
        }
        long s = l > h ? 1 : h - l + 1;
        if (s < span) {
          span = s;
          low = l > h ? 0 : l;
          far = candidate;
          keepFar = true;
        }
      }
      // The lowest int stands for "no base": a page holding it is wide.
      int top = low == NO_BASE ? 0 : span < 0xFF ? 0xFF : span < 0xFFFF ? 0xFFFF : 0;
      bytes[p] = null;
      shorts[p] = null;
      if (top == 0) {
        ints[p] = values;
        return;
      }
      hasFar[p] = keepFar;
      fars[p] = far;
      long lowered = low - (top - 1 - span) / 2;
      int base = lowered > NO_BASE ? (int) lowered : (int) low;
      bases[p] = base;
      if (top == 0xFF) {
        bytes[p] = new byte[SIZE];
      } else {
        shorts[p] = new short[SIZE];
      }
      for (int k = 0; k < SIZE; ++k) {
        int value = values[k];
        int code;
        if (value == dflt) {
          code = 0;
        } else if (value == far) {
          code = top;
        } else {
          code = (int) ((relative ? (long) value - (first + k) : value) - base + 1);
        }
        store(p, k, code);
      }
    }
  }

  /** A column of bytes in pages of 64 Ki entries. */
  static final class Bytes {
    private static final int SHIFT = 16;
    private static final int MASK = (1 << SHIFT) - 1;
    private byte[][] pages = new byte[16][];

    byte get(int i) { return pages[i >>> SHIFT][i & MASK]; }

    void set(int i, byte v) {
      int p = i >>> SHIFT;
      if (p >= pages.length) pages = java.util.Arrays.copyOf(pages, pages.length * 2);
      if (pages[p] == null) pages[p] = new byte[MASK + 1];
      pages[p][i & MASK] = v;
    }
  }

  /**
   * Characters in pages of 1 MiB of bytes, appended at the end: each UTF-16
   * unit in one to three bytes, as UTF-8 writes a character below U+10000
   * (a surrogate by itself, so that a pair split between two appends comes
   * back whole). A value is the offset of its first byte and its length in
   * units; mostly ASCII text takes little more than a byte per character.
   */
  static final class Chars {
    private static final int SHIFT = 20;
    private static final int SIZE = 1 << SHIFT;
    private static final int MASK = SIZE - 1;
    private byte[][] pages = new byte[16][];
    private long length;

    /** The bytes held, the offset the next value starts at. */
    long length() { return length; }

    void append(char[] ch, int start, int count) {
      int k = start;
      int end = start + count;
      while (k < end) {
        // Straight into the page while three bytes a unit surely fit.
        int p = (int) (length >>> SHIFT);
        int at = (int) (length & MASK);
        if (p >= pages.length) pages = java.util.Arrays.copyOf(pages, pages.length * 2);
        byte[] page = pages[p];
        if (page == null) page = pages[p] = new byte[SIZE];
        int stop = Math.min(end, k + (SIZE - at) / 3);
        if (stop == k) {
          appendUnit(ch[k++]);
          continue;
        }
        for (; k < stop; ++k) {
          char c = ch[k];
          if (c < 0x80) {
            page[at++] = (byte) c;
          } else if (c < 0x800) {
            page[at++] = (byte) (0xC0 | c >>> 6);
            page[at++] = (byte) (0x80 | c & 0x3F);
          } else {
            page[at++] = (byte) (0xE0 | c >>> 12);
            page[at++] = (byte) (0x80 | c >>> 6 & 0x3F);
            page[at++] = (byte) (0x80 | c & 0x3F);
          }
        }
        length = ((long) p << SHIFT) + at;
      }
    }

    // One unit at the end of a page, byte by byte across its edge.
    private void appendUnit(char c) {
      if (c < 0x80) {
        put(c);
      } else if (c < 0x800) {
        put(0xC0 | c >>> 6);
        put(0x80 | c & 0x3F);
      } else {
        put(0xE0 | c >>> 12);
        put(0x80 | c >>> 6 & 0x3F);
        put(0x80 | c & 0x3F);
      }
    }

    /** Appends the string's characters through a small buffer (no copy of the whole string). */
    void append(String s) {
      int n = s.length();
      for (int start = 0; start < n; start += scratch.length) {
        int k = Math.min(scratch.length, n - start);
        s.getChars(start, start + k, scratch, 0);
        append(scratch, 0, k);
      }
    }

    private final char[] scratch = new char[1024];

    private void put(int b) {
      int p = (int) (length >>> SHIFT);
      if (p >= pages.length) pages = java.util.Arrays.copyOf(pages, pages.length * 2);
      byte[] page = pages[p];
      if (page == null) page = pages[p] = new byte[SIZE];
      page[(int) (length & MASK)] = (byte) b;
      ++length;
    }

    /** The count units that start at the byte offset from. */
    String get(long from, int count) {
      if (count == 0) return "";
      char[] out = new char[count];
      int p = (int) (from >>> SHIFT);
      int at = (int) (from & MASK);
      byte[] page = pages[p];
      for (int done = 0; done < count; ++done) {
        if (at == SIZE) {
          page = pages[++p];
          at = 0;
        }
        int b = page[at++];
        if (b >= 0) {
          out[done] = (char) b;
          continue;
        }
        int more = (b & 0xE0) == 0xC0 ? 1 : 2;
        int c = b & (more == 1 ? 0x1F : 0x0F);
        for (int m = 0; m < more; ++m) {
          if (at == SIZE) {
            page = pages[++p];
            at = 0;
          }
          c = c << 6 | page[at++] & 0x3F;
        }
        out[done] = (char) c;
      }
      return new String(out);
    }
  }

  // ---- the tree's columns ----
  private byte[] kinds = new byte[1 << 10];
  private final Ints parents = new Ints(-1, true);
  // A row's first child is the row after it and its attributes, when that
  // row is its child (rows are in document order); its last child is found
  // along the siblings. While building, the open elements' last children
  // are kept on a stack (openRows, openLast, openDepth).
  private int[] openRows = new int[64];
  private int[] openLast = new int[64];
  private int openDepth;
  private final Ints nextSiblings = new Ints(-1, true);
  private final Ints previousSiblings = new Ints(-1, true);
  // Element, attribute: the name's row in the name table; processing
  // instruction: the target's.
  private final Ints names = new Ints(-1, false);
  // Element: the number of attribute rows after it; valued nodes: the value's
  // length. Values start at valueStarts (in characters, unsigned: the store
  // holds up to 4 Gi characters).
  private final Ints counts = new Ints(0, false);
  private final Ints valueStarts = new Ints(0, false);
  private final Ints lines = new Ints(0, false);
  private final Ints columns = new Ints(0, false);
  // Rounds up to 126 in a byte; larger ones (a start tag with that many
  // attributes) in a map beside it.
  private static final byte ROUND_ELSEWHERE = 127;
  private final Bytes rounds = new Bytes();
  private final HashMap<Integer, Integer> largeRounds = new HashMap<>();
  private int size;
  private final Chars chars = new Chars();

  // ---- the name table: qualified name, namespace, local name, prefix ----
  private final List<String> qNames = new ArrayList<>();
  private final List<String> uris = new ArrayList<>();
  private final List<String> localNames = new ArrayList<>();
  private final List<String> prefixes = new ArrayList<>();
  private final List<Integer> sameQName = new ArrayList<>();  // the next row with the same qualified name, -1
  private final HashMap<String, Integer> nameRows = new HashMap<>();

  private String documentURI;
  private int doctypeRow = -1;
  private String doctypeName, doctypePublicId, doctypeSystemId;

  private final CDocument document = new CDocument(this);

  TavrixCompactDOM() {
    add(Node.DOCUMENT_NODE, -1);
    openRows[0] = 0;
    openLast[0] = -1;
    openDepth = 1;
  }

  /** The document node of the tree. */
  public Document getDocument() { return document; }

  // ---- building (TavrixXMLDOMBuilder) ----

  int size() { return size; }

  void setDocumentURI(String uri) { documentURI = uri; }

  /**
   * A new row of the kind, the last child of the parent (an attribute: not a
   * child); its row. The parent is the document or an element still open:
   * the latest element whose end has not yet been passed, or one of its
   * ancestors.
   */
  int add(short kind, int parent) {
    int row = size++;
    if (row >= kinds.length) kinds = java.util.Arrays.copyOf(kinds, kinds.length * 2);
    kinds[row] = (byte) kind;
    // A new row's entries in the other columns read their defaults (no
    // siblings, no name, no value, position 0:0) until they are set.
    parents.set(row, parent);
    rounds.set(row, (byte) -1);
    if (parent >= 0 && kind != Node.ATTRIBUTE_NODE) {
      while (openRows[openDepth - 1] != parent) --openDepth;
      int last = openLast[openDepth - 1];
      if (last >= 0) {
        nextSiblings.set(last, row);
        previousSiblings.set(row, last);
      }
      openLast[openDepth - 1] = row;
      if (kind == Node.ELEMENT_NODE) {
        if (openDepth == openRows.length) {
          openRows = java.util.Arrays.copyOf(openRows, openDepth * 2);
          openLast = java.util.Arrays.copyOf(openLast, openDepth * 2);
        }
        openRows[openDepth] = row;
        openLast[openDepth] = -1;
        ++openDepth;
      }
    }
    return row;
  }

  int firstChild(int row) {
    short k = kinds[row];
    if (k != Node.ELEMENT_NODE && k != Node.DOCUMENT_NODE) return -1;
    int next = row + 1 + (k == Node.ELEMENT_NODE ? counts.get(row) : 0);
    return next < size && parents.get(next) == row && kinds[next] != Node.ATTRIBUTE_NODE ? next : -1;
  }

  /** Found along the siblings, or in the child index past CHILD_INDEX_WALK of them. */
  int lastChild(int row) {
    int last = firstChild(row);
    if (last < 0) return -1;
    int steps = 0;
    for (int n = nextSiblings.get(last); n >= 0; n = nextSiblings.get(n)) {
      if (++steps == CHILD_INDEX_WALK) {
        int[] children = childIndex(row).children;
        return children[children.length - 1];
      }
      last = n;
    }
    return last;
  }

  void setPosition(int row, int line, int column, int round) {
    lines.set(row, line);
    columns.set(row, column);
    setRound(row, round);
  }

  void setRound(int row, int round) {
    if (round < ROUND_ELSEWHERE) {
      // Only a row that held a large round has an entry to drop: no boxed
      // key and no map look-up per node.
      if (rounds.get(row) == ROUND_ELSEWHERE) largeRounds.remove(row);
      rounds.set(row, (byte) round);
    } else {
      rounds.set(row, ROUND_ELSEWHERE);
      largeRounds.put(row, round);
    }
  }

  private int round(int row) {
    byte r = rounds.get(row);
    return r == ROUND_ELSEWHERE ? largeRounds.get(row) : r;
  }

  int parentOf(int row) { return parents.get(row); }

  /** The name table's row of a qualified name in a namespace (null or empty: none). */
  int name(String qName, String uri) {
    if (uri != null && uri.isEmpty()) uri = null;
    Integer first = nameRows.get(qName);
    int row = first == null ? -1 : first;
    for (int r = row; r >= 0; r = sameQName.get(r)) {
      if (same(uris.get(r), uri)) return r;
    }
    int made = qNames.size();
    int colon = qName.indexOf(':');
    qNames.add(qName);
    uris.add(uri);
    // As the JDK's DOM makes them: a name in no namespace keeps its whole
    // text as its local name.
    localNames.add(colon < 0 || uri == null ? qName : qName.substring(colon + 1));
    prefixes.add(colon < 0 || uri == null ? null : qName.substring(0, colon));
    sameQName.add(row);
    nameRows.put(qName, made);
    return made;
  }

  void setName(int row, int name) { names.set(row, name); }

  /** Starts the row's value at the end of the store. */
  void startValue(int row) {
    long at = chars.length();
    if (at >>> 32 != 0) throw new OutOfMemoryError("The document's text is too long for its tree.");
    valueStarts.set(row, (int) at);
    counts.set(row, 0);
  }

  /** Appends to the value of the row whose value was started last. */
  void appendValue(int row, char[] ch, int start, int length) {
    chars.append(ch, start, length);
    counts.set(row, counts.get(row) + length);
  }

  void setValue(int row, String value) {
    startValue(row);
    if (value == null) return;
    chars.append(value);
    counts.set(row, value.length());
  }

  void setAttributeCount(int element, int count) { counts.set(element, count); }

  /** Orders the attribute rows after the element by qualified name, as the JDK's attribute map does. */
  void sortAttributes(int element, int count) {
    for (int i = 1; i < count; ++i) {
      for (int j = element + 1 + i; j > element + 1 && qName(j - 1).compareTo(qName(j)) > 0; --j) swapRows(j - 1, j);
    }
  }

  private void swapRows(int a, int b) {
    swap(names, a, b);
    swap(counts, a, b);
    swap(valueStarts, a, b);
    swap(lines, a, b);
    swap(columns, a, b);
    int round = round(a);
    setRound(a, round(b));
    setRound(b, round);
  }

  private static void swap(Ints c, int a, int b) {
    int t = c.get(a);
    c.set(a, c.get(b));
    c.set(b, t);
  }

  void setDoctype(int row, String name, String publicId, String systemId) {
    doctypeRow = row;
    doctypeName = name;
    doctypePublicId = publicId;
    doctypeSystemId = systemId;
  }

  // ---- reading ----

  private static boolean same(String a, String b) { return a == null ? b == null : a.equals(b); }

  short kind(int row) { return kinds[row]; }

  private String qName(int row) { return qNames.get(names.get(row)); }

  private String value(int row) {
    return chars.get(valueStarts.get(row) & 0xFFFFFFFFL, counts.get(row));
  }

  /** The node's position, or null for a removed attribute. */
  TavrixXMLMoodyPint pint(int row) {
    return kinds[row] == REMOVED ? null : new TavrixXMLMoodyPint(lines.get(row), columns.get(row), round(row));
  }

  /**
   * The number of sibling rows before the row (no parent: -1): counted along
   * the previous siblings for a row near its parent's first child, else
   * found in the parent's child index.
   */
  int index(int row) {
    int parent = parents.get(row);
    if (parent < 0 || kinds[row] == Node.ATTRIBUTE_NODE) return -1;
    int index = 0;
    for (int s = previousSiblings.get(row); s >= 0; s = previousSiblings.get(s)) {
      if (++index == CHILD_INDEX_WALK) return java.util.Arrays.binarySearch(childIndex(parent).children, row);
    }
    return index;
  }

  // ---- the child index ----
  // A parent's child rows in order, and the places among them of the
  // children a node address counts (elements, CDATA sections, entity
  // references, comments, processing instructions other than "xml"): made
  // for a parent on the first question that would walk more than
  // CHILD_INDEX_WALK siblings, and kept (a tree's children never change once
  // it is built). Rows are in document order, so a parent's child rows
  // ascend and a child's place is a binary search among them.
  private static final int CHILD_INDEX_WALK = 64;

  static final class ChildIndex {
    final int[] children;
    final int[] counted;

    ChildIndex(int[] children, int[] counted) {
      this.children = children;
      this.counted = counted;
    }
  }

  private final java.util.concurrent.ConcurrentHashMap<Integer, ChildIndex> childIndexes =
      new java.util.concurrent.ConcurrentHashMap<>();

  ChildIndex childIndex(int parent) { return childIndexes.computeIfAbsent(parent, this::makeChildIndex); }

  private ChildIndex makeChildIndex(int parent) {
    int count = 0;
    int countedCount = 0;
    for (int c = firstChild(parent); c >= 0; c = nextSiblings.get(c)) {
      ++count;
      if (countedForLookup(c)) ++countedCount;
    }
    int[] children = new int[count];
    int[] counted = new int[countedCount];
    int i = 0;
    int k = 0;
    for (int c = firstChild(parent); c >= 0; c = nextSiblings.get(c), ++i) {
      children[i] = c;
      if (countedForLookup(c)) counted[k++] = i;
    }
    return new ChildIndex(children, counted);
  }

  private boolean countedForLookup(int row) {
    return TavrixXMLDOM.countedForLookup(kinds[row], kinds[row] == Node.PROCESSING_INSTRUCTION_NODE ? qName(row) : null);
  }


  /**
   * The row of the wanted-th (from 1) child that a node address counts, or
   * -1 beyond the last: along the siblings while that stays within
   * CHILD_INDEX_WALK steps, else through the parent's child index.
   */
  int countedChild(int parent, int wanted) {
    if (wanted < 1) return -1;
    int steps = 0;
    int seen = 0;
    for (int c = firstChild(parent); c >= 0; c = nextSiblings.get(c)) {
      if (countedForLookup(c) && ++seen == wanted) return c;
      if (++steps == CHILD_INDEX_WALK) {
        ChildIndex index = childIndex(parent);
        return wanted <= index.counted.length ? index.children[index.counted[wanted - 1]] : -1;
      }
    }
    return -1;
  }

  /** An element: 1 plus its preceding sibling elements of the same local name and namespace; else 0. */
  int elementSiblingIndex(int row) {
    if (kinds[row] != Node.ELEMENT_NODE) return 0;
    int name = names.get(row);
    String local = localNames.get(name);
    String uri = uris.get(name);
    int index = 1;
    for (int s = previousSiblings.get(row); s >= 0; s = previousSiblings.get(s)) {
      if (kinds[s] != Node.ELEMENT_NODE) continue;
      int other = names.get(s);
      if (other == name || (local.equals(localNames.get(other)) && same(uri, uris.get(other)))) ++index;
    }
    return index;
  }

  CNode node(int row) {
    if (row < 0) return null;
    switch (kinds[row]) {
      case Node.DOCUMENT_NODE: return document;
      case Node.ELEMENT_NODE: return new CElement(this, row);
      case Node.ATTRIBUTE_NODE: return new CAttr(this, row);
      case Node.TEXT_NODE: return new CText(this, row);
      case Node.CDATA_SECTION_NODE: return new CCDATASection(this, row);
      case Node.COMMENT_NODE: return new CComment(this, row);
      case Node.PROCESSING_INSTRUCTION_NODE: return new CProcessingInstruction(this, row);
      case Node.DOCUMENT_TYPE_NODE: return new CDocumentType(this, row);
      default: return null;
    }
  }

  private static DOMException notSupported() {
    return new DOMException(DOMException.NOT_SUPPORTED_ERR, "The tree does not support this change.");
  }

  private static DOMException readOnly() {
    return new DOMException(DOMException.NO_MODIFICATION_ALLOWED_ERR, "The tree does not support this change.");
  }

  /** The text of the row's descendant texts and sections, in document order. */
  private String textContent(int row) {
    StringBuilder b = new StringBuilder();
    int n = firstChild(row);
    while (n >= 0 && n != row) {
      short k = kinds[n];
      if (k == Node.TEXT_NODE || k == Node.CDATA_SECTION_NODE) b.append(value(n));
      int child = k == Node.ELEMENT_NODE ? firstChild(n) : -1;
      if (child >= 0) {
        n = child;
        continue;
      }
      while (n != row && nextSiblings.get(n) < 0) n = parents.get(n);
      if (n != row) n = nextSiblings.get(n);
    }
    return b.toString();
  }

  // The attribute rows of an element, present ones only.
  private int attributeCount(int element) {
    int count = 0;
    for (int i = 1, n = counts.get(element); i <= n; ++i) {
      if (kinds[element + i] == Node.ATTRIBUTE_NODE) ++count;
    }
    return count;
  }

  private int attributeRow(int element, int index) {
    if (index < 0) return -1;
    for (int i = 1, n = counts.get(element); i <= n; ++i) {
      if (kinds[element + i] == Node.ATTRIBUTE_NODE && index-- == 0) return element + i;
    }
    return -1;
  }

  private int attributeRowByName(int element, String qName) {
    for (int i = 1, n = counts.get(element); i <= n; ++i) {
      int r = element + i;
      if (kinds[r] == Node.ATTRIBUTE_NODE && qName(r).equals(qName)) return r;
    }
    return -1;
  }

  private int attributeRowByNameNS(int element, String uri, String local) {
    if (uri != null && uri.isEmpty()) uri = null;
    for (int i = 1, n = counts.get(element); i <= n; ++i) {
      int r = element + i;
      if (kinds[r] != Node.ATTRIBUTE_NODE) continue;
      int name = names.get(r);
      if (same(uris.get(name), uri) && localNames.get(name).equals(local)) return r;
    }
    return -1;
  }

  // The namespace a prefix (null: the default) is bound to at the row, from
  // the declarations of the row and its ancestors.
  private String lookupNamespace(int row, String prefix) {
    for (int e = row; e >= 0; e = parents.get(e)) {
      if (kinds[e] != Node.ELEMENT_NODE) continue;
      for (int i = 1, n = counts.get(e); i <= n; ++i) {
        int r = e + i;
        if (kinds[r] != Node.ATTRIBUTE_NODE) continue;
        String q = qName(r);
        if (prefix == null ? q.equals("xmlns") : q.equals("xmlns:" + prefix)) {
          String v = value(r);
          return v.isEmpty() ? null : v;
        }
      }
    }
    return null;
  }

  private List<Node> elementsByName(int row, String uri, String local, boolean byQName) {
    List<Node> found = new ArrayList<>();
    int n = firstChild(row);
    while (n >= 0 && n != row) {
      if (kinds[n] == Node.ELEMENT_NODE) {
        int name = names.get(n);
        boolean match = byQName
            ? local.equals("*") || qNames.get(name).equals(local)
            : (uri != null && uri.equals("*") || same(uris.get(name), uri != null && uri.isEmpty() ? null : uri))
                && (local.equals("*") || localNames.get(name).equals(local));
        if (match) found.add(node(n));
      }
      int child = firstChild(n);
      if (child >= 0) {
        n = child;
        continue;
      }
      while (n != row && nextSiblings.get(n) < 0) n = parents.get(n);
      if (n != row) n = nextSiblings.get(n);
    }
    return found;
  }

  // ---- views ----

  /** A list over a fixed set of nodes. */
  static final class CList implements NodeList {
    private final List<Node> nodes;

    CList(List<Node> nodes) { this.nodes = nodes; }

    @Override public Node item(int index) { return index < 0 || index >= nodes.size() ? null : nodes.get(index); }
    @Override public int getLength() { return nodes.size(); }
  }

  /**
   * The children of a row: sequential reads walk on from the last item, a
   * jump of more than CHILD_INDEX_WALK children reads the parent's child
   * index, and so does the length of a row with more children than that.
   */
  static final class CChildList implements NodeList {
    private final TavrixCompactDOM tree;
    private final int row;
    private int lastIndex = -1;
    private int lastRow = -1;

    CChildList(TavrixCompactDOM tree, int row) {
      this.tree = tree;
      this.row = row;
    }

    @Override public Node item(int index) {
      if (index < 0) return null;
      int r;
      int i;
      if (lastRow >= 0 && index >= lastIndex && index - lastIndex <= CHILD_INDEX_WALK) {
        r = lastRow;
        i = lastIndex;
      } else if (index > CHILD_INDEX_WALK) {
        int[] children = tree.childIndex(row).children;
        if (index >= children.length) return null;
        r = children[index];
        i = index;
      } else {
        r = tree.firstChild(row);
        i = 0;
      }
      while (r >= 0 && i < index) {
        r = tree.nextSiblings.get(r);
        ++i;
      }
      if (r < 0) return null;
      lastIndex = i;
      lastRow = r;
      return tree.node(r);
    }

    @Override public int getLength() {
      int count = 0;
      for (int r = tree.firstChild(row); r >= 0; r = tree.nextSiblings.get(r)) {
        if (++count > CHILD_INDEX_WALK) return tree.childIndex(row).children.length;
      }
      return count;
    }
  }

  /** The attributes of an element. */
  static final class CAttributeMap implements NamedNodeMap {
    private final TavrixCompactDOM tree;
    private final int element;

    CAttributeMap(TavrixCompactDOM tree, int element) {
      this.tree = tree;
      this.element = element;
    }

    @Override public Node getNamedItem(String name) { return tree.node(tree.attributeRowByName(element, name)); }
    @Override public Node item(int index) { return tree.node(tree.attributeRow(element, index)); }
    @Override public int getLength() { return tree.attributeCount(element); }

    @Override public Node getNamedItemNS(String uri, String local) {
      return tree.node(tree.attributeRowByNameNS(element, uri, local));
    }

    @Override public Node removeNamedItem(String name) {
      int r = tree.attributeRowByName(element, name);
      if (r < 0) throw new DOMException(DOMException.NOT_FOUND_ERR, "No attribute " + name + ".");
      return tree.removeAttribute(r);
    }

    @Override public Node removeNamedItemNS(String uri, String local) {
      int r = tree.attributeRowByNameNS(element, uri, local);
      if (r < 0) throw new DOMException(DOMException.NOT_FOUND_ERR, "No attribute " + local + ".");
      return tree.removeAttribute(r);
    }

    @Override public Node setNamedItem(Node arg) { throw notSupported(); }
    @Override public Node setNamedItemNS(Node arg) { throw notSupported(); }
  }

  /** The empty maps of the document type (entities and notations are not kept). */
  static final class CEmptyMap implements NamedNodeMap {
    @Override public Node getNamedItem(String name) { return null; }
    @Override public Node getNamedItemNS(String uri, String local) { return null; }
    @Override public Node item(int index) { return null; }
    @Override public int getLength() { return 0; }
    @Override public Node removeNamedItem(String name) { throw readOnly(); }
    @Override public Node removeNamedItemNS(String uri, String local) { throw readOnly(); }
    @Override public Node setNamedItem(Node arg) { throw readOnly(); }
    @Override public Node setNamedItemNS(Node arg) { throw readOnly(); }
  }

  // A removed attribute keeps its row (its element's rows stay in place) and
  // answers as a node of its own: the view handed out holds the values.
  private Node removeAttribute(int row) {
    CDetachedAttr detached = new CDetachedAttr(this, qName(row), value(row), names.get(row));
    kinds[row] = REMOVED;
    return detached;
  }

  /** The ground of every view: a row of a tree. */
  abstract static class CNode implements Node {
    final TavrixCompactDOM tree;
    final int row;

    CNode(TavrixCompactDOM tree, int row) {
      this.tree = tree;
      this.row = row;
    }

    @Override public boolean equals(Object o) {
      return o instanceof CNode && ((CNode) o).tree == tree && ((CNode) o).row == row;
    }

    @Override public int hashCode() { return System.identityHashCode(tree) * 31 + row; }

    @Override public String getNodeName() {
      switch (getNodeType()) {
        case Node.TEXT_NODE: return "#text";
        case Node.CDATA_SECTION_NODE: return "#cdata-section";
        case Node.COMMENT_NODE: return "#comment";
        default: return tree.qName(row);
      }
    }

    @Override public String getNodeValue() { return tree.value(row); }

    @Override public void setNodeValue(String value) { tree.setValue(row, value); }

    @Override public short getNodeType() { return tree.kinds[row]; }

    @Override public Node getParentNode() { return tree.node(tree.parents.get(row)); }
    @Override public NodeList getChildNodes() { return new CChildList(tree, row); }
    @Override public Node getFirstChild() { return tree.node(tree.firstChild(row)); }
    @Override public Node getLastChild() { return tree.node(tree.lastChild(row)); }
    @Override public Node getPreviousSibling() { return tree.node(tree.previousSiblings.get(row)); }
    @Override public Node getNextSibling() { return tree.node(tree.nextSiblings.get(row)); }
    @Override public NamedNodeMap getAttributes() { return null; }
    @Override public Document getOwnerDocument() { return tree.document; }
    @Override public boolean hasChildNodes() { return tree.firstChild(row) >= 0; }
    @Override public boolean hasAttributes() { return false; }
    @Override public String getNamespaceURI() { return null; }
    @Override public String getPrefix() { return null; }
    @Override public void setPrefix(String prefix) { throw notSupported(); }
    @Override public String getLocalName() { return null; }
    @Override public String getBaseURI() { return tree.documentURI; }
    @Override public String getTextContent() { return getNodeValue(); }
    @Override public void setTextContent(String text) { throw notSupported(); }
    @Override public boolean isSameNode(Node other) { return equals(other); }
    @Override public boolean isSupported(String feature, String version) { return false; }
    @Override public Object getFeature(String feature, String version) { return null; }
    @Override public Object setUserData(String key, Object data, UserDataHandler handler) { throw notSupported(); }
    @Override public Object getUserData(String key) { return null; }
    @Override public Node insertBefore(Node n, Node ref) { throw notSupported(); }
    @Override public Node replaceChild(Node n, Node old) { throw notSupported(); }
    @Override public Node removeChild(Node old) { throw notSupported(); }
    @Override public Node appendChild(Node n) { throw notSupported(); }
    @Override public Node cloneNode(boolean deep) { throw notSupported(); }
    @Override public void normalize() {}

    @Override public String lookupNamespaceURI(String prefix) {
      return tree.lookupNamespace(getNodeType() == Node.ATTRIBUTE_NODE ? tree.parents.get(row) : row,
                                  prefix == null || prefix.isEmpty() ? null : prefix);
    }

    @Override public boolean isDefaultNamespace(String uri) { return same(lookupNamespaceURI(null), uri); }

    @Override public String lookupPrefix(String uri) {
      if (uri == null) return null;
      for (int e = getNodeType() == Node.ATTRIBUTE_NODE ? tree.parents.get(row) : row; e >= 0;
           e = tree.parents.get(e)) {
        if (tree.kinds[e] != Node.ELEMENT_NODE) continue;
        for (int i = 1, n = tree.counts.get(e); i <= n; ++i) {
          int r = e + i;
          if (tree.kinds[r] == Node.ATTRIBUTE_NODE && tree.qName(r).startsWith("xmlns:") && tree.value(r).equals(uri)) {
            String prefix = tree.qName(r).substring(6);
            if (uri.equals(lookupNamespaceURI(prefix))) return prefix;
          }
        }
      }
      return null;
    }

    @Override public short compareDocumentPosition(Node other) {
      if (!(other instanceof CNode) || ((CNode) other).tree != tree) {
        return DOCUMENT_POSITION_DISCONNECTED | DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC;
      }
      int o = ((CNode) other).row;
      if (o == row) return 0;
      boolean otherIsAncestor = false;
      boolean otherIsDescendant = false;
      for (int p = tree.parents.get(row); p >= 0; p = tree.parents.get(p)) otherIsAncestor |= p == o;
      for (int p = tree.parents.get(o); p >= 0; p = tree.parents.get(p)) otherIsDescendant |= p == row;
      if (otherIsAncestor) return DOCUMENT_POSITION_CONTAINS | DOCUMENT_POSITION_PRECEDING;
      if (otherIsDescendant) return DOCUMENT_POSITION_CONTAINED_BY | DOCUMENT_POSITION_FOLLOWING;
      return o < row ? DOCUMENT_POSITION_PRECEDING : DOCUMENT_POSITION_FOLLOWING;
    }

    @Override public boolean isEqualNode(Node other) {
      if (other == null || other.getNodeType() != getNodeType()) return false;
      if (!same(getNodeName(), other.getNodeName()) || !same(getNodeValue(), other.getNodeValue())) return false;
      if (!same(getNamespaceURI(), other.getNamespaceURI()) || !same(getLocalName(), other.getLocalName())) {
        return false;
      }
      NodeList a = getChildNodes();
      NodeList b = other.getChildNodes();
      if (a.getLength() != b.getLength()) return false;
      for (int i = 0; i < a.getLength(); ++i) {
        if (!a.item(i).isEqualNode(b.item(i))) return false;
      }
      NamedNodeMap x = getAttributes();
      NamedNodeMap y = other.getAttributes();
      if (x == null || y == null) return x == y;
      if (x.getLength() != y.getLength()) return false;
      for (int i = 0; i < x.getLength(); ++i) {
        Node n = y.getNamedItem(x.item(i).getNodeName());
        if (n == null || !x.item(i).isEqualNode(n)) return false;
      }
      return true;
    }

    @Override public String toString() { return "[" + getNodeName() + ": " + getNodeValue() + "]"; }
  }

  /** A character data node: text, CDATA section or comment. */
  abstract static class CCharacterData extends CNode implements org.w3c.dom.CharacterData {
    CCharacterData(TavrixCompactDOM tree, int row) { super(tree, row); }

    @Override public String getData() { return getNodeValue(); }
    @Override public void setData(String data) { setNodeValue(data); }
    @Override public int getLength() { return tree.counts.get(row); }

    @Override public String substringData(int offset, int count) {
      String data = getData();
      if (offset < 0 || offset > data.length() || count < 0) {
        throw new DOMException(DOMException.INDEX_SIZE_ERR, "The offset is outside the data.");
      }
      return data.substring(offset, Math.min(data.length(), offset + count));
    }

    @Override public void appendData(String arg) { throw notSupported(); }
    @Override public void insertData(int offset, String arg) { throw notSupported(); }
    @Override public void deleteData(int offset, int count) { throw notSupported(); }
    @Override public void replaceData(int offset, int count, String arg) { throw notSupported(); }
  }

  static class CText extends CCharacterData implements Text {
    CText(TavrixCompactDOM tree, int row) { super(tree, row); }

    @Override public Text splitText(int offset) { throw notSupported(); }
    @Override public boolean isElementContentWhitespace() { return false; }
    @Override public String getWholeText() { return getData(); }
    @Override public Text replaceWholeText(String content) { throw notSupported(); }
  }

  static final class CCDATASection extends CText implements CDATASection {
    CCDATASection(TavrixCompactDOM tree, int row) { super(tree, row); }
  }

  static final class CComment extends CCharacterData implements Comment {
    CComment(TavrixCompactDOM tree, int row) { super(tree, row); }
  }

  static final class CProcessingInstruction extends CNode implements ProcessingInstruction {
    CProcessingInstruction(TavrixCompactDOM tree, int row) { super(tree, row); }

    @Override public String getTarget() { return getNodeName(); }
    @Override public String getData() { return getNodeValue(); }
    @Override public void setData(String data) { setNodeValue(data); }
  }

  static final class CDocumentType extends CNode implements DocumentType {
    CDocumentType(TavrixCompactDOM tree, int row) { super(tree, row); }

    @Override public String getNodeName() { return tree.doctypeName; }
    @Override public String getNodeValue() { return null; }
    @Override public void setNodeValue(String value) {}
    @Override public String getTextContent() { return null; }
    @Override public String getName() { return tree.doctypeName; }
    @Override public NamedNodeMap getEntities() { return new CEmptyMap(); }
    @Override public NamedNodeMap getNotations() { return new CEmptyMap(); }
    @Override public String getPublicId() { return tree.doctypePublicId; }
    @Override public String getSystemId() { return tree.doctypeSystemId; }
    @Override public String getInternalSubset() { return null; }
  }

  static final class CElement extends CNode implements Element {
    CElement(TavrixCompactDOM tree, int row) { super(tree, row); }

    private int nameRow() { return tree.names.get(row); }

    @Override public String getNodeValue() { return null; }
    @Override public void setNodeValue(String value) {}
    @Override public String getTextContent() { return tree.textContent(row); }
    @Override public String getTagName() { return getNodeName(); }
    @Override public String getNamespaceURI() { return tree.uris.get(nameRow()); }
    @Override public String getPrefix() { return tree.prefixes.get(nameRow()); }
    @Override public String getLocalName() { return tree.localNames.get(nameRow()); }
    @Override public NamedNodeMap getAttributes() { return new CAttributeMap(tree, row); }
    @Override public boolean hasAttributes() { return tree.attributeCount(row) > 0; }

    @Override public String getAttribute(String name) {
      int r = tree.attributeRowByName(row, name);
      return r < 0 ? "" : tree.value(r);
    }

    @Override public String getAttributeNS(String uri, String local) {
      int r = tree.attributeRowByNameNS(row, uri, local);
      return r < 0 ? "" : tree.value(r);
    }

    @Override public Attr getAttributeNode(String name) {
      return (Attr) tree.node(tree.attributeRowByName(row, name));
    }

    @Override public Attr getAttributeNodeNS(String uri, String local) {
      return (Attr) tree.node(tree.attributeRowByNameNS(row, uri, local));
    }

    @Override public boolean hasAttribute(String name) { return tree.attributeRowByName(row, name) >= 0; }

    @Override public boolean hasAttributeNS(String uri, String local) {
      return tree.attributeRowByNameNS(row, uri, local) >= 0;
    }

    @Override public NodeList getElementsByTagName(String name) {
      return new CList(tree.elementsByName(row, null, name, true));
    }

    @Override public NodeList getElementsByTagNameNS(String uri, String local) {
      return new CList(tree.elementsByName(row, uri, local, false));
    }

    @Override public TypeInfo getSchemaTypeInfo() { return null; }
    @Override public void setAttribute(String name, String value) { throw notSupported(); }
    @Override public void removeAttribute(String name) { throw notSupported(); }
    @Override public Attr setAttributeNode(Attr a) { throw notSupported(); }
    @Override public Attr removeAttributeNode(Attr a) { throw notSupported(); }
    @Override public void setAttributeNS(String uri, String name, String value) { throw notSupported(); }
    @Override public void removeAttributeNS(String uri, String local) { throw notSupported(); }
    @Override public Attr setAttributeNodeNS(Attr a) { throw notSupported(); }
    @Override public void setIdAttribute(String name, boolean isId) { throw notSupported(); }
    @Override public void setIdAttributeNS(String uri, String local, boolean isId) { throw notSupported(); }
    @Override public void setIdAttributeNode(Attr a, boolean isId) { throw notSupported(); }
  }

  static class CAttr extends CNode implements Attr {
    CAttr(TavrixCompactDOM tree, int row) { super(tree, row); }

    int nameRow() { return tree.names.get(row); }

    @Override public Node getParentNode() { return null; }
    @Override public Node getPreviousSibling() { return null; }
    @Override public Node getNextSibling() { return null; }
    // As in the JDK's DOM, the value is also the attribute's one text child.
    @Override public Node getFirstChild() { return new CAttrText(tree, row); }
    @Override public Node getLastChild() { return new CAttrText(tree, row); }
    @Override public boolean hasChildNodes() { return true; }

    @Override public NodeList getChildNodes() {
      List<Node> child = new ArrayList<>();
      child.add(new CAttrText(tree, row));
      return new CList(child);
    }

    @Override public String getNamespaceURI() { return tree.uris.get(nameRow()); }
    @Override public String getPrefix() { return tree.prefixes.get(nameRow()); }
    @Override public String getLocalName() { return tree.localNames.get(nameRow()); }
    @Override public String getName() { return getNodeName(); }
    @Override public boolean getSpecified() { return true; }
    @Override public String getValue() { return getNodeValue(); }
    @Override public void setValue(String value) { setNodeValue(value); }
    @Override public Element getOwnerElement() { return (Element) tree.node(tree.parents.get(row)); }
    @Override public TypeInfo getSchemaTypeInfo() { return null; }
    @Override public boolean isId() { return false; }
  }

  /**
   * The text child of an attribute: its value. It has no row of its own (row
   * -1, so it has no position); it is the same node as another view of the
   * same attribute's text.
   */
  static final class CAttrText extends CText {
    private final int attribute;

    CAttrText(TavrixCompactDOM tree, int attribute) {
      super(tree, -1);
      this.attribute = attribute;
    }

    @Override public boolean equals(Object o) {
      return o instanceof CAttrText && ((CAttrText) o).tree == tree && ((CAttrText) o).attribute == attribute;
    }

    @Override public int hashCode() { return System.identityHashCode(tree) * 31 - attribute; }
    @Override public short getNodeType() { return Node.TEXT_NODE; }
    @Override public String getNodeName() { return "#text"; }
    @Override public String getNodeValue() { return tree.value(attribute); }
    @Override public void setNodeValue(String value) { tree.setValue(attribute, value); }
    @Override public Node getParentNode() { return tree.node(attribute); }
    @Override public NodeList getChildNodes() { return new CList(new ArrayList<>()); }
    @Override public Node getFirstChild() { return null; }
    @Override public Node getLastChild() { return null; }
    @Override public Node getPreviousSibling() { return null; }
    @Override public Node getNextSibling() { return null; }
    @Override public boolean hasChildNodes() { return false; }
    @Override public String lookupNamespaceURI(String prefix) { return tree.node(attribute).lookupNamespaceURI(prefix); }
    @Override public String lookupPrefix(String uri) { return tree.node(attribute).lookupPrefix(uri); }

    @Override public short compareDocumentPosition(Node other) {
      if (equals(other)) return 0;
      if (other instanceof CNode && ((CNode) other).row == attribute && ((CNode) other).tree == tree) {
        return DOCUMENT_POSITION_CONTAINS | DOCUMENT_POSITION_PRECEDING;
      }
      short p = tree.node(attribute).compareDocumentPosition(other);
      return (short) (p & ~(DOCUMENT_POSITION_CONTAINED_BY | DOCUMENT_POSITION_CONTAINS));
    }

    @Override public int getLength() { return tree.counts.get(attribute); }
  }

  /** An attribute taken out of its element: its name and value, no owner. */
  static final class CDetachedAttr extends CAttr {
    private final String name;
    private String value;
    private final int nameRow;

    CDetachedAttr(TavrixCompactDOM tree, String name, String value, int nameRow) {
      super(tree, -1);
      this.name = name;
      this.value = value;
      this.nameRow = nameRow;
    }

    @Override int nameRow() { return nameRow; }
    @Override public short getNodeType() { return Node.ATTRIBUTE_NODE; }
    @Override public String getNodeName() { return name; }
    @Override public String getNodeValue() { return value; }
    @Override public void setNodeValue(String value) { this.value = value; }
    @Override public Node getFirstChild() { return null; }
    @Override public Node getLastChild() { return null; }
    @Override public NodeList getChildNodes() { return new CList(new ArrayList<>()); }
    @Override public boolean hasChildNodes() { return false; }
    @Override public Element getOwnerElement() { return null; }
    @Override public boolean equals(Object o) { return o == this; }
    @Override public int hashCode() { return System.identityHashCode(this); }
    @Override public String lookupNamespaceURI(String prefix) { return null; }
    @Override public String lookupPrefix(String uri) { return null; }
    @Override public short compareDocumentPosition(Node other) {
      return other == this ? 0 : (short) (DOCUMENT_POSITION_DISCONNECTED | DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC);
    }
  }

  static final class CDocument extends CNode implements Document {
    CDocument(TavrixCompactDOM tree) { super(tree, 0); }

    @Override public String getNodeName() { return "#document"; }
    @Override public String getNodeValue() { return null; }
    @Override public void setNodeValue(String value) {}
    @Override public String getTextContent() { return null; }
    @Override public Document getOwnerDocument() { return null; }
    @Override public Node getParentNode() { return null; }

    @Override public DocumentType getDoctype() { return (DocumentType) tree.node(tree.doctypeRow); }
    @Override public DOMImplementation getImplementation() { return null; }

    @Override public Element getDocumentElement() {
      for (int r = tree.firstChild(0); r >= 0; r = tree.nextSiblings.get(r)) {
        if (tree.kinds[r] == Node.ELEMENT_NODE) return (Element) tree.node(r);
      }
      return null;
    }

    @Override public NodeList getElementsByTagName(String name) {
      return new CList(tree.elementsByName(0, null, name, true));
    }

    @Override public NodeList getElementsByTagNameNS(String uri, String local) {
      return new CList(tree.elementsByName(0, uri, local, false));
    }

    @Override public Element getElementById(String id) { return null; }
    @Override public String getInputEncoding() { return null; }
    @Override public String getXmlEncoding() { return null; }
    @Override public boolean getXmlStandalone() { return false; }
    @Override public void setXmlStandalone(boolean standalone) { throw notSupported(); }
    @Override public String getXmlVersion() { return "1.0"; }
    @Override public void setXmlVersion(String version) { throw notSupported(); }
    @Override public boolean getStrictErrorChecking() { return true; }
    @Override public void setStrictErrorChecking(boolean strict) {}
    @Override public String getDocumentURI() { return tree.documentURI; }
    @Override public void setDocumentURI(String uri) { tree.documentURI = uri; }
    @Override public DOMConfiguration getDomConfig() { return null; }
    @Override public void normalizeDocument() {}

    /** Renames an element in place (the one change of names the tree allows). */
    @Override public Node renameNode(Node n, String uri, String qName) {
      if (!(n instanceof CElement) || ((CNode) n).tree != tree) throw notSupported();
      tree.setName(((CNode) n).row, tree.name(qName, uri));
      return n;
    }

    @Override public Element createElement(String tagName) { throw notSupported(); }
    @Override public DocumentFragment createDocumentFragment() { throw notSupported(); }
    @Override public Text createTextNode(String data) { throw notSupported(); }
    @Override public Comment createComment(String data) { throw notSupported(); }
    @Override public CDATASection createCDATASection(String data) { throw notSupported(); }
    @Override public ProcessingInstruction createProcessingInstruction(String t, String d) { throw notSupported(); }
    @Override public Attr createAttribute(String name) { throw notSupported(); }
    @Override public EntityReference createEntityReference(String name) { throw notSupported(); }
    @Override public Node importNode(Node n, boolean deep) { throw notSupported(); }
    @Override public Element createElementNS(String uri, String qName) { throw notSupported(); }
    @Override public Attr createAttributeNS(String uri, String qName) { throw notSupported(); }
    @Override public Node adoptNode(Node source) { throw notSupported(); }
  }

  /** The namespace of a namespace declaration's attribute; other attributes keep theirs. */
  static String attributeURI(String qName, String uri) {
    if (qName.equals("xmlns") || qName.startsWith("xmlns:")) return XMLConstants.XMLNS_ATTRIBUTE_NS_URI;
    return uri;
  }
}
