import java.io.InputStream;
import java.io.Reader;
import org.w3c.dom.ls.LSInput;

/** A load-and-save input over a native stream, or one that names only its system ID. */
public final class TavrixLSInput implements LSInput {
  private InputStream byteStream;
  private String encoding;
  private String systemId;
  private String publicId;
  private String baseURI;

  public TavrixLSInput(String systemId) { this.systemId = systemId; }

  public TavrixLSInput(InputStream byteStream, String encoding, String systemId) {
    this.byteStream = byteStream;
    this.encoding = encoding;
    this.systemId = systemId;
  }

  @Override public Reader getCharacterStream() { return null; }
  @Override public void setCharacterStream(Reader characterStream) {}
  @Override public InputStream getByteStream() { return byteStream; }
  @Override public void setByteStream(InputStream byteStream) { this.byteStream = byteStream; }
  @Override public String getStringData() { return null; }
  @Override public void setStringData(String stringData) {}
  @Override public String getSystemId() { return systemId; }
  @Override public void setSystemId(String systemId) { this.systemId = systemId; }
  @Override public String getPublicId() { return publicId; }
  @Override public void setPublicId(String publicId) { this.publicId = publicId; }
  @Override public String getBaseURI() { return baseURI; }
  @Override public void setBaseURI(String baseURI) { this.baseURI = baseURI; }
  @Override public String getEncoding() { return encoding; }
  @Override public void setEncoding(String encoding) { this.encoding = encoding; }
  @Override public boolean getCertifiedText() { return false; }
  @Override public void setCertifiedText(boolean certifiedText) {}
}
