/** The parameters of an XPath evaluation or a transformation, read by index from 0 while the call runs. */
public final class TavrixXSLTParameters {
  private final long handle;

  public TavrixXSLTParameters(long handle) { this.handle = handle; }

  private static native int TavrixXSLTParameters_getCount(long handle);
  private static native String TavrixXSLTParameters_getClarkNames(long handle, int index);
  private static native String TavrixXSLTParameters_getLocalNames(long handle, int index);
  private static native String TavrixXSLTParameters_getNamespaces(long handle, int index);
  private static native String TavrixXSLTParameters_getValues(long handle, int index);

  public int getCount() { return TavrixXSLTParameters_getCount(handle); }
  public String getClarkName(int index) { return TavrixXSLTParameters_getClarkNames(handle, index); }
  public String getLocalName(int index) { return TavrixXSLTParameters_getLocalNames(handle, index); }
  public String getNamespace(int index) { return TavrixXSLTParameters_getNamespaces(handle, index); }
  public String getValue(int index) { return TavrixXSLTParameters_getValues(handle, index); }
}
