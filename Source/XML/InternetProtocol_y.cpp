/*
 * Serves the XML engine's fetches through one shared data-source resolver and works out the URLs
 * that references point to. A fetch takes the resolver, repairs the URL, lets the resolver open a
 * source and drains it through a data provider into a TyCollector, with failures mapped to the
 * exceptions callers expect. The resolver must be registered before the first fetch. Combining
 * references does not depend on that registration: it asks ResolverInstance and its catalogs. The
 * rules on network grammars rest on a separate preference flag and on comparing the origins of two
 * URLs.
 */
#include "XML/InternetProtocol_y.h"

#include <atomic>
#include <mutex>

#include "IO/URLSyntax_y.h"
#include "System/RFC2396_y.h"
#include "System/StringReplace_y.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XML/DataProvider_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLErrors_y.h"
#include "XML/Resolver_y.h"

namespace {
// Atomic because it is set and read without GRegistrationLock, which guards the resolver alone.
std::atomic<bool> GNetworkGrammarFetches{false};
std::mutex GRegistrationLock;
Ref<IyDataSourceResolver> GDataSourceResolver;

// Folds the ASCII capitals of S only, so Prefix must be given in lower case: a capital in Prefix
// would never match.
bool StartsWithNoCase(StringView S, StringView Prefix) {
  if (S.size() < Prefix.size()) return false;
  for (size_t I = 0; I < Prefix.size(); ++I) {
    Char A = S[I], B = Prefix[I];
    if (A >= u'A' && A <= u'Z') A = Char(A + 32);
    if (A != B) return false;
  }
  return true;
}

// One part unescaped and escaped again, through its UTF-8 bytes.
String NormalizeURLPartEscaping(StringView Part) {
  // Unescaping first brings both spellings to one form: "a b" and "a%20b" both become "a b", then
  // "a%20b".
  return UTF8ToCharLenient(CyRFC2396::Escape(CyRFC2396::Unescape(CharToUTF8Lenient(Part))));
}

// Collects what the data provider delivers on the calling thread.
class TyCollector final : public CyObject, public virtual IyBindStatusCallback {
 public:
  explicit TyCollector(uint32_t BINDF) : _BINDF(BINDF) {}
  uint32_t GetBindInfo() override { return _BINDF; }
  void OnStartBinding(const Ref<IyBinding>&) override {}
  void OnProgress(uint32_t, uint32_t, uint32_t StatusCode, StringView Text) override {
    if (StatusCode == BINDSTATUS_MIMETYPEAVAILABLE) MIME = Text;
  }
  void OnDataAvailable(uint32_t, uint32_t, const Ref<IyInputStream>& Stream) override {
    char B[65536];
    // One Read may deliver less than the buffer holds, so reading goes on until it answers zero or
    // less. Bytes are appended, so several calls add up to one document.
    for (Int64 N; (N = Stream->Read(B, sizeof B)) > 0;) Bytes.append(B, size_t(N));
  }
  void OnStopBinding(HRESULT R, StringView) override {
    Result = R;
    Stopped = true;
  }
  std::string Bytes;
  String MIME;
  // Starts as a failure, so a binding that ends without calling OnStopBinding is not taken for an
  // empty document.
  HRESULT Result = E_FAIL;
  bool Stopped = false;

 private:
  uint32_t _BINDF;
};
}  // namespace

void RegisterInternetProtocol(const Ref<IyDataSourceResolver>& DataSourceResolver) {
  std::lock_guard<std::mutex> L(GRegistrationLock);
  if (!GDataSourceResolver) GDataSourceResolver = DataSourceResolver;
}

Ref<IyDataSourceResolver> UnregisterInternetProtocol() {
  Ref<IyDataSourceResolver> R;
  std::lock_guard<std::mutex> L(GRegistrationLock);
  R = std::move(GDataSourceResolver);
  return R;
}

Ref<IyDataSourceResolver> RegisteredDataSourceResolver() {
  std::lock_guard<std::mutex> L(GRegistrationLock);
  // Answers a reference of the caller's own, so a fetch under way keeps its resolver even when
  // another thread unregisters it meanwhile.
  return GDataSourceResolver;
}

const std::vector<String>& InternetProtocolSchemes() {
  // Keep the entries in lower case, as StartsWithNoCase folds only the URL.
  static const std::vector<String> Schemes{u"file",
                                           u"ftp",
                                           u"ftps",
                                           u"http",
                                           u"https",
                                           u"sftp",
                                           u"urn",
                                           u"zip",
                                           u"internalprotocolthreeslashes",
                                           u"internalprotocoltwoslashes"};
  return Schemes;
}

