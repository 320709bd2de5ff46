#include "App/Commands/XMLCatalogFile_y.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

constexpr StringView CatalogFileName = u"XMLCatalog.xml";
constexpr StringView LineBreak = u"\r\n";

// The child element of Parent named Name (without prefix) in Parent's
// namespace, or nil.
Ref<IXMLDOMNode> ChildElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  if (!Parent) return nullptr;
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name && C->Get_namespaceURI() == NS) return C;
  return nullptr;
}

// Text for a double-quoted attribute value. TAB, LF and CR are written as
// character references so that attribute normalisation keeps them.
String EscapeAttribute(StringView Text) {
  String Result;
  Result.reserve(Text.size());
  for (Char C : Text) {
    switch (C) {
      case u'&':
        Result += u"&amp;";
        break;
      case u'<':
        Result += u"&lt;";
        break;
      case u'>':
        Result += u"&gt;";
        break;
      case u'"':
        Result += u"&quot;";
        break;
      case u'\t':
        Result += u"&#9;";
        break;
      case u'\n':
        Result += u"&#10;";
        break;
      case u'\r':
        Result += u"&#13;";
        break;
      default:
        Result += C;
    }
  }
  return Result;
}

// True when the file at URL holds exactly Bytes (false when it cannot be
// read).
bool FileHolds(const Ref<IyURL>& URL, const std::string& Bytes) {
  try {
    const Ref<IyFileSystem> FS = FileSystems()->getFileSystems(URL->getProtocol());
    if (!FS->FileExists(URL)) return false;
    String MIME;
    const Ref<IyInputStream> In = FS->OpenInputStream(URL, nullptr, MIME);
    // One byte more than expected tells a longer file.
    std::string Read(Bytes.size() + 1, '\0');
    Int64 Got = 0;
    while (Got < Int64(Read.size())) {
      const Int64 N = In->Read(Read.data() + Got, Int64(Read.size()) - Got);
      if (N <= 0) break;
      Got += N;
    }
    return Got == Int64(Bytes.size()) && Read.compare(0, Bytes.size(), Bytes) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::vector<String> XMLCatalogURLs(const Ref<IXMLDOMNode>& CatalogList, bool Use) {
  std::vector<String> URLs;
  if (!Use || !CatalogList) return URLs;
  auto Rows = New<CySettingsNodeList>(CatalogList);
  for (Integer I = 0; I < Rows->getCount0(); ++I)
    if (Rows->getValueByIndex(I, 1) == u"true")
      URLs.push_back(PathOrURLToURL(ExpandMacros(Rows->getValueByIndex(I, 0))));
  return URLs;
}

std::vector<String> SystemXMLCatalogURLs() {
  std::vector<String> URLs;
  const char* Files = std::getenv("XML_CATALOG_FILES");
  if (!Files) {
    std::error_code Ignored;
    if (std::filesystem::is_regular_file("/etc/xml/catalog", Ignored))
      URLs.push_back(PathOrURLToURL(u"/etc/xml/catalog"));
    return URLs;
  }
  const String List = UTF8ToCharLenient(Files);
  size_t Start = 0;
  while (Start < List.size()) {
    const size_t Blank = List.find_first_of(u" \t\r\n", Start);
    const size_t End = Blank == String::npos ? List.size() : Blank;
    if (End > Start)
      if (String URL = PathOrURLToURL(StringView(List).substr(Start, End - Start)); !URL.empty()) URLs.push_back(URL);
    Start = End + 1;
  }
  return URLs;
}

String XMLCatalogFileText(const std::vector<String>& URLs) {
  String Text;
  Text += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  Text += LineBreak;
  Text += u"<catalog xmlns=\"";
  Text += XMLCatalogNamespace;
  Text += u"\">";
  Text += LineBreak;
  for (const String& URL : URLs) {
    Text += u"\t<nextCatalog catalog=\"";
    Text += EscapeAttribute(URL);
    Text += u"\"/>";
    Text += LineBreak;
  }
  Text += u"</catalog>";
  Text += LineBreak;
  return Text;
}

String XMLCatalogFileURL() { return UserXMLCatalogURL(false) + String(CatalogFileName); }

void UpdateXMLCatalogFrom(const Ref<IXMLDOMNode>& XMLCatalogs) {
  Integer Where = -1;
  auto Root = New<CyXMLDOMNodeObject>(XMLCatalogs);
  const bool Use = Root->Find(u"enabled", Where) && Root->getValues(Where) == u"true";
  std::vector<String> URLs = XMLCatalogURLs(ChildElement(XMLCatalogs, u"xml_catalogs"), Use);
  if (Use)
    for (String& URL : SystemXMLCatalogURLs())
      if (std::find(URLs.begin(), URLs.end(), URL) == URLs.end()) URLs.push_back(std::move(URL));
  ReloadXMLCatalogInstance(URLs);
  // The folder lies in the user's cache and may not exist yet; a failure
  // to make it shows as the save's error below.
  std::error_code Ignored;
  std::filesystem::create_directories(std::filesystem::path(CharToUTF8Lenient(UserXMLCatalogPath(false))), Ignored);
  const std::string Bytes = CharToUTF8Lenient(XMLCatalogFileText(URLs));
  // Every start rebuilds the catalog, mostly from the same rows: a file
  // that holds the same text already is left alone (the atomic save's
  // backup copy and flush to disk held the first paint up).
  const Ref<IyURL> URL = New<CyURL>(XMLCatalogFileURL());
  if (FileHolds(URL, Bytes)) return;
  SaveThroughFileSystem(
      URL, nullptr, [&Bytes](const Ref<IyOutputStream>& Stream) { Stream->Write(Bytes.data(), Int64(Bytes.size())); });
}
