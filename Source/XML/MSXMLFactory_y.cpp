/*
 * Sets up engine objects with shared settings, loads schemas into a cache and turns the engine's
 * rejection text into an error record with a position. AddXMLSchema drives the main path: it loads
 * a document, adds it to the cache and, on an engine error, hands the document and the exception
 * to CreateXMLErrorFromMSXML6EOleException. That method cuts the message into location, XPath and
 * reason, then relies on FindSchemaDocumentURL for the document and on CyMSXPathExpert for the
 * node. The factory list and the input opener are process-wide state, the first guarded by a
 * mutex, the second an atomic pointer.
 */
#include "XML/MSXMLFactory_y.h"

#include <atomic>
#include <mutex>

#include "Collections/Fast/FastMap_y.h"
#include "IO/FileSystem_y.h"
#include "IO/URLSyntax_y.h"
#include "System/NoPeekMessageW_y.h"
#include "System/StringReplace_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXPathExpert_y.h"

namespace {

class CyMSXMLFactories final : public CyObject, public virtual IyMSXMLFactories {
 public:
  void Add(const Ref<IyMSXMLFactory>& F) override {
    std::lock_guard<std::mutex> G(_Lock);
    // The factory is asked for its name while _Lock is held, and the mutex is not recursive, so
    // getNameWithMajorVersion must not call back into this list.
    _Map->setValuesByID(F->getNameWithMajorVersion(), F);
    _Current = F;
  }
  void Select(StringView Name) override {
    std::lock_guard<std::mutex> G(_Lock);
    // The lookup comes first, so a name that makes it raise leaves the current factory as it was.
    _Current = _Map->getValuesByID(Name);
  }
  Integer getCount() override {
    std::lock_guard<std::mutex> G(_Lock);
    return _Map->getCount();
  }
  Ref<IyMSXMLFactory> getMSXMLFactoriesByIndex(Integer Index) override {
    std::lock_guard<std::mutex> G(_Lock);
    return _Map->getValuesByIndex(Index);
  }
  Ref<IyMSXMLFactory> getMSXMLFactoriesByName(StringView Name) override {
    std::lock_guard<std::mutex> G(_Lock);
    return _Map->getValuesByID(Name);
  }
  Ref<IyMSXMLFactory> getCurrent() override {
    std::lock_guard<std::mutex> G(_Lock);
    return _Current;
  }

 private:
  std::mutex _Lock;
  Ref<CyFastObjectMap<IyMSXMLFactory>> _Map = New<CyFastObjectMap<IyMSXMLFactory>>();
  // Nil until the first Add; GetMSXMLFactories adds one before it hands the list out.
  Ref<IyMSXMLFactory> _Current;
};

Ref<IXMLDOMDocument2> NewDocument(bool FreeThreaded) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(FreeThreaded);
  D->setProperty(u"AllowDocumentFunction", true);
  D->setProperty(u"AllowXsltScript", true);
  D->setProperty(u"ProhibitDTD", false);
  return D;
}

}  // namespace

Ref<IyMSXMLFactories> GetMSXMLFactories() {
  // The static's initializer runs once even when threads race here, and the factory is added
  // inside it, so no caller sees an empty list.
  static Ref<IyMSXMLFactories> Factories = [] {
    Ref<IyMSXMLFactories> F = New<CyMSXMLFactories>();
    F->Add(New<CyMSXML6Factory>());
    return F;
  }();
  return Factories;
}

Ref<IXMLDOMDocument2> CyMSXML6Factory::CreateFreeThreadedXMLDOMDocument() { return NewDocument(true); }

Ref<IXMLDOMDocument2> CyMSXML6Factory::CreateXMLDOMDocument() {
  Ref<IXMLDOMDocument2> D = NewDocument(false);
  D->setProperty(u"MultipleErrorMessages", true);
  return D;
}

Ref<IXMLDOMSchemaCollection2> CyMSXML6Factory::CreateXMLDOMSchemaCache() { return XMLEngine()->CreateSchemaCache(); }
Ref<IXSLTemplate> CyMSXML6Factory::CreateXSLTemplate() { return XMLEngine()->CreateXSLTemplate(); }

Ref<ISAXXMLReader> CyMSXML6Factory::CreateSAXXMLReader() {
  Ref<ISAXXMLReader> R = XMLEngine()->CreateSAXXMLReader();
  try {
    R->putFeature(u"prohibit-dtd", false);
  } catch (const EXMLEngineError&) {
    // An engine without the feature reads DTDs anyway.
  }
  return R;
}

