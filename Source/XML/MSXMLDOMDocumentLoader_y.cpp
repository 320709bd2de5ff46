/*
 * Runs a load with its bind information published in thread-local storage for exactly as long as
 * the engine call lasts. The two public loaders differ only in which documents they accept and
 * whether they pass on a DOCTYPE identifier; both end in the same internal Load. The URL functions
 * convert between file prefixes and internal ones.
 */
#include "XML/MSXMLDOMDocumentLoader_y.h"

#include "System/StringReplace_y.h"

String FileURLToInternalProtocolURL(StringView URL) {
  String R = ReplaceAllText(URL, u"file:///", u"internalprotocolthreeslashes://", true);
  return ReplaceAllText(R, u"file://", u"internalprotocoltwoslashes://", true);
}

String InternalProtocolURLToFileURL(StringView URL) {
  String R = ReplaceAllText(URL, u"internalprotocolthreeslashes://", u"file:///", true);
  return ReplaceAllText(R, u"internalprotocoltwoslashes://", u"file://", true);
}

namespace {
thread_local Ref<IyInternetBindInfo> GBindInfo;
thread_local String GDoctypeSystemID;

// Publishes the bind information for one load and withdraws it on every
// way out.
class TyPublished {
 public:
  TyPublished(StringView DoctypeSystemID) {
    SetInternetBindInfo(New<CyInternetBindInfo>(MSXMLLoadBindFlags), DoctypeSystemID);
  }
  ~TyPublished() { ClearInternetBindInfo(); }
  // A copy's destructor would withdraw the information while the load still runs.
  TyPublished(const TyPublished&) = delete;
  TyPublished& operator=(const TyPublished&) = delete;
};

bool Load(const Ref<IXMLDOMDocument2>& Document, StringView BaseURL, const Ref<IyInputStream>& InputStream,
          StringView DoctypeSystemID) {
  // This must be a named local: a temporary would be destroyed at the end of this statement,
  // before the engine runs. It also covers the exception XMLEngine raises when no engine is
  // registered.
  TyPublished Published(DoctypeSystemID);
  return XMLEngine()->Load(Document, InputStream, TyXMLLoadPolicy{String(BaseURL), String(DoctypeSystemID)});
}
}  // namespace

void SetInternetBindInfo(const Ref<IyInternetBindInfo>& BindInfo, StringView DoctypeSystemID) {
  GBindInfo = BindInfo;
  GDoctypeSystemID = DoctypeSystemID;
}

void ClearInternetBindInfo() {
  // Resets to empty and does not restore earlier values, so a thread publishes for one load at a
  // time.
  GBindInfo = nullptr;
  GDoctypeSystemID.clear();
}

Ref<IyInternetBindInfo> GetInternetBindInfo() { return GBindInfo; }
String GetInternetBindDoctypeSystemID() { return GDoctypeSystemID; }

bool CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(const Ref<IXMLDOMDocument2>& XMLDOMDocument, StringView BaseURL,
                                                 const Ref<IyInputStream>& InputStream) {
  constexpr Integer AssertNoExternalValidation = 39;
  // Raises only when both flags are set; the check in Load_SYNCHRONOUS_WithXXECheck_ is the exact
  // opposite, so a document with validation on and externals off belongs here.
  if (XMLDOMDocument->Get_validateOnParse() && XMLDOMDocument->Get_resolveExternals())
    RaiseAssertion(u"MSXMLDOMDocumentLoader_y", AssertNoExternalValidation);
  return Load(XMLDOMDocument, BaseURL, InputStream, u"");
}

bool CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(const Ref<IXMLDOMDocument2>& XMLDOMDocument,
                                                              StringView BaseURL, const Ref<IyInputStream>& InputStream,
                                                              StringView DoctypeSystemID) {
  constexpr Integer AssertExternalValidation = 67;
  if (!(XMLDOMDocument->Get_validateOnParse() && XMLDOMDocument->Get_resolveExternals()))
    RaiseAssertion(u"MSXMLDOMDocumentLoader_y", AssertExternalValidation);
  return Load(XMLDOMDocument, BaseURL, InputStream, DoctypeSystemID);
}
