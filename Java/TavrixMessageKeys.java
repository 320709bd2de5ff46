import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.MissingResourceException;
import java.util.ResourceBundle;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.apache.xerces.impl.XMLErrorReporter;
import org.apache.xerces.util.MessageFormatter;

/**
 * The message keys and arguments behind Xerces's messages, for the error
 * writer's reason identifier and parameters: the error-key table places an
 * error by its key, and reads attribute names from the arguments.
 *
 * The parser's messages (well-formedness, namespaces, DTD validity) are
 * formatted through the reporter's formatters, which this class wraps: each
 * formatting notes its key and arguments with the writer, which takes them
 * for the report whose message they made. Messages of XML Schema start with
 * their key; their arguments are read back out of the message by the key's
 * pattern in Xerces's own message bundle.
 */
final class TavrixMessageKeys implements MessageFormatter {
  private static final String ERROR_REPORTER = "http://apache.org/xml/properties/internal/error-reporter";
  private static final String[] DOMAINS = {
    "http://www.w3.org/TR/1998/REC-xml-19980210", "http://www.w3.org/TR/1999/REC-xml-names-19990114",
  };
  private static final Pattern SCHEMA_KEY = Pattern.compile("^([A-Za-z][A-Za-z0-9.\\-]*): ");

  private final MessageFormatter inner;
  private final TavrixErrorWriter errors;

  private TavrixMessageKeys(MessageFormatter inner, TavrixErrorWriter errors) {
    this.inner = inner;
    this.errors = errors;
  }

  @Override
  public String formatMessage(Locale locale, String key, Object[] arguments) throws MissingResourceException {
    String message = inner.formatMessage(locale, key, arguments);
    errors.noteMessage(message, key, arguments);
    return message;
  }

  /** Wraps the formatters of the parser's reporter; a parser without one is left as it is. */
  static void install(org.apache.xerces.parsers.SAXParser parser, TavrixErrorWriter errors) {
    try {
      XMLErrorReporter reporter = (XMLErrorReporter) parser.getProperty(ERROR_REPORTER);
      for (String domain : DOMAINS) {
        MessageFormatter f = reporter.getMessageFormatter(domain);
        if (f != null && !(f instanceof TavrixMessageKeys)) {
          reporter.putMessageFormatter(domain, new TavrixMessageKeys(f, errors));
        }
      }
    } catch (Exception e) {
      // No reporter to wrap: the errors keep no key.
    }
  }

  /** The key of an XML Schema message and its arguments in index order; null when it has none. */
  static String[] schemaKeyAndArguments(String message) {
    if (message == null) return null;
    Matcher m = SCHEMA_KEY.matcher(message);
    if (!m.find()) return null;
    String key = m.group(1);
    String pattern;
    try {
      pattern = ResourceBundle.getBundle("org.apache.xerces.impl.msg.XMLSchemaMessages").getString(key);
    } catch (MissingResourceException e) {
      return null;
    }
    List<Integer> order = new ArrayList<>();
    Pattern regex = Pattern.compile(toRegex(pattern, order), Pattern.DOTALL);
    Matcher a = regex.matcher(message);
    int count = 0;
    for (int i : order) count = Math.max(count, i + 1);
    String[] result = new String[count + 1];
    result[0] = key;
    if (a.matches()) {
      for (int g = 0; g < order.size(); ++g) result[order.get(g) + 1] = a.group(g + 1);
    }
    for (int i = 1; i < result.length; ++i) if (result[i] == null) result[i] = "";
    return result;
  }

  /** One message pattern of Jing's bundles, as a regular expression. */
  private static final class JingPattern {
    final String key;
    final Pattern regex;
    final List<Integer> order = new ArrayList<>();
    final int literalLength;

    JingPattern(String key, String pattern) {
      this.key = key;
      this.regex = Pattern.compile(toRegex(pattern, order), Pattern.DOTALL);
      this.literalLength = pattern.replaceAll("\\{[^}]*\\}", "").length();
    }
  }

  private static final String[] JING_BUNDLES = {
    "com.thaiopensource.relaxng.pattern.resources.Messages",
    "com.thaiopensource.relaxng.parse.sax.resources.Messages",
    "com.thaiopensource.relaxng.parse.compact.resources.Messages",
    "com.thaiopensource.datatype.xsd.resources.Messages",
  };
  private static List<JingPattern> jingPatterns;

  private static synchronized List<JingPattern> jingPatterns() {
    if (jingPatterns == null) {
      List<JingPattern> all = new ArrayList<>();
      for (String name : JING_BUNDLES) {
        try {
          ResourceBundle b = ResourceBundle.getBundle(name);
          for (String key : b.keySet()) all.add(new JingPattern(key, b.getString(key)));
        } catch (MissingResourceException e) {
          // A bundle this Jing does not have.
        }
      }
      jingPatterns = all;
    }
    return jingPatterns;
  }

  /**
   * The key of a Jing message and its arguments in index order (names
   * without the quotes Jing writes around them): of the patterns that
   * produce the message, the one with the most fixed text. Null when none
   * does.
   */
  static String[] jingKeyAndArguments(String message) {
    if (message == null) return null;
    JingPattern best = null;
    Matcher bestMatch = null;
    for (JingPattern p : jingPatterns()) {
      if (best != null && p.literalLength <= best.literalLength) continue;
      Matcher m = p.regex.matcher(message);
      if (m.matches()) {
        best = p;
        bestMatch = m;
      }
    }
    if (best == null) return null;
    int count = 0;
    for (int i : best.order) count = Math.max(count, i + 1);
    String[] result = new String[count + 1];
    result[0] = best.key;
    for (int g = 0; g < best.order.size(); ++g) {
      String v = bestMatch.group(g + 1);
      if (v.length() >= 2 && v.startsWith("\"") && v.endsWith("\"")) v = v.substring(1, v.length() - 1);
      result[best.order.get(g) + 1] = v;
    }
    for (int i = 1; i < result.length; ++i) if (result[i] == null) result[i] = "";
    return result;
  }

  /** A MessageFormat pattern as a regular expression, one group per argument in text order. */
  private static String toRegex(String pattern, List<Integer> order) {
    StringBuilder r = new StringBuilder();
    StringBuilder literal = new StringBuilder();
    boolean quoted = false;
    for (int i = 0; i < pattern.length(); ++i) {
      char c = pattern.charAt(i);
      if (c == '\'') {
        if (i + 1 < pattern.length() && pattern.charAt(i + 1) == '\'') {
          literal.append('\'');
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (c == '{' && !quoted) {
        int close = pattern.indexOf('}', i);
        if (close < 0) break;
        String inside = pattern.substring(i + 1, close);
        int comma = inside.indexOf(',');
        try {
          order.add(Integer.parseInt((comma < 0 ? inside : inside.substring(0, comma)).trim()));
          r.append(Pattern.quote(literal.toString())).append("(.*?)");
          literal.setLength(0);
        } catch (NumberFormatException e) {
          literal.append(pattern, i, close + 1);
        }
        i = close;
      } else {
        literal.append(c);
      }
    }
    r.append(Pattern.quote(literal.toString()));
    return r.toString();
  }
}
