import javax.xml.transform.ErrorListener;
import javax.xml.transform.SourceLocator;
import javax.xml.transform.TransformerException;
import org.xml.sax.ErrorHandler;
import org.xml.sax.SAXParseException;

/**
 * Collects the errors, warnings and messages of one processor call. The
 * native caller reads the whole text through toString: one record per
 * report, each record followed by two U+FFFF characters, its fields separated
 * by one U+FFFF, each field starting with a label of fixed length that the
 * reader skips (see LABELS).
 *
 * Nothing thrown inside a processor call may reach the native caller, which
 * ends the process on any pending Java exception: run guards a call and turns
 * every Throwable, an OutOfMemoryError or StackOverflowError from a hostile
 * document included, into a fatal record.
 */
public final class TavrixErrorWriter implements ErrorHandler, ErrorListener {
  private static final char SEPARATOR = '\uFFFF';
  /** Field labels; their lengths are part of the format, their texts are not. */
  private static final String URL = "URL ";             // 4
  private static final String LINE = "Line ";           // 5
  private static final String COLUMN = "Linepos ";      // 8
  private static final String OFFSET = "Offset ";       // 7
  private static final String REASON = "Reason ";       // 7
  private static final String REASON_DOC = "ReasonDoc ";  // 10
  private static final String REASON_ID = "ReasonID ";  // 9
  private static final String SEVERITY = "Severity ";   // 9
  private static final String PARAMETER = "ReasonParameter ";  // 16

  private final StringBuilder text = new StringBuilder();
  private int errorCount;
  /** The last message a wrapped formatter made, with its key and arguments (TavrixMessageKeys). */
  private String notedMessage;
  private String notedKey;
  private String[] notedArguments;

  public TavrixErrorWriter() {}

  /** Appends one record; a null text counts as empty, U+FFFF in a value becomes U+FFFD. */
  public synchronized void addError(String url, int line, int column, int offset, String reason,
                                    String reasonDoc, String reasonID, String severity,
                                    String[] parameters) {
    field(URL, url).append(SEPARATOR);
    field(LINE, Integer.toString(line)).append(SEPARATOR);
    field(COLUMN, Integer.toString(column)).append(SEPARATOR);
    field(OFFSET, Integer.toString(offset)).append(SEPARATOR);
    field(REASON, reason).append(SEPARATOR);
    field(REASON_DOC, reasonDoc).append(SEPARATOR);
    field(REASON_ID, reasonID).append(SEPARATOR);
    field(SEVERITY, severity);
    if (parameters != null) {
      for (String p : parameters) field(PARAMETER, p == null ? "" : p);
    }
    text.append(SEPARATOR).append(SEPARATOR);
    if (severity != null && !severity.isEmpty() && "EFT".indexOf(severity.charAt(0)) >= 0) ++errorCount;
  }

  /** The number of error, fatal and termination records so far. */
  public synchronized int errorCount() { return errorCount; }

  private StringBuilder field(String label, String value) {
    if (label == PARAMETER) text.append(SEPARATOR);
    text.append(label);
    if (value != null) text.append(value.replace(SEPARATOR, '\uFFFD'));
    return text;
  }

  /** Records a Throwable that escaped a processor call as a fatal error. */
  public void addThrowable(Throwable t) {
    try {
      String reason = t.getMessage() != null ? t.getMessage() : t.toString();
      addError("", -1, -1, -1, reason, "", t.getClass().getName(), "Fatal", null);
    } catch (Throwable again) {
      // Out of memory even for the record: keep what was written so far.
    }
  }

