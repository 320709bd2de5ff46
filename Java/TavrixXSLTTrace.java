import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.util.ArrayList;
import java.util.List;
import java.util.Properties;
import net.sf.saxon.Controller;
import net.sf.saxon.event.PipelineConfiguration;
import net.sf.saxon.event.ProxyReceiver;
import net.sf.saxon.event.Receiver;
import net.sf.saxon.expr.XPathContext;
import net.sf.saxon.expr.parser.Location;
import net.sf.saxon.lib.Logger;
import net.sf.saxon.lib.TraceListener;
import net.sf.saxon.om.Item;
import net.sf.saxon.om.NodeInfo;
import net.sf.saxon.om.NodeName;
import net.sf.saxon.om.StandardNames;
import net.sf.saxon.s9api.AbstractDestination;
import net.sf.saxon.s9api.SaxonApiException;
import net.sf.saxon.s9api.Serializer;
import net.sf.saxon.serialize.SerializationProperties;
import net.sf.saxon.trace.InstructionInfo;
import net.sf.saxon.trace.LocationKind;
import net.sf.saxon.trans.XPathException;
import net.sf.saxon.type.SchemaType;
import net.sf.saxon.type.Type;

/**
 * Fills a trace list while one transformation runs. Saxon reports each
 * instruction it enters and leaves (the stylesheet is compiled with tracing);
 * the principal result passes through a receiver placed in front of the
 * serializer, and the serializer writes characters into a counting writer,
 * which encodes them onto the output stream. Each start tag, text, comment
 * and processing instruction of the result becomes one entry: the instruction
 * that wrote it, the current item it was written for, and the line and column
 * (from 1, in UTF-16 units) where its own characters begin in the output.
 * Positions come from the characters, not from the bytes, which the encoder
 * buffers. One object serves one transformation on one thread.
 */
final class TavrixXSLTTrace extends AbstractDestination {
  /** An instruction being executed, with the location of the item it runs for. */
  private static final class Frame {
    final int line;
    final int linepos;
    final String url;
    final int itemLine;
    final int itemLinepos;
    final String itemURL;
    /** Writes one start tag of its own: a literal result element, xsl:element, xsl:copy of an element. */
    final boolean makesElement;
    boolean elementStarted;

    Frame(InstructionInfo info, Frame parent, Item<?> item, boolean makesElement) {
      line = info.getLineNumber();
      linepos = info.getColumnNumber();
      url = info.getSystemId();
      if (item instanceof NodeInfo) {
        NodeInfo node = (NodeInfo) item;
        itemLine = node.getLineNumber();
        itemLinepos = node.getColumnNumber();
        itemURL = node.getSystemId();
      } else if (parent != null) {
        // An atomic value or a function: the node the enclosing instruction runs for.
        itemLine = parent.itemLine;
        itemLinepos = parent.itemLinepos;
        itemURL = parent.itemURL;
      } else {
        itemLine = -1;
        itemLinepos = -1;
        itemURL = null;
      }
      this.makesElement = makesElement;
    }
  }

  /** A line and column (from 1, in UTF-16 units) in the output, moved on one character at a time. */
  private static final class Position {
    int line = 1;
    int linepos = 1;
    boolean afterCR;
    long offset;

    Position copy() {
      Position p = new Position();
      p.line = line;
      p.linepos = linepos;
      p.afterCR = afterCR;
      p.offset = offset;
      return p;
    }

    void advance(char c) {
      if (c == '\n') {
        if (!afterCR) {
          ++line;
          linepos = 1;
        }
        afterCR = false;
      } else if (c == '\r') {
        ++line;
        linepos = 1;
        afterCR = true;
      } else {
        afterCR = false;
        // A byte order mark opening the output takes no column.
        if (!(c == '\uFEFF' && offset == 0)) ++linepos;
      }
      ++offset;
    }
  }

  /** Characters on their way to the encoder, counted into lines and columns; a stretch of them may be kept. */
  private static final class CountingWriter extends Writer {
    private Writer target;
    private final Position at = new Position();
    private final StringBuilder kept = new StringBuilder();
    private boolean keeping;
    private Position keptAt = at;

