import com.thaiopensource.relaxng.edit.SchemaCollection;
import com.thaiopensource.relaxng.input.InputFormat;
import com.thaiopensource.relaxng.input.MultiInputFormat;
import com.thaiopensource.relaxng.output.LocalOutputDirectory;
import com.thaiopensource.relaxng.output.OutputDirectory;
import com.thaiopensource.relaxng.output.OutputFormat;
import com.thaiopensource.relaxng.translate.Formats;
import com.thaiopensource.resolver.Identifier;
import com.thaiopensource.resolver.Input;
import com.thaiopensource.resolver.Resolver;
import com.thaiopensource.resolver.xml.ExternalIdentifier;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import org.w3c.dom.ls.LSInput;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;

/**
 * Converts grammars and sample documents into a grammar with Trang. Every
 * input is read through the redirector; the result goes to the output path,
 * or, when none is given, its main document to the output stream. The object
 * keeps no state between calls.
 *
 * Files for an output path are written aside first, into a new hidden folder
 * beside the output file, and renamed over their targets only when the
 * conversion reported nothing at all (a warning included): a conversion that
 * fails or stops half-way leaves every existing grammar file as it was. The
 * folder is removed in every case.
 */
public final class TavrixTrangProcessor {
  private static final String ENCODING = "UTF-8";
  private static final int LINE_LENGTH = 72;
  private static final int INDENT = 2;

  public TavrixTrangProcessor() {}

  public String version() {
    String v = com.thaiopensource.util.Version.getVersion(com.thaiopensource.relaxng.translate.Driver.class);
    return v != null ? v : "";
  }

  /**
   * Reads every document through the system. A sample's DTD and external
   * entities are mapped by the system's resolver and its catalogs (by their
   * public identifiers too) and opened here, so the parser never fetches one
   * itself; one that cannot be read fails with its URL and the reason.
   */
  private static final class Redirected implements Resolver {
    private final TavrixResolver entities;

    Redirected(TavrixErrorWriter errors) { entities = new TavrixResolver(errors); }

    @Override public void resolve(Identifier id, Input input) throws IOException {
      if (input.isResolved()) return;
      String base = id.getBase();
      String ref = id.getUriReference();
      if (id instanceof ExternalIdentifier) {
        InputSource in;
        try {
          in = entities.resolveEntity(null, ((ExternalIdentifier) id).getPublicId(), base, ref);
        } catch (SAXException e) {
          throw new IOException(e.getMessage(), e);
        }
        input.setUri(in.getSystemId());
        input.setByteStream(in.getByteStream());
        input.setEncoding(in.getEncoding());
        return;
      }
      input.setUri(base == null || base.isEmpty() ? ref : URI.create(base).resolve(ref).toString());
    }

    @Override public void open(Input input) {
      if (input.isOpen()) return;
      LSInput in = TavrixRedirector.open(input.getUri());
      input.setByteStream(in.getByteStream());
      input.setEncoding(TavrixParsers.knownEncoding(in.getEncoding()));
    }
  }

  /** The main output document into a stream; further documents are refused. */
  private static final class StreamOutput implements OutputDirectory {
    private final OutputStream output;
    private final String mainURI;
    private int lineLength = LINE_LENGTH;
    private int indent = INDENT;

    StreamOutput(OutputStream output, String mainURI) {
      this.output = output;
      this.mainURI = mainURI;
    }

    @Override public Stream open(String sourceUri, String encoding) throws IOException {
      if (!mainURI.equals(sourceUri)) throw new IOException("The conversion gives more than one document.");
      return new Stream(new OutputStreamWriter(output, StandardCharsets.UTF_8), ENCODING,
                        com.thaiopensource.xml.out.CharRepertoire.getInstance(ENCODING));
    }

    @Override public String reference(String fromSourceUri, String toSourceUri) { return toSourceUri; }
    @Override public String getLineSeparator() { return "\n"; }
    @Override public int getLineLength() { return lineLength; }
    @Override public void setLineLength(int length) { lineLength = length; }
    @Override public int getIndent() { return indent; }
    @Override public void setIndent(int indent) { this.indent = indent; }
    @Override public void setEncoding(String encoding) {}
  }

  public void convert(String inputType, String inputURLs, String outputType, String outputPath, OutputStream output,
                      TavrixRedirector redirector, TavrixErrorWriter errors) {
    TavrixCall.run(errors, "", () -> {
      InputFormat in = Formats.createInputFormat(inputType);
      OutputFormat out = Formats.createOutputFormat(outputType);
      if (in == null || out == null) {
        errors.addError("", -1, -1, -1, "Cannot convert from \"" + inputType + "\" to \"" + outputType + "\".", "",
                        "", "Error", null);
        return;
      }
      String[] uris = inputURLs.trim().split(" +");
      Resolver resolver = new Redirected(errors);
      SchemaCollection sc;
      if (in instanceof MultiInputFormat) {
        sc = ((MultiInputFormat) in).load(uris, new String[0], outputType, errors, resolver);
      } else {
        sc = in.load(uris[0], new String[0], outputType, errors, resolver);
      }
      if (outputPath != null) {
        convertAside(sc, out, inputType, new File(outputPath).getAbsoluteFile(), outputType, errors);
      } else if (output != null) {
        out.output(sc, new StreamOutput(output, sc.getMainUri()), new String[0], inputType, errors);
        output.flush();
      } else {
        errors.addError("", -1, -1, -1, "The conversion has no output.", "", "", "Error", null);
      }
    });
  }

  /** Writes the output files into an aside folder and moves them over their targets when nothing was reported. */
  private static void convertAside(SchemaCollection sc, OutputFormat out, String inputType, File target,
                                   String outputType, TavrixErrorWriter errors) throws Exception {
    File folder = target.getParentFile();
    Path aside = Files.createTempDirectory(folder.toPath(), ".trang-");
    try {
      OutputDirectory od = new LocalOutputDirectory(sc.getMainUri(), new File(aside.toFile(), target.getName()),
                                                    "." + outputType, ENCODING, LINE_LENGTH, INDENT);
      out.output(sc, od, new String[0], inputType, errors);
      if (!errors.toString().isEmpty()) return;
      File[] written = aside.toFile().listFiles();
      if (written == null) return;
      for (File f : written) {
        Files.move(f.toPath(), new File(folder, f.getName()).toPath(), StandardCopyOption.REPLACE_EXISTING,
                   StandardCopyOption.ATOMIC_MOVE);
      }
    } finally {
      File[] left = aside.toFile().listFiles();
      if (left != null) {
        for (File f : left) f.delete();
      }
      Files.deleteIfExists(aside);
    }
  }
}
