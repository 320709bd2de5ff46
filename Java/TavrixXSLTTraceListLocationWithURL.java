/** One location of a transformation trace: line and column (from 1) in the document at a URL. */
public final class TavrixXSLTTraceListLocationWithURL {
  private final int line;
  private final int linepos;
  private final String url;

  public TavrixXSLTTraceListLocationWithURL(int line, int linepos, String url) {
    this.line = line;
    this.linepos = linepos;
    this.url = url;
  }

  public int getLine() { return line; }
  public int getLinepos() { return linepos; }
  /** May be null when the location's document has no URL. */
  public String getURL() { return url; }
}
