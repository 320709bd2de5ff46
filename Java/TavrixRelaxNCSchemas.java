/** The natives of one kind of schema list (see TavrixSchemaList). */
public final class TavrixRelaxNCSchemas extends TavrixSchemaList {
  private final long handle;

  public TavrixRelaxNCSchemas(long handle) { this.handle = handle; }

  private static native int TavrixRelaxNCSchemas_getCount(long handle);
  private static native String TavrixRelaxNCSchemas_getNamespace(long handle, int index);
  private static native String TavrixRelaxNCSchemas_getURL(long handle, int index);

  @Override public int getCount() { return TavrixRelaxNCSchemas_getCount(handle); }
  @Override public String getNamespace(int index) { return TavrixRelaxNCSchemas_getNamespace(handle, index); }
  @Override public String getURL(int index) { return TavrixRelaxNCSchemas_getURL(handle, index); }
}
