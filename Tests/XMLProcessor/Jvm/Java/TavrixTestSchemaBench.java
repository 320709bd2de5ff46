import org.apache.xerces.dom.DOMInputImpl;
import org.apache.xerces.impl.xs.XMLSchemaLoader;
import org.apache.xerces.xs.XSConstants;
import org.apache.xerces.xs.XSModel;

/**
 * The XML Schema conversion benchmark's reference: Xerces compiling the same
 * main document text into an XSModel, with its security manager, reading
 * the other documents from their files itself.
 */
public final class TavrixTestSchemaBench {
  private TavrixTestSchemaBench() {}

  /** The count of global element declarations of the model; -1 when none was made. */
  public static int load(String url, String text) {
    XMLSchemaLoader loader = new XMLSchemaLoader();
    loader.setProperty("http://apache.org/xml/properties/security-manager", new org.apache.xerces.util.SecurityManager());
    XSModel model = loader.load(new DOMInputImpl(null, url, url, text, null));
    return model == null ? -1 : model.getComponents(XSConstants.ELEMENT_DECLARATION).getLength();
  }
}