// The colon must follow the scheme directly: "https:" fails against "http" because an "s" stands
// there, and matches only at its own entry.
bool IsInternetProtocolURL(StringView URL) {
  for (const String& S : InternetProtocolSchemes())
    if (StartsWithNoCase(URL, S) && URL.size() > S.size() && URL[S.size()] == u':') return true;
  return false;
}

String CyMSWeirdURL::MSWeirdURLToURL(StringView URL) {
  String Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment;
  CyURLSyntax::Split(URL, Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment);
  String Repaired;
  size_t Start = 0;
  // Each folder is normalized by itself and its "/" put back afterwards, so the separators never
  // go through the escaping. For "a b/c/" the pieces are "a b" and "c", giving "a%20b/c/".
  for (size_t Slash; (Slash = Folders.find(u'/', Start)) != String::npos; Start = Slash + 1)
    Repaired += NormalizeURLPartEscaping(StringView(Folders).substr(Start, Slash - Start)) + u"/";
  return CyURLSyntax::Build(Protocol, User, Password, Host, Port, Repaired, NormalizeURLPartEscaping(Name),
                            NormalizeURLPartEscaping(Ext), Query, Fragment);
}

void CyXXEChecker::Check(StringView DoctypeSystemID, StringView URL) {
  if (URL.starts_with(u"file:") || URL.starts_with(u"zip:file:")) return;
  // The origin is the URL rebuilt without folders, name, extension, query and fragment. Two files
  // in different folders of one host thus agree, while another port or user name does not. A URL
  // that cannot be split stands for itself as plain text.
  auto Origin = [](StringView U) {
    try {
      String Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment;
      CyURLSyntax::Split(U, Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment);
      return CyURLSyntax::Build(Protocol, User, Password, Host, Port, u"", u"", u"", u"", u"");
    } catch (const std::exception&) {
      return String(U);
    }
  };
  if (Origin(URL) != Origin(DoctypeSystemID))
    throw QuillException(E_FAIL,
                         FormatText(u"The external entity %s is refused: it is not of the origin of the document "
                                    u"type's system identifier %s.",
                                    {String(URL), String(DoctypeSystemID)}));
}

String RepairInternetProtocolURL(StringView URL) {
  if (URL.starts_with(u"file:///") || URL.starts_with(u"file://")) return NormalizeURLEscaping(URL);
  if (URL.starts_with(u"http://") || URL.starts_with(u"https://")) return CyMSWeirdURL::MSWeirdURLToURL(URL);
  return String(URL);
}

std::string InternetProtocolStart(StringView URLText, StringView DoctypeSystemID, String& MIME) {
  const Ref<IyDataSourceResolver> Resolver = RegisteredDataSourceResolver();
  if (!Resolver) throw QuillException(E_FAIL, u"No data source serves the XML engine's fetches.");
  Ref<IyURL> URL;
  try {
    URL = New<CyURL>(RepairInternetProtocolURL(InternalProtocolURLToFileURL(URLText)));
  } catch (const std::exception& E) {
    throw QuillException(E_FAIL, ExceptionMessageW(E));
  }
  Ref<IyRewindableInputSource> Source;
  try {
    Source = Resolver->Redirect(DoctypeSystemID, URL);
  } catch (const QuillFileNotFoundException& E) {
    // Raised anew with the fixed code, whatever code the resolver's exception carried; the message
    // is kept.
    throw QuillFileNotFoundException(HRESULT_FILE_NOT_FOUND, E.Message());
  } catch (const CyXYZ30StoppedException&) {
    // A stopped run must pass through as it is. Without this handler the general one below would
    // turn the stop into an ordinary E_FAIL.
    throw;
  } catch (const std::exception& E) {
    throw QuillException(E_FAIL, ExceptionMessageW(E));
  }
  // The engine's fetches are synchronous: the binding runs here, unless the
  // load published asynchronous bind flags.
  const Ref<IyInternetBindInfo> BindInfo = GetInternetBindInfo();
  const Ref<TyCollector> C = New<TyCollector>(BindInfo ? BindInfo->getBINDF() : MSXMLLoadBindFlags);
  const Ref<CyDataProviderThread> Binding = New<CyDataProvider>(Source)->BindToStorage(C);
  // The collector's fields are read only after this wait, since published bind flags may let the
  // binding run asynchronously.
  Binding->WaitFor();
  // Only S_OK counts as success, so bytes collected before a failure are dropped. The binding's
  // own text is preferred for the message, and the general sentence is used when it is empty.
  if (C->Result != S_OK) {
    HRESULT Code = S_OK;
    String Text;
    Binding->GetBindResult(Code, Text);
    if (Text.empty()) Text = FormatText(u"The document %s cannot be read.", {URL->getToStr()});
    if (C->Result == INET_E_RESOURCE_NOT_FOUND) throw QuillFileNotFoundException(HRESULT_FILE_NOT_FOUND, Text);
    throw QuillException(C->Result, Text);
  }
  // A type reported during the binding wins over the one derived from the URL.
  MIME = C->MIME.empty() ? URL->getMIME() : C->MIME;
  return std::move(C->Bytes);
}

