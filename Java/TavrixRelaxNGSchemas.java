/** The natives of one kind of schema list (see TavrixSchemaList). */
public final class TavrixRelaxNGSchemas extends TavrixSchemaList {
  private final long handle;

  public TavrixRelaxNGSchemas(long handle) { this.handle = handle; }

  private static native int TavrixRelaxNGSchemas_getCount(long handle);
  private static native String TavrixRelaxNGSchemas_getNamespace(long handle, int index);
  private static native String TavrixRelaxNGSchemas_getURL(long handle, int index);

  @Override public int getCount() { return TavrixRelaxNGSchemas_getCount(handle); }
  @Override public String getNamespace(int index) { return TavrixRelaxNGSchemas_getNamespace(handle, index); }
  @Override public String getURL(int index) { return TavrixRelaxNGSchemas_getURL(handle, index); }
}
