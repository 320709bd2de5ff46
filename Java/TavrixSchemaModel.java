import java.io.FileNotFoundException;
import java.io.FilterInputStream;
import java.io.IOException;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import org.apache.xerces.dom.DOMInputImpl;
import org.apache.xerces.impl.xs.XMLSchemaLoader;
import org.apache.xerces.xs.StringList;
import org.apache.xerces.xs.XSAnnotation;
import org.apache.xerces.xs.XSAttributeDeclaration;
import org.apache.xerces.xs.XSAttributeUse;
import org.apache.xerces.xs.XSComplexTypeDefinition;
import org.apache.xerces.xs.XSConstants;
import org.apache.xerces.xs.XSElementDeclaration;
import org.apache.xerces.xs.XSModel;
import org.apache.xerces.xs.XSModelGroup;
import org.apache.xerces.xs.XSNamedMap;
import org.apache.xerces.xs.XSNamespaceItem;
import org.apache.xerces.xs.XSNamespaceItemList;
import org.apache.xerces.xs.XSObjectList;
import org.apache.xerces.xs.XSParticle;
import org.apache.xerces.xs.XSSimpleTypeDefinition;
import org.apache.xerces.xs.XSTypeDefinition;
import org.apache.xerces.xs.XSWildcard;
import org.w3c.dom.DOMError;
import org.w3c.dom.DOMErrorHandler;
import org.w3c.dom.DOMLocator;
import org.w3c.dom.ls.LSInput;
import org.w3c.dom.ls.LSResourceResolver;

/**
 * Compiles an XML Schema with Xerces and hands the compiled model to the
 * native side as one text. The main document comes as text; every other
 * document (includes, imports, redefines) is read through the call's
 * resolver, so the natives' redirector sees it. A document that cannot be
 * read fails the compilation (Xerces would only warn and go on), told apart
 * as not found or not readable.
 *
 * The text is a sequence of fields: an integer is its decimal digits and
 * ","; a string is its length in UTF-16 units, ":" and its characters; a
 * list is its count and its entries. It begins with the failure code (0
 * none, 1 not found, 2 not readable, 3 not valid); a failure goes on with
 * URL, line, column and reason. A model goes on with its schemas (namespace,
 * document locations, global attribute, element and type ids) and then its
 * records in id order, each starting with its kind: 1 type, 2 element, 3
 * attribute use, 4 model group, 5 wildcard (the native reader names the
 * fields of each). Element particles and attribute uses alike in every
 * field share one record: a large schema repeats the same reference with
 * the same occurrence, or the same attribute group's uses, thousands of
 * times.
 */
public final class TavrixSchemaModel {
  private static final String XSD = "http://www.w3.org/2001/XMLSchema";

  private TavrixSchemaModel() {}

  /** The compiled model of the schema whose main document is text, or its failure. */
  public static String load(String url, String text, TavrixResolver resolver) {
    Failure failure = new Failure();
    try {
      XMLSchemaLoader loader = new XMLSchemaLoader();
      loader.setProperty("http://apache.org/xml/properties/security-manager",
                         new org.apache.xerces.util.SecurityManager());
      loader.getConfig().setParameter("error-handler", failure);
      loader.getConfig().setParameter("resource-resolver", new WatchingResolver(resolver, failure));
      XSModel model = loader.load(new DOMInputImpl(null, url, url, text, null));
      if (failure.code == 0 && model == null) failure.set(3, url, -1, -1, "The XML Schema cannot be compiled.");
      if (failure.code != 0) return failure.toText();
      return new Writer(model).write();
    } catch (Throwable t) {
      if (failure.code == 0) failure.set(3, url, -1, -1, String.valueOf(t.getMessage() != null ? t.getMessage() : t));
      return failure.toText();
    } finally {
      TavrixStreams.closeAll();
    }
  }

  // ------------------------------------------------------------- failures
  private static final class Failure implements DOMErrorHandler {
    int code;
    String url = "";
    int line = -1;
    int column = -1;
    String reason = "";

    void set(int code, String url, int line, int column, String reason) {
      if (this.code != 0) return;
      this.code = code;
      this.url = url == null ? "" : url;
      this.line = line;
      this.column = column;
      this.reason = reason == null ? "" : reason;
    }

    @Override public boolean handleError(DOMError error) {
      if (error.getSeverity() == DOMError.SEVERITY_WARNING) return true;
      DOMLocator at = error.getLocation();
      set(3, at == null ? "" : at.getUri(), at == null ? -1 : at.getLineNumber(),
          at == null ? -1 : at.getColumnNumber(), error.getMessage());
      return true;
    }

