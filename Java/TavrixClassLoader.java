import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads every class the native side asks for after start-up, by its dotted
 * name: the program's own classes from the application class path (the
 * program's "Java" folder), then the libraries (Xerces, Jing, Trang, Saxon)
 * from the jars and folders that the native host lists in the system property
 * "tavrix.java.libraries", separated by the path separator. It loads the
 * program's classes itself, beside the libraries, so that the processor
 * classes see the libraries they call; only the platform's classes come from
 * its parent.
 */
public final class TavrixClassLoader extends URLClassLoader {
  static {
    ClassLoader.registerAsParallelCapable();
  }

  public TavrixClassLoader() {
    super(libraryURLs(System.getProperty("java.class.path", "") + File.pathSeparator
                      + System.getProperty("tavrix.java.libraries", "")),
          ClassLoader.getPlatformClassLoader());
  }

  private static URL[] libraryURLs(String list) {
    List<URL> urls = new ArrayList<>();
    for (String path : list.split(File.pathSeparator)) {
      if (path.isEmpty()) continue;
      try {
        urls.add(new File(path).toURI().toURL());
      } catch (MalformedURLException e) {
        // A path that is no URL names nothing that could be loaded.
      }
    }
    return urls.toArray(new URL[0]);
  }
}
