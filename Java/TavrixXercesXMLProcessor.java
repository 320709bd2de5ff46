import javax.xml.XMLConstants;
import javax.xml.transform.Source;
import javax.xml.transform.stream.StreamSource;
import javax.xml.validation.Schema;
import javax.xml.validation.SchemaFactory;
import javax.xml.validation.ValidatorHandler;
import org.w3c.dom.ls.LSInput;
import org.xml.sax.XMLReader;

/**
 * Well-formedness, DTD and XML Schema 1.0 validation with Xerces. A schema
 * pool is the compiled schema: it holds no native view and serves any thread.
 * The object keeps no state between calls.
 */
public final class TavrixXercesXMLProcessor {
  public TavrixXercesXMLProcessor() {}

  public String version() { return org.apache.xerces.impl.Version.getVersion(); }

  static Schema openSchema(String[] urls, TavrixResolver resolver, TavrixErrorWriter errors) throws Exception {
    SchemaFactory factory = new org.apache.xerces.jaxp.validation.XMLSchemaFactory();
    factory.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    factory.setErrorHandler(errors);
    factory.setResourceResolver(resolver);
    if (urls.length == 0) return factory.newSchema();
    Source[] sources = new Source[urls.length];
    for (int i = 0; i < urls.length; ++i) {
      LSInput in = TavrixRedirector.open(urls[i]);
      sources[i] = new StreamSource(in.getByteStream(), in.getSystemId());
    }
    int before = errors.errorCount();
    Schema schema = factory.newSchema(sources);
    return errors.errorCount() == before ? schema : null;
  }

  private static void validate(TavrixXMLInputData data, boolean dtd, Schema schema, TavrixResolver resolver,
                               TavrixErrorWriter errors) throws Exception {
    XMLReader reader = TavrixParsers.newReader(resolver, errors);
    if (dtd) reader.setFeature("http://xml.org/sax/features/validation", true);
    if (schema != null) {
      ValidatorHandler handler = schema.newValidatorHandler();
      handler.setErrorHandler(errors);
      handler.setResourceResolver(resolver);
      reader.setContentHandler(handler);
    }
    reader.parse(data.toInputSource());
  }

  public void validateXMLDocument_NO_POOL_(TavrixXMLInputData data, boolean dtd, TavrixRelaxNCSchemas relaxNC,
                                           TavrixRelaxNGSchemas relaxNG, TavrixXMLSchemas xmlSchemas,
                                           TavrixRedirector redirector, TavrixResolver resolver,
                                           TavrixErrorWriter errors) {
    TavrixCall.run(errors, data.getURL(), () -> {
      if (relaxNC != null || relaxNG != null) {
        errors.addError(data.getURL(), -1, -1, -1, "Xerces does not validate against Relax NG schemas.", "", "",
                        "Error", null);
        return;
      }
      Schema schema = null;
      if (xmlSchemas != null) {
        schema = openSchema(xmlSchemas.copyURLs(), resolver, errors);
        if (schema == null) return;
      }
      validate(data, dtd, schema, resolver, errors);
    });
  }

  public void validateXMLDocument_POOL_(TavrixXMLInputData data, boolean dtd, Object relaxNCPool, Object relaxNGPool,
                                        Object xmlSchemaPool, TavrixResolver resolver, TavrixErrorWriter errors) {
    TavrixCall.run(errors, data.getURL(), () -> {
      if (relaxNCPool != null || relaxNGPool != null) {
        errors.addError(data.getURL(), -1, -1, -1, "Xerces does not validate against Relax NG schemas.", "", "",
                        "Error", null);
        return;
      }
      validate(data, dtd, (Schema) xmlSchemaPool, resolver, errors);
    });
  }

  public Object openXMLSchemaPool_POOL_(TavrixXMLInputData data, TavrixXMLSchemas xmlSchemas,
                                        TavrixRedirector redirector, TavrixResolver resolver,
                                        TavrixErrorWriter errors) {
    return TavrixCall.call(errors, data.getURL(),
                           () -> openSchema(xmlSchemas == null ? new String[0] : xmlSchemas.copyURLs(), resolver,
                                            errors));
  }

  private static Object noRelaxNG(TavrixXMLInputData data, TavrixErrorWriter errors) {
    errors.addError(data.getURL(), -1, -1, -1, "Xerces does not read Relax NG schemas.", "", "", "Error", null);
    TavrixStreams.closeAll();
    return null;
  }

  public Object openRelaxNCSchemaPool_POOL_(TavrixXMLInputData data, TavrixRelaxNCSchemas schemas,
                                            TavrixRedirector redirector, TavrixResolver resolver,
                                            TavrixErrorWriter errors) {
    return noRelaxNG(data, errors);
  }

  public Object openRelaxNGSchemaPool_POOL_(TavrixXMLInputData data, TavrixRelaxNGSchemas schemas,
                                            TavrixRedirector redirector, TavrixResolver resolver,
                                            TavrixErrorWriter errors) {
    return noRelaxNG(data, errors);
  }
}