bool CyMSXML6Factory::AddXMLSchema(const Ref<IXMLDOMSchemaCollection2>& Cache, StringView NamespaceURI,
                                   const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLError>& XMLError) {
  Ref<IXMLDOMDocument2> D = CreateXMLDOMDocument();
  // Loading must finish before Load_SYNCHRONOUS_ returns, because the result and parseError are
  // read straight after it.
  D->Set_async(false);
  D->Set_resolveExternals(true);
  D->Set_validateOnParse(false);
  Ref<IyURL> URL = XMLInputData->getFiletype()->getURL();
  String URLText = URL->getToStr();
  Ref<IyRewindableInputStream> In = XMLInputData->OpenRewindableInputStream();
  if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(D, URLText, In)) {
    XMLError = CyXMLError::Create_FFF(URLText, D->Get_parseError());
    return false;
  }
  try {
    // The guard covers the add alone: unwinding destroys it before the handler below builds the
    // error record, which may open and load another document.
    CyNoPeekMessageWGuard Guard;
    Cache->add(NamespaceURI, Ref<IyObject>(D));
  } catch (const EXMLEngineError& E) {
    XMLError = CreateXMLErrorFromMSXML6EOleException(URL, D, E);
    return false;
  }
  return true;
}

// InRun remembers whether the previous character was blank, so "a", CR, LF, tab, "b" gives "a b".
// Blanks at the ends also shrink to one and are not removed, so only an empty Text yields the
// E_FAIL text.
String CompactMSXMLMessage(StringView Text) {
  String R;
  bool InRun = false;
  for (Char C : Text) {
    bool Blank = C == 9 || C == 10 || C == 13 || C == 32;
    if (Blank && !InRun) R.push_back(u' ');
    if (!Blank) R.push_back(C);
    InRun = Blank;
  }
  return R.empty() ? EFailMessage() : R;
}

Ref<IyURL> FindSchemaDocumentURL(const Ref<IXMLDOMDocument2>& Schema, const Ref<IyURL>& BaseURL, StringView Location) {
  try {
    // The property belongs to the caller's document, so its value is kept and put back on success
    // and on failure alike.
    TyDOMVariant Kept = Schema->getProperty(u"SelectionNamespaces");
    std::vector<Ref<IyURL>> URLs;
    try {
      Schema->setProperty(u"SelectionNamespaces", String(u"xmlns:xs='http://www.w3.org/2001/XMLSchema'"));
      // Locations are gathered by kind, not in document order: an import that matches wins over an
      // include that stands before it.
      for (const char16_t* Kind : {u"import", u"include", u"redefine"}) {
        Ref<IXMLDOMNodeList> L = Schema->selectNodes(FormatText(u"//xs:%s/@schemaLocation", {Kind}));
        // If one location cannot become a URL, the exception ends the whole search and the
        // combined URL below is used.
        for (Integer I = 0; I < L->Get_length(); ++I) URLs.push_back(New<CyURL>(L->Get_item(I)->Get_text()));
      }
    } catch (...) {
      Schema->setProperty(u"SelectionNamespaces", Kept);
      throw;
    }
    Schema->setProperty(u"SelectionNamespaces", Kept);
    for (const Ref<IyURL>& U : URLs)
      if (U->getToStr().ends_with(Location)) return U;
  } catch (...) {
    // A schema that cannot be searched names no document: the location is combined with the base, below.
  }
  try {
    return New<CyURL>(CyURLSyntax::Combine(BaseURL->getToStr(), Location));
  } catch (...) {
    return BaseURL;
  }
}

namespace {
std::atomic<TyXMLInputDataOpener> GXMLInputDataOpener{nullptr};
}  // namespace

TyXMLInputDataOpener SetXMLInputDataOpener(TyXMLInputDataOpener Opener) { return GXMLInputDataOpener.exchange(Opener); }

Ref<IyXMLInputData> OpenXMLInputDataForURL(const Ref<IyURL>& URL) {
  // The pointer is loaded once into a local, so a concurrent SetXMLInputDataOpener cannot turn it
  // nil between the test and the call.
  if (TyXMLInputDataOpener Opener = GXMLInputDataOpener.load()) return Opener(URL);
  return New<CyXMLInputDataFromRewindableInputStream>(New<CyFiletype>(URL, true, idXML, false, nullptr),
                                                      FileSystems()->OpenRewindableInputStream(URL));
}

