/** A native schema list of a validation call, read by index from 0 while the call runs. */
public abstract class TavrixSchemaList {
  public abstract int getCount();
  public abstract String getNamespace(int index);
  public abstract String getURL(int index);

  /** The schema URLs, copied: nothing kept after the call may read the native list. */
  public String[] copyURLs() {
    String[] urls = new String[getCount()];
    for (int i = 0; i < urls.length; ++i) urls[i] = getURL(i);
    return urls;
  }
}
