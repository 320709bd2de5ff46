/** The natives of one kind of schema list (see TavrixSchemaList). */
public final class TavrixXMLSchemas extends TavrixSchemaList {
  private final long handle;

  public TavrixXMLSchemas(long handle) { this.handle = handle; }

  private static native int TavrixXMLSchemas_getCount(long handle);
  private static native String TavrixXMLSchemas_getNamespace(long handle, int index);
  private static native String TavrixXMLSchemas_getURL(long handle, int index);

  @Override public int getCount() { return TavrixXMLSchemas_getCount(handle); }
  @Override public String getNamespace(int index) { return TavrixXMLSchemas_getNamespace(handle, index); }
  @Override public String getURL(int index) { return TavrixXMLSchemas_getURL(handle, index); }
}