    String toText() {
      Fields f = new Fields();
      f.integer(code).string(url).integer(line).integer(column).string(reason);
      return f.toString();
    }
  }

  /** Records the first document whose read fails, and why. */
  private static final class WatchingResolver implements LSResourceResolver {
    private final TavrixResolver resolver;
    private final Failure failure;

    WatchingResolver(TavrixResolver resolver, Failure failure) {
      this.resolver = resolver;
      this.failure = failure;
    }

    @Override public LSInput resolveResource(String type, String namespaceURI, String publicId, String systemId,
                                             String baseURI) {
      if (systemId == null) return null;  // an import without a location the catalogs do not know
      LSInput in = resolver.resolveResource(type, namespaceURI, publicId, systemId, baseURI);
      if (in != null && in.getByteStream() != null) {
        final String at = in.getSystemId();
        in.setByteStream(new FilterInputStream(in.getByteStream()) {
          private IOException failed(IOException e) {
            failure.set(e instanceof FileNotFoundException ? 1 : 2, at, -1, -1, e.getMessage());
            return e;
          }

          @Override public int read() throws IOException {
            try {
              return super.read();
            } catch (IOException e) {
              throw failed(e);
            }
          }

          @Override public int read(byte[] b, int off, int len) throws IOException {
            try {
              return super.read(b, off, len);
            } catch (IOException e) {
              throw failed(e);
            }
          }
        });
      }
      return in;
    }
  }

  // --------------------------------------------------------------- fields
  private static final class Fields {
    private final StringBuilder out;

    Fields() { this(32); }

    Fields(int capacity) { out = new StringBuilder(capacity); }

    Fields integer(int n) {
      out.append(n).append(',');
      return this;
    }

    Fields flag(boolean b) { return integer(b ? 1 : 0); }

    Fields string(String s) {
      if (s == null) s = "";
      out.append(s.length()).append(':').append(s);
      return this;
    }

    Fields strings(List<String> list) {
      integer(list.size());
      for (String s : list) string(s);
      return this;
    }

    Fields integers(List<Integer> list) {
      integer(list.size());
      for (int n : list) integer(n);
      return this;
    }

    int length() { return out.length(); }

    @Override public String toString() { return out.toString(); }
  }

  // --------------------------------------------------------------- writer
  private static final class Writer {
    private final XSModel model;
    // The records' fields, each record's in one run, in the order they are
    // made: a record is written once the ids it names are known, so that no
    // other record's fields come between its own. Its run by id.
    private final Fields body = new Fields(1 << 16);
    private int[] starts = new int[1024];
    private int[] ends = new int[1024];
    private int count;
    private final IdentityHashMap<Object, Integer> ids = new IdentityHashMap<>();
    // The components given an id by once whose records are not made yet,
    // in the order of their ids.
    private final ArrayDeque<Object> pending = new ArrayDeque<>();
    // The records of element particles and attribute uses, by declaration and
    // then by the fields the particle or use adds to it.
    private final IdentityHashMap<Object, HashMap<String, Integer>> alike = new IdentityHashMap<>();

    Writer(XSModel model) { this.model = model; }

    String write() {
      Fields head = new Fields(1 << 12).integer(0);
      List<XSNamespaceItem> schemas = new ArrayList<>();
      XSNamespaceItemList items = model.getNamespaceItems();
      for (int i = 0; i < items.getLength(); ++i) {
        XSNamespaceItem item = items.item(i);
        // The built-in types' namespace counts only when it declares more
        // than the built-ins (the schema for schemas itself).
        if (XSD.equals(item.getSchemaNamespace())
            && item.getComponents(XSConstants.ELEMENT_DECLARATION).getLength() == 0) {
          continue;
        }
        schemas.add(item);
      }
      head.integer(schemas.size());
      for (XSNamespaceItem item : schemas) {
        head.string(item.getSchemaNamespace());
        List<String> locations = new ArrayList<>();
        StringList l = item.getDocumentLocations();
        for (int i = 0; i < l.getLength(); ++i) locations.add(l.item(i));
        head.strings(locations);
        XSNamedMap m = item.getComponents(XSConstants.ATTRIBUTE_DECLARATION);
        head.integer(m.getLength());
        for (int i = 0; i < m.getLength(); ++i) head.integer(globalAttribute((XSAttributeDeclaration) m.item(i)));
        m = item.getComponents(XSConstants.ELEMENT_DECLARATION);
        head.integer(m.getLength());
        for (int i = 0; i < m.getLength(); ++i) head.integer(globalElement((XSElementDeclaration) m.item(i)));
        m = item.getComponents(XSConstants.TYPE_DEFINITION);
        head.integer(m.getLength());
        for (int i = 0; i < m.getLength(); ++i) head.integer(type((XSTypeDefinition) m.item(i)));
      }
      while (!pending.isEmpty()) make(pending.poll());
      head.integer(count);
      // The records in id order.
      String records = body.toString();
      StringBuilder text = new StringBuilder(head.length() + records.length());
      text.append(head.toString());
      for (int id = 0; id < count; ++id) text.append(records, starts[id], ends[id]);
      return text.toString();
    }

