import com.thaiopensource.util.PropertyMap;
import com.thaiopensource.util.PropertyMapBuilder;
import com.thaiopensource.validate.IncorrectSchemaException;
import com.thaiopensource.validate.Schema;
import com.thaiopensource.validate.SchemaReader;
import com.thaiopensource.validate.ValidateProperty;
import com.thaiopensource.validate.Validator;
import com.thaiopensource.validate.rng.CompactSchemaReader;
import com.thaiopensource.validate.rng.SAXSchemaReader;
import org.w3c.dom.ls.LSInput;
import org.xml.sax.DTDHandler;
import org.xml.sax.InputSource;
import org.xml.sax.XMLReader;

/**
 * Relax NG validation, in XML or compact syntax, with Jing. A schema pool is
 * the compiled schema: it holds no native view and serves any thread. The
 * object keeps no state between calls.
 */
public final class TavrixJingXMLProcessor {
  public TavrixJingXMLProcessor() {}

  /** The version the library's own command line reports. */
  public String version() {
    try {
      String v = com.thaiopensource.util.Version.getVersion(Class.forName("com.thaiopensource.relaxng.util.Driver"));
      return v != null ? v : "";
    } catch (Throwable e) {
      return "";
    }
  }

  private static PropertyMap properties(TavrixResolver resolver, TavrixErrorWriter errors) {
    PropertyMapBuilder b = new PropertyMapBuilder();
    b.put(ValidateProperty.ERROR_HANDLER, errors.jingKeys());
    b.put(ValidateProperty.URI_RESOLVER, resolver.forGrammars());
    b.put(ValidateProperty.ENTITY_RESOLVER, resolver);
    b.put(ValidateProperty.XML_READER_CREATOR, () -> TavrixParsers.newReader(resolver, errors));
    return b.toPropertyMap();
  }

  static Schema openSchema(String url, boolean compact, TavrixResolver resolver, TavrixErrorWriter errors)
      throws Exception {
    SchemaReader reader = compact ? CompactSchemaReader.getInstance() : SAXSchemaReader.getInstance();
    LSInput in = TavrixRedirector.open(url);
    InputSource source = new TavrixInputSource(in.getByteStream(), TavrixParsers.knownEncoding(in.getEncoding()),
                                               in.getSystemId());
    try {
      return reader.createSchema(source, properties(resolver, errors));
    } catch (IncorrectSchemaException e) {
      return null;  // reported to the error writer already
    }
  }

  private static void validate(TavrixXMLInputData data, Schema schema, TavrixResolver resolver,
                               TavrixErrorWriter errors) throws Exception {
    XMLReader reader = TavrixParsers.newReader(resolver, errors);
    if (schema != null) {
      Validator v = schema.createValidator(properties(resolver, errors));
      reader.setContentHandler(v.getContentHandler());
      DTDHandler dtd = v.getDTDHandler();
      if (dtd != null) reader.setDTDHandler(dtd);
    }
    reader.parse(data.toInputSource());
  }

  private static String only(String[] urls, String kind) {
    if (urls.length != 1) throw new IllegalArgumentException(kind + " must name exactly one schema.");
    return urls[0];
  }

  public void validateXMLDocument_NO_POOL_(TavrixXMLInputData data, boolean dtd, TavrixRelaxNCSchemas relaxNC,
                                           TavrixRelaxNGSchemas relaxNG, TavrixXMLSchemas xmlSchemas,
                                           TavrixRedirector redirector, TavrixResolver resolver,
                                           TavrixErrorWriter errors) {
    TavrixCall.run(errors, data.getURL(), () -> {
      Schema schema = null;
      if (relaxNC != null) schema = openSchema(only(relaxNC.copyURLs(), "A compact Relax NG list"), true, resolver, errors);
      else if (relaxNG != null) schema = openSchema(only(relaxNG.copyURLs(), "A Relax NG list"), false, resolver, errors);
      if ((relaxNC != null || relaxNG != null) && schema == null) return;
      validate(data, schema, resolver, errors);
    });
  }

  public void validateXMLDocument_POOL_(TavrixXMLInputData data, boolean dtd, Object relaxNCPool, Object relaxNGPool,
                                        Object xmlSchemaPool, TavrixResolver resolver, TavrixErrorWriter errors) {
    TavrixCall.run(errors, data.getURL(),
                   () -> validate(data, (Schema) (relaxNCPool != null ? relaxNCPool : relaxNGPool), resolver, errors));
  }

  private static Object openPool(TavrixXMLInputData data, String[] urls, boolean compact, TavrixResolver resolver,
                                 TavrixErrorWriter errors) {
    return TavrixCall.call(errors, data.getURL(), () -> {
      int before = errors.errorCount();
      Schema schema = openSchema(only(urls, compact ? "A compact Relax NG list" : "A Relax NG list"), compact,
                                 resolver, errors);
      return errors.errorCount() == before ? schema : null;
    });
  }

  public Object openRelaxNCSchemaPool_POOL_(TavrixXMLInputData data, TavrixRelaxNCSchemas schemas,
                                            TavrixRedirector redirector, TavrixResolver resolver,
                                            TavrixErrorWriter errors) {
    return openPool(data, schemas == null ? new String[0] : schemas.copyURLs(), true, resolver, errors);
  }

  public Object openRelaxNGSchemaPool_POOL_(TavrixXMLInputData data, TavrixRelaxNGSchemas schemas,
                                            TavrixRedirector redirector, TavrixResolver resolver,
                                            TavrixErrorWriter errors) {
    return openPool(data, schemas == null ? new String[0] : schemas.copyURLs(), false, resolver, errors);
  }

  public Object openXMLSchemaPool_POOL_(TavrixXMLInputData data, TavrixXMLSchemas xmlSchemas,
                                        TavrixRedirector redirector, TavrixResolver resolver,
                                        TavrixErrorWriter errors) {
    errors.addError(data.getURL(), -1, -1, -1, "Jing does not read XML Schemas.", "", "", "Error", null);
    TavrixStreams.closeAll();
    return null;
  }
}