Ref<IyXMLError> CyMSXML6Factory::CreateXMLErrorFromMSXML6EOleException(const Ref<IyURL>& BaseURL,
                                                                       const Ref<IXMLDOMDocument2>& Schema,
                                                                       const EXMLEngineError& E) {
  // The combined message of the exception, as the framework gives it,
  // ends in no blanks.
  String M = E.Message();
  while (!M.empty() && (M.back() == u' ' || M.back() == u'\t' || M.back() == u'\r' || M.back() == u'\n')) M.pop_back();
  Integer C = E.ErrorCode();
  String Base = BaseURL->getToStr();
  // Without "#" the message names no node, so all of it becomes the reason, reported against the
  // base URL with no address.
  if (M.find(u'#') == String::npos)
    return CyXMLError::Create_BBB(Base, -1, -1, CompactMSXMLMessage(M), C, nullptr, u"");
  size_t CRLF = M.find(u"\r\n");
  auto AddressAt = [&](const Ref<IyURL>& S, StringView X) -> Ref<IyXMLAddress> {
    // When the location is the base itself, the document already in memory is searched; another
    // one has to be opened and loaded first.
    if (CyURLSyntax::AreEqual(S->getToStr(), Base))
      return CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(X, Schema);
    return CyMSXPathExpert::ConvertXPathToXMLAddressWithTextForXMLDOMSchema(X, OpenXMLInputDataForURL(S));
  };
  // With the message "a[1].xsd#/x", CR LF, "Bad  type.", H is "a[1].xsd#/x", L becomes
  // "a%5B1%5D.xsd", X is "/x" and Reason is "Bad type.".
  if (CRLF != String::npos) {
    String Reason = CompactMSXMLMessage(StringView(M).substr(CRLF + 2));
    String H = M.substr(0, CRLF);
    size_t Hash = H.rfind(u'#');
    // The "#" found earlier may stand in the reason only, as in "Bad", CR LF, "see #1"; then there
    // is no XPath to follow.
    if (Hash == String::npos) return CyXMLError::Create_BBB(Base, -1, -1, Reason, C, nullptr, u"");
    String L = ReplaceAllText(ReplaceAllText(H.substr(0, Hash), u"[", u"%5B", true), u"]", u"%5D", true);
    String X = ReplaceAllText(H.substr(Hash + 1), u"'''", u"''", true);
    Ref<IyURL> S = FindSchemaDocumentURL(Schema, BaseURL, L);
    Ref<IyXMLAddress> Address;
    try {
      Address = AddressAt(S, X);
    } catch (...) {
      // The address is an extra: failing to open or search the document must not hide the schema
      // error itself.
      Address = nullptr;
    }
    // An XPath that matches nothing still gives an address, though an empty one, so S is reported.
    // Only a nil address, from a failed load or an exception, falls back to the base.
    if (Address) return CyXMLError::Create_BBB(S->getToStr(), -1, -1, Reason, C, Address, u"");
    return CyXMLError::Create_BBB(Base, -1, -1, Reason, C, nullptr, u"");
  }
  // A "#" is certain to be here, since messages without one have returned above. No reason follows
  // the XPath, so "?" stands in for it and the XPath is passed along as the last argument.
  size_t Hash = M.rfind(u'#');
  String L = M.substr(0, Hash);
  String X = ReplaceAllText(M.substr(Hash + 1), u"'''", u"''", true);
  Ref<IyURL> S = FindSchemaDocumentURL(Schema, BaseURL, L);
  return CyXMLError::Create_BBB(S->getToStr(), -1, -1, u"?", C, AddressAt(S, X), X);
}

String CyMSXML6Factory::getNameWithVersion() {
  // Asked from the main thread and the validation threads alike.
  static std::mutex Lock;
  std::lock_guard<std::mutex> Guard(Lock);
  // The text is built once and kept. The fallback is kept as well, so a failed version query is
  // not repeated for this factory.
  if (_NameWithVersion.empty()) {
    try {
      _NameWithVersion = getNameWithMajorVersion() + u" (" + XMLEngine()->getVersion() + u")";
    } catch (...) {
      _NameWithVersion = u"MSXML 6";
    }
  }
  return _NameWithVersion;
}