    private int reserve() {
      if (count == starts.length) {
        starts = Arrays.copyOf(starts, count * 2);
        ends = Arrays.copyOf(ends, count * 2);
      }
      return count++;
    }

    /** Begins the record of id in the body. */
    private Fields begin(int id) {
      starts[id] = body.length();
      return body;
    }

    private void end(int id) { ends[id] = body.length(); }

    /** The id of a component written once, its record made when the queue reaches it. */
    private int once(Object component) {
      Integer known = ids.get(component);
      if (known != null) return known;
      int id = reserve();
      ids.put(component, id);
      pending.add(component);
      return id;
    }

    /** The record of a component once gave an id: a type, a global element or a global attribute. */
    private void make(Object component) {
      int id = ids.get(component);
      if (component instanceof XSTypeDefinition) {
        typeRecord(id, (XSTypeDefinition) component);
      } else if (component instanceof XSElementDeclaration) {
        begin(id);
        element((XSElementDeclaration) component, false, 1, 1);
        end(id);
      } else {
        begin(id);
        attribute((XSAttributeDeclaration) component, null);
        end(id);
      }
    }

    /** The id of the record of declaration with the fields variant adds; write makes it the first time. */
    private int alike(Object declaration, String variant, Runnable write) {
      HashMap<String, Integer> known = alike.computeIfAbsent(declaration, d -> new HashMap<>());
      Integer id = known.get(variant);
      if (id != null) return id;
      int made = reserve();
      known.put(variant, made);
      begin(made);
      write.run();
      end(made);
      return made;
    }

    private static String annotation(XSAnnotation a) { return a == null ? "" : a.getAnnotationString(); }

    private static String firstAnnotation(XSObjectList list) {
      return list == null || list.getLength() == 0 ? "" : annotation((XSAnnotation) list.item(0));
    }

    private static String constraint(short type, String value, short wanted) {
      return type == wanted && value != null ? value : "";
    }

    // ------------------------------------------------------------- types
    private int type(XSTypeDefinition t) {
      if (t == null) return -1;
      return once(t);
    }

    private static boolean builtIn(XSTypeDefinition t) { return XSD.equals(t.getNamespace()); }

    private static XSSimpleTypeDefinition builtInAncestor(XSSimpleTypeDefinition t) {
      XSTypeDefinition at = t;
      while (at != null && !builtIn(at)) at = at.getBaseType();
      return at instanceof XSSimpleTypeDefinition ? (XSSimpleTypeDefinition) at : null;
    }

    private void typeRecord(int id, XSTypeDefinition t) {
      boolean complex = t.getTypeCategory() == XSTypeDefinition.COMPLEX_TYPE;
      XSComplexTypeDefinition ct = complex ? (XSComplexTypeDefinition) t : null;
      XSSimpleTypeDefinition st = complex ? ct.getSimpleType() : (XSSimpleTypeDefinition) t;
      // The ids first, in the order they have always been given: the bases,
      // the content model, the attribute uses (the last two make records).
      List<Integer> bases = new ArrayList<>();
      int derivedBy;
      XSTypeDefinition base = t.getBaseType();
      boolean root = base == null || base == t || (!complex && base.getTypeCategory() == XSTypeDefinition.COMPLEX_TYPE);
      boolean fromAnySimple = base != null && builtIn(base) && "anySimpleType".equals(base.getName());
      if (complex) {
        derivedBy = ct.getDerivationMethod() == XSConstants.DERIVATION_EXTENSION ? 2 : 4;
        if (!root) bases.add(type(base));
      } else if (st.getVariety() == XSSimpleTypeDefinition.VARIETY_LIST && fromAnySimple) {
        derivedBy = 8;
        bases.add(type(st.getItemType()));
      } else if (st.getVariety() == XSSimpleTypeDefinition.VARIETY_UNION && fromAnySimple) {
        derivedBy = 16;
        XSObjectList members = st.getMemberTypes();
        for (int i = 0; i < members.getLength(); ++i) bases.add(type((XSTypeDefinition) members.item(i)));
      } else {
        derivedBy = 4;
        if (!root) bases.add(type(base));
      }
      int contentModel = -1;
      List<Integer> attributes = null;
      if (complex) {
        XSParticle p = ct.getParticle();
        boolean model = ct.getContentType() == XSComplexTypeDefinition.CONTENTTYPE_ELEMENT
                        || ct.getContentType() == XSComplexTypeDefinition.CONTENTTYPE_MIXED;
        contentModel = model && p != null ? particle(p, t.getNamespace()) : model ? emptyGroup() : -1;
        attributes = new ArrayList<>();
        XSObjectList uses = ct.getAttributeUses();
        for (int i = 0; i < uses.getLength(); ++i) attributes.add(attributeUse((XSAttributeUse) uses.item(i)));
      }
      Fields f = begin(id).integer(1);
      f.integer(complex ? 0x2400 : 0x2200).string(t.getAnonymous() ? "" : t.getName()).string(t.getNamespace());
      f.string(complex ? firstAnnotation(ct.getAnnotations()) : firstAnnotation(st.getAnnotations()));
      f.integers(bases);
      f.integer(st == null ? -1 : st.getVariety() - 1).integer(derivedBy);
      facets(f, st);
      if (complex) f.integer(ct.getContentType()).integer(contentModel).integers(attributes);
      end(id);
    }