// On false, Result and FromCatalog keep their old values, as both are set only after the last
// check.
bool InternetProtocolCombineURL(StringView Base, StringView Reference, String& Result, bool* FromCatalog,
                                StringView PublicID) {
  try {
    const String B = InternalProtocolURLToFileURL(Base);
    if (!CyURLSyntax::IsValidURL(B)) return false;
    const String Ref_(Reference);
    // The engine loads documents by their real URLs, so the result stays in
    // file form.
    auto Merged = [&] {
      // Merging may raise, so it runs only where its result is needed. In the public identifier's
      // lookup a failure falls back to the bare reference; in the last step it makes the whole
      // call answer false.
      return CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(New<CyURL>(B),
                                                                                                      Ref_)
          ->getToStr();
    };
    String R;
    bool Catalogued = false;
    // A declaration with a public identifier is looked up by both
    // identifiers, the system identifier merged with the base (as the Java
    // entity callbacks ask), so that a catalog's public entries apply and
    // the catalogs answer in their own order.
    if (!PublicID.empty()) {
      String SystemID;
      try {
        SystemID = Merged();
      } catch (const std::exception&) {
        SystemID = Ref_;
      }
      R = ResolverInstance()->ResolveDTDToURL(PublicID, SystemID);
      Catalogued = !R.empty() && R != SystemID;
    }
    if (!Catalogued) {
      const String Resolved = ResolverInstance()->ResolveNamespaceURLToURL(u"", Ref_);
      Catalogued = Resolved != Ref_;
      R = Catalogued ? Resolved : Merged();
    }
    if (!CyURLSyntax::IsValidURL(R)) return false;
    Result = R;
    if (FromCatalog) *FromCatalog = Catalogued;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SetNetworkGrammarFetches(bool Allowed) { GNetworkGrammarFetches = Allowed; }
bool NetworkGrammarFetches() { return GNetworkGrammarFetches; }

bool IsNetworkURL(StringView URL) {
  while (StartsWithNoCase(URL, u"zip:")) URL.remove_prefix(4);
  for (StringView S : {u"http://", u"https://", u"ftp://", u"ftps://", u"sftp://"})
    if (StartsWithNoCase(URL, S)) return true;
  return false;
}

bool MayFetchGrammar(StringView ReferenceURL, StringView TargetURL) {
  // Targets on this computer and an allowing preference are settled first, so the origins are
  // compared only for a network target that is otherwise refused.
  if (!IsNetworkURL(TargetURL) || NetworkGrammarFetches()) return true;
  auto Origin = [](StringView U) {
    TyURLSyntaxParts P = CyURLSyntax::Split(U);
    // The line feeds keep neighbouring parts apart: host "a1" with port "2" and host "a" with port
    // "12" would otherwise both read "a12". The password is left out of the comparison.
    String O = P.Protocol + u"\n" + P.UserName + u"\n" + P.HostName + u"\n" + P.PortNr;
    for (Char& C : O)
      if (C >= u'A' && C <= u'Z') C = Char(C + 32);
    return O;
  };
  try {
    return IsNetworkURL(ReferenceURL) && Origin(ReferenceURL) == Origin(TargetURL);
  } catch (const std::exception&) {
    // A URL that cannot be split has no known origin, so the fetch is refused.
    return false;
  }
}

String NetworkGrammarFetchRefused(StringView URL) {
  return FormatText(
      u"The resource %s is not read: a document on this computer reads grammars and entities from servers only "
      u"where the XML catalogs map them, unless the preference network_grammar_fetches allows it.",
      {HidePassword(URL)});
}

bool InternetProtocolParseSecurityURL(StringView URL, String& Result) {
  const String F = InternalProtocolURLToFileURL(URL);
  // An unchanged text means URL was not in the internal form; Result is then left alone.
  if (F == URL) return false;
  Result = F;
  return true;
}
