/**
 * The position of a node in the text it was parsed from: the line and column
 * that the parser reported for the node (both from 1), and its round. Line 0
 * stands for no node. Several nodes may be reported at one position (an
 * element and its attributes, an empty element and the text before it); the
 * round counts them from 1 in document order, and is -1 for a node that its
 * position alone identifies.
 */
public final class TavrixXMLMoodyPint {
  private final int line;
  private final int linepos;
  private int round;

  public TavrixXMLMoodyPint(int line, int linepos, int round) {
    this.line = line;
    this.linepos = linepos;
    this.round = round;
  }

  public int getLine() { return line; }
  public int getLinepos() { return linepos; }
  public int getRound() { return round; }

  /** Whether this is the position (line, linepos, round). */
  public boolean isAt(int line, int linepos, int round) {
    return this.line == line && this.linepos == linepos && this.round == round;
  }

  /** The tree builder numbers the rounds of a group once its second node arrives. */
  void setRound(int round) { this.round = round; }

  @Override public String toString() { return line + ":" + linepos + ":" + round; }
}
