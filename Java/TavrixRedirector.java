import org.w3c.dom.ls.LSInput;

/** Reads a document by URL through the system: an open editor's text, a snapshot, or the file systems. */
public final class TavrixRedirector {
  public TavrixRedirector() {}

  private static native LSInput TavrixRedirector_open(String url);

  /** The document's input; one that fails with the reason when read if it cannot be opened. */
  public static LSInput open(String url) { return TavrixRedirector_open(url); }
}