    void setTarget(Writer target) { this.target = target; }

    @Override public void write(char[] chars, int off, int len) throws IOException {
      target.write(chars, off, len);
      if (keeping) kept.append(chars, off, len);
      for (int i = off, end = off + len; i < end; ++i) at.advance(chars[i]);
    }

    @Override public void write(String s, int off, int len) throws IOException {
      target.write(s, off, len);
      if (keeping) kept.append(s, off, off + len);
      for (int i = off, end = off + len; i < end; ++i) at.advance(s.charAt(i));
    }

    @Override public void write(int c) throws IOException {
      target.write(c);
      if (keeping) kept.append((char) c);
      at.advance((char) c);
    }

    /** Starts keeping what is written, remembering where it begins. */
    void keep() {
      kept.setLength(0);
      keeping = true;
      keptAt = at.copy();
    }

    /** Stops keeping; what was written since keep(). */
    CharSequence kept() {
      keeping = false;
      return kept;
    }

    /** Whether the kept characters begin the output. */
    boolean keptFromStart() { return keptAt.offset == 0; }

    /** The position of the kept character at index. */
    Position positionOfKept(int index) {
      Position p = keptAt.copy();
      for (int i = 0; i < index; ++i) p.advance(kept.charAt(i));
      return p;
    }

    @Override public void flush() throws IOException { target.flush(); }

    /** The output stream belongs to the caller: closing only passes the characters on. */
    @Override public void close() throws IOException { target.flush(); }
  }

  private enum Kind { ELEMENT, TEXT, COMMENT, INSTRUCTION }

  private final TavrixXSLTTraceList trace;
  private final OutputStream output;
  private final CountingWriter writer = new CountingWriter();
  private final List<Frame> frames = new ArrayList<>();
  private Serializer serializer;
  private boolean textMethod;
  private boolean indented;

  TavrixXSLTTrace(TavrixXSLTTraceList trace, OutputStream output) {
    this.trace = trace;
    this.output = output;
  }

  // ---------------------------------------------------------------- instructions

  private static boolean makesElement(InstructionInfo info, Item<?> item) {
    int kind = info.getConstructType();
    if (kind == LocationKind.LITERAL_RESULT_ELEMENT || kind == StandardNames.XSL_ELEMENT) return true;
    return kind == StandardNames.XSL_COPY && item instanceof NodeInfo
        && ((NodeInfo) item).getNodeKind() == Type.ELEMENT;
  }

  /** The instructions being executed, innermost last. */
  final TraceListener listener = new TraceListener() {
    @Override public void setOutputDestination(Logger logger) {}
    @Override public void open(Controller controller) {}
    @Override public void close() {}
    @SuppressWarnings("rawtypes") @Override public void startCurrentItem(Item item) {}
    @SuppressWarnings("rawtypes") @Override public void endCurrentItem(Item item) {}

    @Override public void enter(InstructionInfo info, XPathContext context) {
      Item<?> item = context.getContextItem();
      Frame parent = frames.isEmpty() ? null : frames.get(frames.size() - 1);
      frames.add(new Frame(info, parent, item, makesElement(info, item)));
    }

    @Override public void leave(InstructionInfo info) {
      if (!frames.isEmpty()) frames.remove(frames.size() - 1);
    }
  };

  /**
   * The instruction that wrote an event. Saxon holds a start tag back until
   * the element's content begins, so start tags arrive in nesting order: a
   * start tag belongs to the outermost element maker that has not written
   * its own yet. Anything else belongs to the innermost instruction.
   */
  private Frame writerOf(Kind kind) {
    if (frames.isEmpty()) return null;
    if (kind == Kind.ELEMENT) {
      for (Frame f : frames) {
        if (f.makesElement && !f.elementStarted) {
          f.elementStarted = true;
          return f;
        }
      }
    }
    return frames.get(frames.size() - 1);
  }

  // ---------------------------------------------------------------- output

