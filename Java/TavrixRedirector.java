import org.w3c.dom.ls.LSInput;

/** Reads a document by URL through the system: an open editor's text, a snapshot, or the file systems. */
public final class TavrixRedirector {
  public TavrixRedirector() {}

  private static native LSInput TavrixRedirector_open(String url);
  private static native String TavrixRedirector_refusal(String href, String base);
  private static native boolean TavrixRedirector_environmentHidden();
  private static native String TavrixRedirector_grammarRefusal(String href, String base);

  /** The document's input; one that fails with the reason when read if it cannot be opened. */
  public static LSInput open(String url) { return TavrixRedirector_open(url); }

  /**
   * Why a document, text or stylesheet function of a run the user did not
   * start may not read href (against base): the message; null when it may.
   */
  static String refusal(String href, String base) { return TavrixRedirector_refusal(href, base == null ? "" : base); }

  /**
   * Why a grammar's module may not be read from href (against base) under
   * the grammars' network rule: the message; null when it may.
   */
  static String grammarRefusal(String href, String base) {
    return TavrixRedirector_grammarRefusal(href, base == null ? "" : base);
  }

  /** Whether environment-variable() answers nothing on this thread (a run the user did not start). */
  static boolean environmentHidden() { return TavrixRedirector_environmentHidden(); }
}
