import java.io.IOException;
import java.io.OutputStream;
import java.util.HashMap;
import java.util.Map;
import javax.xml.transform.SourceLocator;
import javax.xml.transform.TransformerException;
import net.sf.saxon.lib.OutputURIResolver;
import net.sf.saxon.s9api.Destination;
import net.sf.saxon.s9api.QName;
import net.sf.saxon.s9api.SaxonApiException;
import net.sf.saxon.s9api.SaxonApiUncheckedException;
import net.sf.saxon.s9api.Serializer;
import net.sf.saxon.s9api.XdmItem;
import net.sf.saxon.s9api.XdmNode;
import net.sf.saxon.s9api.XdmValue;
import net.sf.saxon.s9api.Xslt30Transformer;
import net.sf.saxon.s9api.XsltCompiler;
import net.sf.saxon.s9api.XsltExecutable;
import net.sf.saxon.trans.XPathException;

/**
 * XSLT with Saxon-HE. The principal result goes to the output stream; a
 * stylesheet's own result documents are refused with an error, since a
 * stylesheet may not write files or to the network. Messages go to the
 * message writer. The object keeps no state between calls.
 */
public final class TavrixSaxonHEXSLTProcessor {
  public TavrixSaxonHEXSLTProcessor() {}

  public String version() { return TavrixSaxon.version(); }

  private static String refusal(String href) {
    return "The stylesheet may not write the result document \"" + href + "\".";
  }

  /** Refuses every secondary result document. */
  private static final class Refusing implements OutputURIResolver {
    @Override public OutputURIResolver newInstance() { return this; }

    @Override public javax.xml.transform.Result resolve(String href, String base) throws TransformerException {
      throw new XPathException(refusal(href));
    }

    @Override public void close(javax.xml.transform.Result result) {}
  }

  /** Whether the native output refused a write; then says so in the writer. */
  private static boolean failedToWrite(OutputStream output, TavrixErrorWriter errors, String url) {
    if (!(output instanceof TavrixOutputStream) || !((TavrixOutputStream) output).hasFailed()) return false;
    errors.addError(url, -1, -1, -1, "The output cannot be written.", "", "", "Fatal", null);
    return true;
  }

  public boolean transform(TavrixXMLInputData stylesheet, TavrixNamespaceContext namespaces,
                           TavrixXSLTParameters parameters, XdmItem source, OutputStream output,
                           TavrixXSLTTraceList trace, TavrixResolver resolver, boolean resultDocumentResolver,
                           TavrixErrorWriter errors, TavrixErrorWriter messages) {
    String url = stylesheet.getURL();
    Boolean done = TavrixCall.call(errors, url, () -> {
      try {
        XsltCompiler compiler = TavrixSaxon.PROCESSOR.newXsltCompiler();
        // Tracing costs time: a stylesheet reports its instructions only when a trace list is asked for.
        TavrixXSLTTrace tracer = trace != null ? new TavrixXSLTTrace(trace, output) : null;
        compiler.setCompileWithTracing(tracer != null);
        compiler.setURIResolver(resolver);
        compiler.setErrorListener(TavrixSaxon.listener(errors, url));
        XsltExecutable executable = compiler.compile(new TavrixSAXSource(stylesheet, resolver, errors));
        Xslt30Transformer t = executable.load30();
        t.setURIResolver(resolver.forFunctions());
        t.setErrorListener(TavrixSaxon.listener(errors, url));
        t.getUnderlyingController().setUnparsedTextURIResolver(TavrixSaxon::unparsedText);
        t.getUnderlyingController().setOutputURIResolver(new Refusing());
        t.setResultDocumentHandler(uri -> {
          throw new SaxonApiUncheckedException(new SaxonApiException(new XPathException(refusal(String.valueOf(uri)))));
        });
        t.setMessageListener((XdmNode content, boolean terminate, SourceLocator l) -> {
          messages.addError(l != null && l.getSystemId() != null ? l.getSystemId() : url,
                            l == null ? -1 : l.getLineNumber(), l == null ? -1 : l.getColumnNumber(), -1,
                            content.getStringValue(), "", "", terminate ? "Termination" : "Message", null);
        });
        if (parameters != null && parameters.getCount() > 0) {
          Map<QName, XdmValue> values = new HashMap<>();
          for (int i = 0, n = parameters.getCount(); i < n; ++i) {
            values.put(TavrixSaxon.nameOf(parameters, i), TavrixSaxon.valueOf(parameters, i));
          }
          t.setStylesheetParameters(values);
        }
        Serializer serializer = tracer == null ? TavrixSaxon.PROCESSOR.newSerializer(output) : null;
        Destination destination = tracer != null ? tracer : serializer;
        if (tracer != null) t.setTraceListener(tracer.listener);
        if (source != null) {
          t.setGlobalContextItem(source);
          t.applyTemplates(source, destination);
        } else {
          t.callTemplate(null, destination);
        }
        if (tracer != null) tracer.finish();
        else serializer.close();
        output.flush();
        return !failedToWrite(output, errors, url);
      } catch (SaxonApiException | SaxonApiUncheckedException | IOException e) {
        if (!failedToWrite(output, errors, url) && errors.errorCount() == 0) TavrixSaxon.failed(errors, url, e);
        return Boolean.FALSE;
      }
    });
    return done != null && done;
  }
}