    /** Length, minLength, maxLength, totalDigits, fractionDigits, the bounds, enumerations, patterns. */
    private static void facets(Fields f, XSSimpleTypeDefinition st) {
      boolean none = st == null || builtIn(st);
      XSSimpleTypeDefinition b = none ? null : builtInAncestor(st);
      short[] numbers = {XSSimpleTypeDefinition.FACET_LENGTH, XSSimpleTypeDefinition.FACET_MINLENGTH,
                         XSSimpleTypeDefinition.FACET_MAXLENGTH, XSSimpleTypeDefinition.FACET_TOTALDIGITS,
                         XSSimpleTypeDefinition.FACET_FRACTIONDIGITS};
      for (short n : numbers) {
        String v = none ? null : own(st, b, n);
        int value = -1;
        if (v != null) {
          try {
            value = Integer.parseInt(v.trim());
          } catch (NumberFormatException e) {
            value = -1;
          }
        }
        f.integer(value);
      }
      short[] bounds = {XSSimpleTypeDefinition.FACET_MINEXCLUSIVE, XSSimpleTypeDefinition.FACET_MININCLUSIVE,
                        XSSimpleTypeDefinition.FACET_MAXEXCLUSIVE, XSSimpleTypeDefinition.FACET_MAXINCLUSIVE};
      for (short n : bounds) f.string(none ? "" : own(st, b, n));
      List<String> enumeration = new ArrayList<>();
      List<String> patterns = new ArrayList<>();
      if (!none) {
        StringList e = st.getLexicalEnumeration();
        for (int i = 0; e != null && i < e.getLength(); ++i) enumeration.add(e.item(i));
        LinkedHashSet<String> inherited = new LinkedHashSet<>();
        StringList bp = b == null ? null : b.getLexicalPattern();
        for (int i = 0; bp != null && i < bp.getLength(); ++i) inherited.add(bp.item(i));
        StringList p = st.getLexicalPattern();
        for (int i = 0; p != null && i < p.getLength(); ++i)
          if (!inherited.contains(p.item(i))) patterns.add(p.item(i));
      }
      f.strings(enumeration).strings(patterns);
    }

    /** A facet the type sets itself: not the value its built-in ancestor fixes. */
    private static String own(XSSimpleTypeDefinition st, XSSimpleTypeDefinition builtIn, short facet) {
      String v = st.getLexicalFacetValue(facet);
      if (v == null) return null;
      String inherited = builtIn == null ? null : builtIn.getLexicalFacetValue(facet);
      return v.equals(inherited) ? null : v;
    }

    // ---------------------------------------------------------- elements
    private int globalElement(XSElementDeclaration e) { return once(e); }

    /** An element's fields, written to the body. */
    @SuppressWarnings("deprecation")
    private void element(XSElementDeclaration e, boolean reference, int min, int max) {
      Fields f = body.integer(2);
      f.string(e.getName()).string(e.getNamespace()).string(annotation(e.getAnnotation()));
      f.integer(type(e.getTypeDefinition()));
      f.string(constraint(e.getConstraintType(), e.getConstraintValue(), XSConstants.VC_DEFAULT));
      f.string(constraint(e.getConstraintType(), e.getConstraintValue(), XSConstants.VC_FIXED));
      XSElementDeclaration head = e.getSubstitutionGroupAffiliation();
      f.integer(head == null ? -1 : globalElement(head));
      f.flag(e.getAbstract()).flag(reference).integer(min).integer(max);
    }

