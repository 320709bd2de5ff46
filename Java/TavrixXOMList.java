import java.util.ArrayList;
import java.util.Collection;
import java.util.List;

/** A list of names (of elements or attributes), read by index from 0. */
public final class TavrixXOMList {
  private final List<String> names;

  public TavrixXOMList() { names = new ArrayList<>(); }

  public TavrixXOMList(Collection<String> names) { this.names = new ArrayList<>(names); }

  public synchronized void add(String name) { names.add(name); }

  public synchronized int getLength() { return names.size(); }

  /** The name at the index; null outside the list. */
  public synchronized String name(int index) {
    return index >= 0 && index < names.size() ? names.get(index) : null;
  }
}
