import net.sf.saxon.s9api.XdmItem;

/** An XPath processor object that reports two errors for every expression and returns an empty list. */
public final class TavrixTestTwoErrors {
  public TavrixTestTwoErrors() {}

  public String version() { return "1.0"; }

  public TavrixXPathList evaluate(String version, String expression, XdmItem tree, TavrixNamespaceContext namespaces,
                                  TavrixXSLTParameters parameters, TavrixResolver resolver, TavrixErrorWriter errors) {
    errors.addError("", 1, 5, -1, "first", "", "E1", "Error", null);
    errors.addError("", 1, 3, -1, "second", "", "E2", "Error", null);
    return new TavrixXPathList();
  }
}
