import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import javax.xml.XMLConstants;
import javax.xml.namespace.NamespaceContext;

/**
 * The prefix mappings of an XPath evaluation or a transformation, read from
 * the native side while the call runs. Questions by namespace are answered
 * here from the indexed natives.
 */
public final class TavrixNamespaceContext implements NamespaceContext {
  private final long handle;

  public TavrixNamespaceContext(long handle) { this.handle = handle; }

  private static native int TavrixNamespaceContext_getCount(long handle);
  private static native String TavrixNamespaceContext_getNamespaceURI(long handle, String prefix);
  private static native String TavrixNamespaceContext_getNamespaceURIByIndex(long handle, int index);
  private static native String TavrixNamespaceContext_getPrefixByIndex(long handle, int index);

  public int getCount() { return TavrixNamespaceContext_getCount(handle); }
  public String getPrefix(int index) { return TavrixNamespaceContext_getPrefixByIndex(handle, index); }
  public String getNamespaceURI(int index) { return TavrixNamespaceContext_getNamespaceURIByIndex(handle, index); }

  @Override public String getNamespaceURI(String prefix) {
    if (prefix == null) throw new IllegalArgumentException("prefix");
    if (XMLConstants.XML_NS_PREFIX.equals(prefix)) return XMLConstants.XML_NS_URI;
    if (XMLConstants.XMLNS_ATTRIBUTE.equals(prefix)) return XMLConstants.XMLNS_ATTRIBUTE_NS_URI;
    return TavrixNamespaceContext_getNamespaceURI(handle, prefix);
  }

  private List<String> prefixesOf(String uri) {
    if (uri == null) throw new IllegalArgumentException("namespaceURI");
    List<String> prefixes = new ArrayList<>();
    if (XMLConstants.XML_NS_URI.equals(uri)) prefixes.add(XMLConstants.XML_NS_PREFIX);
    else if (XMLConstants.XMLNS_ATTRIBUTE_NS_URI.equals(uri)) prefixes.add(XMLConstants.XMLNS_ATTRIBUTE);
    else {
      for (int i = 0, n = getCount(); i < n; ++i) {
        if (uri.equals(getNamespaceURI(i))) prefixes.add(getPrefix(i));
      }
    }
    return prefixes;
  }

  @Override public String getPrefix(String namespaceURI) {
    List<String> prefixes = prefixesOf(namespaceURI);
    return prefixes.isEmpty() ? null : prefixes.get(0);
  }

  @Override public Iterator<String> getPrefixes(String namespaceURI) { return prefixesOf(namespaceURI).iterator(); }
}
