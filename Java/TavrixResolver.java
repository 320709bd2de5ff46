import java.io.IOException;
import javax.xml.transform.Source;
import javax.xml.transform.URIResolver;
import javax.xml.transform.sax.SAXSource;
import org.w3c.dom.ls.LSInput;
import org.w3c.dom.ls.LSResourceResolver;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;
import org.xml.sax.ext.EntityResolver2;

/**
 * Brings every reference of a processor call back into the system: the
 * natives merge it with its base, map it through the catalogs, check its
 * origin and answer an input (or a substitute input that fails with the
 * reason when read). An input that names only a system ID is then read
 * through the redirector, so nothing is ever fetched by the processors.
 */
public final class TavrixResolver implements EntityResolver2, LSResourceResolver, URIResolver {
  /** For parsers made without a call's resolver: every external reference fails. */
  static final TavrixResolver REFUSING = new TavrixResolver(null);

  // The type of resources that are DTDs and external entities.
  private static final String XML_ENTITY_TYPE = "http://www.w3.org/TR/REC-xml";

  private final TavrixErrorWriter errors;
  // Whether this resolver serves a running stylesheet's or expression's
  // functions (doc, document, doc-available) rather than its modules.
  private final boolean functions;
  // Whether it serves a grammar's modules (a Relax NG include or
  // externalRef), which follow the grammars' network rule.
  private final boolean grammars;

  public TavrixResolver(TavrixErrorWriter errors) { this(errors, false, false); }

  private TavrixResolver(TavrixErrorWriter errors, boolean functions, boolean grammars) {
    this.errors = errors;
    this.functions = functions;
    this.grammars = grammars;
  }

  /**
   * The same resolver for what a running stylesheet or expression reads: a
   * run the user did not start reads only what the system allows it.
   */
  TavrixResolver forFunctions() { return functions || refusing() ? this : new TavrixResolver(errors, true, grammars); }

  /** The same resolver for a grammar's modules: they follow the grammars' network rule. */
  TavrixResolver forGrammars() { return grammars || refusing() ? this : new TavrixResolver(errors, functions, true); }

  private static native SAXSource TavrixResolver_resolve(String href, String base, TavrixResolver resolver,
                                                         TavrixErrorWriter errors);
  private static native InputSource TavrixResolver_resolveEntity(String name, String publicId, String baseURI,
                                                                 String systemId);
  private static native LSInput TavrixResolver_resolveResource(String namespaceURI, String systemId, String baseURI);

  public TavrixErrorWriter getErrors() { return errors; }

  private boolean refusing() { return this == REFUSING; }

  @Override public Source resolve(String href, String base) {
    if (refusing()) return new TavrixFileNotFoundSAXSource("External documents are not read here (" + href + ").");
    if (functions) {
      String refused = TavrixRedirector.refusal(href, base);
      if (refused != null) return new TavrixFileNotFoundSAXSource(refused);
    }
    if (grammars) {
      String refused = TavrixRedirector.grammarRefusal(href, base);
      if (refused != null) return new TavrixFileNotFoundSAXSource(refused);
    }
    return TavrixResolver_resolve(href, base == null ? "" : base, this, errors);
  }

  @Override public InputSource resolveEntity(String name, String publicId, String baseURI, String systemId)
      throws SAXException, IOException {
    if (systemId == null) return null;
    if (refusing()) {
      return new TavrixInputSource(new TavrixFileNotFoundInputStream(systemId, "External entities are not read here ("
                                   + systemId + ")."), "UTF-8", systemId);
    }
    InputSource s = TavrixResolver_resolveEntity(name, publicId, baseURI == null ? systemId : baseURI, systemId);
    if (s.getByteStream() != null || s.getCharacterStream() != null) return s;
    LSInput in = TavrixRedirector.open(s.getSystemId());
    return new TavrixInputSource(new java.io.BufferedInputStream(in.getByteStream(), 8192),
                                 TavrixParsers.knownEncoding(in.getEncoding()), in.getSystemId());
  }

  @Override public InputSource resolveEntity(String publicId, String systemId) throws SAXException, IOException {
    return resolveEntity(null, publicId, systemId, systemId);
  }

  @Override public InputSource getExternalSubset(String name, String baseURI) { return null; }

  @Override public LSInput resolveResource(String type, String namespaceURI, String publicId, String systemId,
                                           String baseURI) {
    if (refusing()) {
      return new TavrixLSInput(new TavrixFileNotFoundInputStream(systemId, "External documents are not read here ("
                               + systemId + ")."), "UTF-8", systemId);
    }
    // A DTD or entity that a schema document names (its DOCTYPE) keeps to the
    // origin of its base, as every other entity does.
    if (XML_ENTITY_TYPE.equals(type) && systemId != null) {
      try {
        InputSource s = resolveEntity(null, publicId, baseURI == null ? systemId : baseURI, systemId);
        return new TavrixLSInput(s.getByteStream(), s.getEncoding(), s.getSystemId());
      } catch (SAXException | IOException e) {
        return new TavrixLSInput(new TavrixFileNotFoundInputStream(systemId, e.getMessage()), "UTF-8", systemId);
      }
    }
    LSInput in = TavrixResolver_resolveResource(namespaceURI, systemId, baseURI);
    if (in.getByteStream() != null) return in;
    LSInput opened = TavrixRedirector.open(in.getSystemId());
    opened.setEncoding(TavrixParsers.knownEncoding(opened.getEncoding()));
    return opened;
  }
}
