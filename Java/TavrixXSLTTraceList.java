import java.util.ArrayList;
import java.util.List;

/**
 * The trace of one XSLT transformation: for each stretch of output, the
 * instruction of the stylesheet that wrote it and the current item (the
 * source node) it was written for. Entries are appended in output order by
 * the transformation, and by the native side through insertAtEnd; the lists
 * of one run may be filled on one thread and read on another.
 */
public final class TavrixXSLTTraceList {
  private static final class Entry {
    final int instructionLine;
    final int instructionLinepos;
    final String instructionURL;
    final int currentItemLine;
    final int currentItemLinepos;
    final String currentItemURL;
    final int outputLine;
    final int outputLinepos;

    Entry(int instructionLine, int instructionLinepos, String instructionURL, int currentItemLine,
          int currentItemLinepos, String currentItemURL, int outputLine, int outputLinepos) {
      this.instructionLine = instructionLine;
      this.instructionLinepos = instructionLinepos;
      this.instructionURL = instructionURL;
      this.currentItemLine = currentItemLine;
      this.currentItemLinepos = currentItemLinepos;
      this.currentItemURL = currentItemURL;
      this.outputLine = outputLine;
      this.outputLinepos = outputLinepos;
    }

    boolean startsAtOrBefore(int line, int linepos) {
      return outputLine < line || (outputLine == line && outputLinepos <= linepos);
    }

    boolean startsAfter(Entry other) {
      return outputLine > other.outputLine || (outputLine == other.outputLine && outputLinepos >= other.outputLinepos);
    }
  }

  private final List<Entry> entries = new ArrayList<>();

  public TavrixXSLTTraceList() {}

  public synchronized void insertAtEnd(int instructionLine, int instructionLinepos, String instructionURL,
                                       int currentItemLine, int currentItemLinepos, String currentItemURL,
                                       int outputLine, int outputLinepos) {
    entries.add(new Entry(instructionLine, instructionLinepos, instructionURL, currentItemLine, currentItemLinepos,
                          currentItemURL, outputLine, outputLinepos));
  }

  public synchronized int size() { return entries.size(); }

  /** The entry whose output starts last at or before a line and column (the later among equals); null for none. */
  private Entry entryAt(int outputLine, int outputLinepos) {
    Entry best = null;
    for (Entry e : entries) {
      if (e.startsAtOrBefore(outputLine, outputLinepos) && (best == null || e.startsAfter(best))) best = e;
    }
    return best;
  }

  /** The source location (the current item's) of the output at a line and column; null for none. */
  public synchronized TavrixXSLTTraceListLocationWithURL find(int outputLine, int outputLinepos) {
    Entry e = entryAt(outputLine, outputLinepos);
    return e == null ? null : new TavrixXSLTTraceListLocationWithURL(e.currentItemLine, e.currentItemLinepos,
                                                                      e.currentItemURL);
  }

  /** The location of the instruction that wrote the output at a line and column; null for none. */
  public synchronized TavrixXSLTTraceListLocationWithURL findInstruction(int outputLine, int outputLinepos) {
    Entry e = entryAt(outputLine, outputLinepos);
    return e == null ? null : new TavrixXSLTTraceListLocationWithURL(e.instructionLine, e.instructionLinepos,
                                                                      e.instructionURL);
  }
}