  /**
   * Records why a call failed: the exception's text, and its place in the
   * document when it carries one. The SAX and transformation exceptions the
   * processors throw carry theirs.
   */
  public void addFailure(String url, Throwable t) {
    try {
      if (t instanceof SAXParseException) {
        SAXParseException e = (SAXParseException) t;
        addError(e.getSystemId() != null ? e.getSystemId() : url, e.getLineNumber(), e.getColumnNumber(), -1,
                 messageOf(t), "", "", "Fatal", null);
        return;
      }
      if (t instanceof TransformerException && ((TransformerException) t).getLocator() != null) {
        SourceLocator l = ((TransformerException) t).getLocator();
        addError(l.getSystemId() != null ? l.getSystemId() : url, l.getLineNumber(), l.getColumnNumber(), -1,
                 messageOf(t), "", "", "Fatal", null);
        return;
      }
      addError(url, -1, -1, -1, messageOf(t), "", t.getClass().getName(), "Fatal", null);
    } catch (Throwable again) {
      // Out of memory even for the record: keep what was written so far.
    }
  }

  private static String messageOf(Throwable t) {
    String m = t.getMessage();
    return m != null && !m.isEmpty() ? m : t.toString();
  }

  /** Runs task; anything it throws becomes a fatal record. Answers whether it ran to its end. */
  public boolean run(Runnable task) {
    try {
      task.run();
      return true;
    } catch (Throwable t) {
      addThrowable(t);
      return false;
    }
  }

  /** Notes the key and arguments of a message about to be reported. */
  synchronized void noteMessage(String message, String key, Object[] arguments) {
    notedMessage = message;
    notedKey = key;
    if (arguments == null) {
      notedArguments = null;
    } else {
      notedArguments = new String[arguments.length];
      for (int i = 0; i < arguments.length; ++i) notedArguments[i] = String.valueOf(arguments[i]);
    }
  }

  /** An error handler that names Jing's messages by their keys before writing them here. */
  ErrorHandler jingKeys() {
    TavrixErrorWriter self = this;
    return new ErrorHandler() {
      private void add(SAXParseException e, String severity) {
        String[] k = TavrixMessageKeys.jingKeyAndArguments(e.getMessage());
        self.addError(e.getSystemId(), e.getLineNumber(), e.getColumnNumber(), -1, e.getMessage(), "",
                      k == null ? "" : k[0], severity,
                      k == null ? null : java.util.Arrays.copyOfRange(k, 1, k.length));
      }
      @Override public void warning(SAXParseException e) { add(e, "Warning"); }
      @Override public void error(SAXParseException e) { add(e, "Error"); }
      @Override public void fatalError(SAXParseException e) { add(e, "Fatal"); }
    };
  }

  private void add(SAXParseException e, String severity) {
    String message = e.getMessage();
    String key = "";
    String[] parameters = null;
    synchronized (this) {
      if (notedMessage != null && notedMessage.equals(message)) {
        key = notedKey;
        parameters = notedArguments;
      }
      notedMessage = null;
    }
    if (key.isEmpty()) {
      String[] keyAndArguments = TavrixMessageKeys.schemaKeyAndArguments(message);
      if (keyAndArguments != null) {
        key = keyAndArguments[0];
        parameters = java.util.Arrays.copyOfRange(keyAndArguments, 1, keyAndArguments.length);
      }
    }
    addError(e.getSystemId(), e.getLineNumber(), e.getColumnNumber(), -1, message, "", key, severity, parameters);
  }

  private void add(TransformerException e, String severity) {
    SourceLocator l = e.getLocator();
    addError(l == null ? "" : l.getSystemId(), l == null ? -1 : l.getLineNumber(),
             l == null ? -1 : l.getColumnNumber(), -1, e.getMessage(), "", "", severity, null);
  }

  @Override public void warning(SAXParseException e) { add(e, "Warning"); }
  @Override public void error(SAXParseException e) { add(e, "Error"); }
  @Override public void fatalError(SAXParseException e) { add(e, "Fatal"); }
  @Override public void warning(TransformerException e) { add(e, "Warning"); }
  @Override public void error(TransformerException e) { add(e, "Error"); }
  @Override public void fatalError(TransformerException e) { add(e, "Fatal"); }

  @Override public synchronized String toString() { return text.toString(); }
}
