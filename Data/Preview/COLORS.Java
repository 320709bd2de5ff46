// A comment
public class Sample {
  /* A block comment */
  private static final String NAME = "Tavrix";
  public int count(int limit) {
    return limit > 0 ? limit * 2 : 0;
  }
}