  /** Where an event's own characters begin among those written while it passed: past the parts it did not write. */
  private int startOf(Kind kind, CharSequence s, boolean tagWasOpen) {
    int i = 0, n = s.length();
    if (textMethod) return 0;
    if (writer.keptFromStart()) {
      if (i < n && s.charAt(i) == '\uFEFF') ++i;
      if (i + 5 <= n && s.subSequence(i, i + 5).toString().equals("<?xml")) {
        while (i + 1 < n && !(s.charAt(i) == '?' && s.charAt(i + 1) == '>')) ++i;
        i = Math.min(n, i + 2);
        if (indented && kind == Kind.TEXT && i < n && s.charAt(i) == '\n') ++i;
      }
    }
    if (tagWasOpen && i < n && s.charAt(i) == '>') ++i;
    if (kind == Kind.TEXT) return i;
    // Markup: past the indentation and a document type declaration, to its '<'.
    for (; i < n; ++i) {
      if (s.charAt(i) != '<' || i + 1 >= n) continue;
      char next = s.charAt(i + 1);
      if (kind == Kind.ELEMENT && next != '!' && next != '?' && next != '/') return i;
      if (kind == Kind.COMMENT && next == '!' && i + 3 < n && s.charAt(i + 2) == '-') return i;
      if (kind == Kind.INSTRUCTION && next == '?') return i;
    }
    return -1;
  }

  private void record(Frame f, Kind kind, boolean tagWasOpen) {
    CharSequence s = writer.kept();
    if (f == null || s.length() == 0) return;
    int start = startOf(kind, s, tagWasOpen);
    if (start < 0 || start >= s.length()) return;
    Position at = writer.positionOfKept(start);
    trace.insertAtEnd(f.line, f.linepos, f.url, f.itemLine, f.itemLinepos, f.itemURL, at.line, at.linepos);
  }

  /** Passes one event on to the serializer. */
  private interface Event {
    void pass() throws XPathException;
  }

  /** Sees each event on its way into the serializer and records where its characters landed. */
  private final class Recorder extends ProxyReceiver {
    private boolean tagOpen;

    Recorder(Receiver next) { super(next); }

    private void pass(Kind kind, Event event) throws XPathException {
      Frame f = writerOf(kind);
      boolean open = tagOpen;
      writer.keep();
      event.pass();
      record(f, kind, open);
      tagOpen = kind == Kind.ELEMENT;
    }

    @Override public void startElement(NodeName name, SchemaType type, Location location, int properties)
        throws XPathException {
      pass(Kind.ELEMENT, () -> super.startElement(name, type, location, properties));
    }

    @Override public void characters(CharSequence chars, Location location, int properties) throws XPathException {
      if (chars.length() == 0) super.characters(chars, location, properties);
      else pass(Kind.TEXT, () -> super.characters(chars, location, properties));
    }

    @Override public void comment(CharSequence chars, Location location, int properties) throws XPathException {
      pass(Kind.COMMENT, () -> super.comment(chars, location, properties));
    }

    @Override public void processingInstruction(String target, CharSequence data, Location location, int properties)
        throws XPathException {
      pass(Kind.INSTRUCTION, () -> super.processingInstruction(target, data, location, properties));
    }

    @Override public void endElement() throws XPathException {
      super.endElement();
      tagOpen = false;
    }
  }

  /** The serializer over the counting writer, in the encoding the stylesheet asks for, behind the recorder. */
  @Override public Receiver getReceiver(PipelineConfiguration pipe, SerializationProperties params)
      throws SaxonApiException {
    Properties p = params.getProperties();
    String method = p.getProperty("method");
    textMethod = "text".equals(method);
    indented = "yes".equals(p.getProperty("indent"));
    // An encoding Java does not know is written as UTF-8, as the serializer itself does.
    writer.setTarget(new OutputStreamWriter(output, TavrixParsers.charset(p.getProperty("encoding"))));
    serializer = TavrixSaxon.PROCESSOR.newSerializer(writer);
    return new Recorder(serializer.getReceiver(pipe, params));
  }

  @Override public void close() throws SaxonApiException {}

  /** Ends the output: the serializer finishes and every character reaches the output stream. */
  void finish() throws SaxonApiException, IOException {
    if (serializer != null) serializer.close();
    writer.flush();
  }
}