    // ---------------------------------------------------------- attributes
    private int globalAttribute(XSAttributeDeclaration a) { return once(a); }

    @SuppressWarnings("deprecation")
    private int attributeUse(XSAttributeUse u) {
      // Most uses add no value constraint: their keys are made once.
      String variant = u.getConstraintType() == XSConstants.VC_NONE ? (u.getRequired() ? "true,0," : "false,0,")
                       : u.getRequired() + "," + u.getConstraintType() + "," + u.getConstraintValue();
      return alike(u.getAttrDeclaration(), variant, () -> attribute(u.getAttrDeclaration(), u));
    }

    /** An attribute's fields, written to the body. */
    @SuppressWarnings("deprecation")
    private void attribute(XSAttributeDeclaration a, XSAttributeUse use) {
      Fields f = body.integer(3);
      f.string(a.getName()).string(a.getNamespace()).string(annotation(a.getAnnotation()));
      f.integer(type(a.getTypeDefinition()));
      boolean own = use != null && use.getConstraintType() != XSConstants.VC_NONE;
      short kind = own ? use.getConstraintType() : a.getConstraintType();
      String value = own ? use.getConstraintValue() : a.getConstraintValue();
      f.string(constraint(kind, value, XSConstants.VC_DEFAULT)).string(constraint(kind, value, XSConstants.VC_FIXED));
      f.integer(use != null && use.getRequired() ? 2 : 0);
      f.flag(use != null && a.getScope() == XSConstants.SCOPE_GLOBAL);
    }

    // ----------------------------------------------------------- particles
    private int emptyGroup() {
      int id = reserve();
      begin(id).integer(4).integer(0x4103).integer(1).integer(1).integer(0);
      end(id);
      return id;
    }

    /** The key of an element particle's occurrence; the common ones are made once. */
    private static String occurrence(int min, int max) {
      if (min == 1 && max == 1) return "1,1";
      if (min == 0 && max == 1) return "0,1";
      if (min == 0 && max == -1) return "0,-1";
      if (min == 1 && max == -1) return "1,-1";
      return min + "," + max;
    }

    private int particle(XSParticle p, String ownerNamespace) {
      int min = p.getMinOccurs();
      int max = p.getMaxOccursUnbounded() ? -1 : p.getMaxOccurs();
      switch (p.getTerm().getType()) {
        case XSConstants.ELEMENT_DECLARATION: {
          XSElementDeclaration e = (XSElementDeclaration) p.getTerm();
          boolean reference = e.getScope() == XSConstants.SCOPE_GLOBAL;
          return alike(e, occurrence(min, max), () -> element(e, reference, min, max));
        }
        case XSConstants.MODEL_GROUP: {
          XSModelGroup g = (XSModelGroup) p.getTerm();
          int kind = g.getCompositor() == XSModelGroup.COMPOSITOR_ALL ? 0x4101
                     : g.getCompositor() == XSModelGroup.COMPOSITOR_CHOICE ? 0x4102 : 0x4103;
          int id = reserve();
          List<Integer> children = new ArrayList<>();
          XSObjectList ps = g.getParticles();
          for (int i = 0; i < ps.getLength(); ++i) children.add(particle((XSParticle) ps.item(i), ownerNamespace));
          begin(id).integer(4).integer(kind).integer(min).integer(max).integers(children);
          end(id);
          return id;
        }
        default: {
          XSWildcard w = (XSWildcard) p.getTerm();
          List<String> namespaces = new ArrayList<>();
          String schema = ownerNamespace;
          StringList list = w.getNsConstraintList();
          if (w.getConstraintType() == XSWildcard.NSCONSTRAINT_ANY) {
            namespaces.add("##any");
          } else if (w.getConstraintType() == XSWildcard.NSCONSTRAINT_NOT) {
            namespaces.add("##other");
            schema = null;
            for (int i = 0; list != null && i < list.getLength(); ++i)
              if (list.item(i) != null) schema = list.item(i);
          } else {
            LinkedHashSet<String> entries = new LinkedHashSet<>();
            for (int i = 0; list != null && i < list.getLength(); ++i)
              entries.add(list.item(i) == null ? "##local" : list.item(i));
            namespaces.addAll(entries);
          }
          int id = reserve();
          begin(id).integer(5).integer(min).integer(max).string(schema).strings(namespaces);
          end(id);
          return id;
        }
      }
    }
  }
}
