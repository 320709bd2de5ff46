// The grammar converters' reading of what a grammar names, on arbitrary
// bytes: the bytes are a DTD at a local URL and at a server's URL, and a
// Relax NG schema at both, read through a grammar source that serves them
// from memory and records every URL asked, and refuses all else. Checked:
// a conversion succeeds or fails with a message; a grammar at the server's
// URL never has a local file asked for, a local one no server (network
// fetches stay off), but what the XML catalogs map. The rule itself is asked of
// referrer and target URLs cut from the bytes: an answer for a server's
// referrer and a local target is always no.
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "Grammars/DTD2Syntax_xT.h"
#include "Grammars/GrammarSources_y.h"
#include "Grammars/RelaxNGLoader_y.h"
#include "Text/Blob_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLInputData_y.h"

TAVRIX_FUZZ_STARTUP(Grammars SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

namespace {

constexpr StringView LocalURL = u"file:///nonexistent-tavrix-fuzz/g.dtd";
constexpr StringView ServerURL = u"http://server.invalid/g.dtd";

struct TyServed {
  std::string Bytes;
  std::set<String> Asked;
};
TyServed* Served = nullptr;

bool StartsWith(StringView Text, StringView Prefix) { return Text.substr(0, Prefix.size()) == Prefix; }

// Whether the XML catalogs map URL elsewhere (the user's choice, which the
// rule lets through).
bool Mapped(const String& URL) {
  try {
    const Ref<IyResolver> R = ResolverInstance();
    return R->ResolveNamespaceURLToURL(u"", URL) != URL || R->ResolveDTDToURL(u"", URL) != URL;
  } catch (const std::exception&) {
    return false;
  }
}

// Whether a URL asked starts with Prefix and no catalog chose it.
bool AskedUnmapped(StringView Prefix) {
  for (const String& A : Served->Asked)
    if (StartsWith(A, Prefix) && !Mapped(A)) return true;
  return false;
}

void ConvertDTD(StringView URL) {
  Ref<IyXMLError> Error;
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  const bool Ok = New<TxDTD2Syntax>()->TranslateURL(u"22.1", URL, true, Ref<IyBlob>(Blob), nullptr, Error);
  FUZZ_CHECK(Ok || (Error && !Error->getReason().empty()));
}

void LoadRelaxNG(StringView URL) {
  Ref<IyFastStringDictionary> Loaded;
  Ref<IyFastStringAssoc> Prefixes;
  FuzzRun([&] { LoadSimplifiedRelaxNGSchema(URL, OpenGrammarSource(New<CyURL>(URL)), Loaded, Prefixes); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > 16384) return 0;
  static TyServed State;
  Served = &State;
  SetNetworkGrammarFetches(false);
  SetGrammarSourceOpener([](const Ref<IyURL>& U) -> Ref<IyRewindableInputStream> {
    const String Asked = U->getToStr();
    Served->Asked.insert(Asked);
    if (Asked == LocalURL || Asked == ServerURL)
      return New<CyXMLInputDataFromAnsiString>(AnsiString(Served->Bytes))->OpenRewindableInputStream();
    throw QuillFileNotFoundException(u"Not served.");
  });
  State.Bytes = FuzzBytes(Data, Size);

  for (StringView URL : {LocalURL, ServerURL}) {
    State.Asked.clear();
    ConvertDTD(URL);
    LoadRelaxNG(URL);
    if (URL == ServerURL) FUZZ_CHECK(!AskedUnmapped(u"file:"));
    else FUZZ_CHECK(!AskedUnmapped(u"http") && !AskedUnmapped(u"ftp"));
  }
  SetGrammarSourceOpener(nullptr);

  // The rule on URLs cut from the text at its first line feed.
  const String Text = FuzzText(Data, Size);
  const size_t Cut = Text.find(u'\n');
  if (Cut != String::npos) {
    const String Referrer = u"http://" + Text.substr(0, Cut), Target = u"file:///" + Text.substr(Cut + 1);
    bool May = true;
    FuzzRun([&] { May = MayReadGrammarPart(Referrer, Target); });
    FUZZ_CHECK(!May || Mapped(Target));
  }
  return 0;
}
