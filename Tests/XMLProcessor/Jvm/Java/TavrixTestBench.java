import java.io.ByteArrayInputStream;
import java.io.OutputStream;
import javax.xml.XMLConstants;
import javax.xml.transform.sax.SAXSource;
import javax.xml.transform.stream.StreamSource;
import javax.xml.validation.Schema;
import javax.xml.validation.SchemaFactory;
import javax.xml.validation.ValidatorHandler;
import net.sf.saxon.s9api.DocumentBuilder;
import net.sf.saxon.s9api.Processor;
import net.sf.saxon.s9api.Xslt30Transformer;
import net.sf.saxon.s9api.XPathCompiler;
import net.sf.saxon.s9api.XdmNode;
import org.xml.sax.InputSource;
import org.xml.sax.XMLReader;
import org.xml.sax.helpers.DefaultHandler;

/**
 * The benchmarks' references: the work of the Java processors done in Java
 * alone, on bytes already in a Java array, with the same libraries and
 * settings (Xerces with its security manager, Saxon-HE with line numbers).
 */
public final class TavrixTestBench {
  private static final Processor SAXON = new Processor(false);

  private TavrixTestBench() {}

  /** A counting sink: what a transformation writes is counted, not kept. */
  private static final class Count extends OutputStream {
    long n;
    @Override public void write(int b) { ++n; }
    @Override public void write(byte[] b, int off, int len) { n += len; }
  }

  private static XMLReader reader(DefaultHandler errors) throws Exception {
    org.apache.xerces.parsers.SAXParser p = new org.apache.xerces.parsers.SAXParser();
    p.setFeature("http://xml.org/sax/features/namespaces", true);
    p.setProperty("http://apache.org/xml/properties/security-manager", new org.apache.xerces.util.SecurityManager());
    p.setErrorHandler(errors);
    return p;
  }

  private static final class Errors extends DefaultHandler {
    int n;
    @Override public void error(org.xml.sax.SAXParseException e) { ++n; }
    @Override public void fatalError(org.xml.sax.SAXParseException e) { ++n; }
  }

  /** Validates the bytes against the schema at the URL; the number of errors. */
  public static int validate(byte[] doc, String schemaURL) throws Exception {
    SchemaFactory f = new org.apache.xerces.jaxp.validation.XMLSchemaFactory();
    f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
    Errors errors = new Errors();
    f.setErrorHandler(errors);
    Schema schema = f.newSchema(new StreamSource(schemaURL));
    XMLReader r = reader(errors);
    ValidatorHandler h = schema.newValidatorHandler();
    h.setErrorHandler(errors);
    r.setContentHandler(h);
    r.parse(new InputSource(new ByteArrayInputStream(doc)));
    return errors.n;
  }

  private static final Processor XPATH_PROCESSOR = new Processor(false);

  /** Builds a tree of the bytes (line numbers kept) and evaluates the XPath 3.1 expression from its
   *  root; the number of items. */
  public static int evaluate(byte[] doc, String xpath) throws Exception {
    DocumentBuilder b = XPATH_PROCESSOR.newDocumentBuilder();
    b.setLineNumbering(true);
    XdmNode root = b.build(new StreamSource(new ByteArrayInputStream(doc)));
    XPathCompiler c = XPATH_PROCESSOR.newXPathCompiler();
    c.setLanguageVersion("3.1");
    return c.evaluate(xpath, root).size();
  }

  /** Checks the bytes for well-formedness Times times; the number of errors. */
  public static int check(byte[] doc, int times) throws Exception {
    Errors errors = new Errors();
    for (int i = 0; i < times; ++i) {
      try {
        reader(errors).parse(new InputSource(new ByteArrayInputStream(doc)));
      } catch (org.xml.sax.SAXParseException e) {
        // counted already
      }
    }
    return errors.n;
  }

  /** Builds the tree of the bytes, runs the stylesheet at the URL over it; the bytes written. */
  public static long transform(byte[] doc, String stylesheetURL) throws Exception {
    DocumentBuilder b = SAXON.newDocumentBuilder();
    b.setLineNumbering(true);
    XdmNode tree = b.build(new SAXSource(reader(new Errors()), new InputSource(new ByteArrayInputStream(doc))));
    Xslt30Transformer t = SAXON.newXsltCompiler().compile(new StreamSource(stylesheetURL)).load30();
    Count out = new Count();
    t.setGlobalContextItem(tree);
    t.applyTemplates(tree, SAXON.newSerializer(out));
    return out.n;
  }
}
