#include "Platform/XMLEngine/XMLEngine.h"

#include <libxml/catalog.h>
#include <libxml/xmlversion.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <mutex>

#include "Platform/XMLEngine/XMLEngineDOM.h"
#include "System/XYZ30_y.h"
#include "XML/InMemoryInputStream_y.h"

namespace xmlengine {
namespace {

// The parse error of a load whose stream failed with E.
TyEngineError StreamFailure(const TyXMLLoadPolicy& Policy, const std::exception& E) {
  TyEngineError R;
  R.URL = Policy.BaseURL;
  R.Reason = ExceptionMessageW(E) + u"\r\n";
  R.Code = XML_E_RESOURCE;
  return R;
}

class CyXMLEngine final : public CyObject, public virtual IyXMLEngine {
 public:
  Ref<IXMLDOMDocument2> CreateDocument(bool FreeThreaded) override {
    return Ref<IXMLDOMDocument2>(New<CyEngineDocument>(FreeThreaded));
  }
  Ref<IXMLDOMSchemaCollection2> CreateSchemaCache() override { return NewSchemaCache(); }
  Ref<IXSLTemplate> CreateXSLTemplate() override { return NewXSLTemplate(); }
  Ref<ISAXXMLReader> CreateSAXXMLReader() override { return NewSAXReader(); }
  bool Load(const Ref<IXMLDOMDocument2>& Document, const Ref<IyInputStream>& InputStream,
            const TyXMLLoadPolicy& Policy) override {
    CyEngineDocument* D = EngineDocumentOf(Ref<IyObject>(Document));
    // A stream over bytes it holds (a snapshot) is parsed in place: the
    // stream, which keeps them unchanged, outlives the load. A copy would
    // cost the document's size again in fresh memory.
    if (const Ref<IyInMemoryInputStream> M = Query<IyInMemoryInputStream>(InputStream)) {
      std::string_view Rest;
      try {
        Rest = M->RestInMemory();
      } catch (const CyXYZ30StoppedException&) {
        throw;
      } catch (const std::exception& E) {
        D->FailLoad(StreamFailure(Policy, E));
        return false;
      }
      if (static_cast<Int64>(Rest.size()) > MaxResourceBytes) {
        D->FailLoad(StreamFailure(Policy, EXMLEngineError(u"The document is too large.", XML_E_RESOURCE)));
        return false;
      }
      return D->LoadBytes(Rest, Policy, nullptr);
    }
    std::string Bytes;
    try {
      Bytes = ReadAll(InputStream);
    } catch (const CyXYZ30StoppedException&) {
      // A cancelled run is no failed load: its caller drops the run.
      throw;
    } catch (const std::exception& E) {
      // A stream that fails is a failed load, never a loaded document.
      D->FailLoad(StreamFailure(Policy, E));
      return false;
    }
    try {
      return D->LoadBytes(Bytes, Policy, nullptr);
    } catch (const CyXYZ30StoppedException&) {
      // A stopped run leaves without freeing the document's bytes itself.
      FreeBytesLater(std::move(Bytes));
      throw;
    }
  }
  String getVersion() override {
    // The versions of the libraries loaded, as "2.9.14".
    auto Dotted = [](int V) { return FormatText(u"%d.%d.%d", {V / 10000, V / 100 % 100, V % 100}); };
    return u"libxml2 " + Dotted(atoi(xmlParserVersion)) + u", libxslt " + Dotted(xsltLibxsltVersion);
  }
};

// libxslt's messages outside a transformation (compiling a stylesheet) go
// to the collector of the calling thread.
void XSLTGenericError(void*, const char* Format, ...) {
  TyErrorCollector* C = TyErrorCollector::Current();
  if (!C) return;
  char Buf[2048];
  va_list Args;
  va_start(Args, Format);
  vsnprintf(Buf, sizeof Buf, Format, Args);
  va_end(Args);
  String M = U16(std::string(Buf));
  while (!M.empty() && (M.back() == u'\n' || M.back() == u' ')) M.pop_back();
  if (M.empty()) return;
  // The library reports a stylesheet error in two calls: first where it is
  // ("compilation error: file F line N element E"), then what is wrong.
  // Joined, the first message names the problem, not only its place.
  std::vector<TyEngineError>& Errors = C->Errors;
  if (!Errors.empty() && Errors.back().Code == XML_E_XSLT && !Errors.back().Reason.ends_with(u"\r\n")) {
    Errors.back().Reason += u": " + M + u"\r\n";
    return;
  }
  const bool Place = M.starts_with(u"compilation error: ") || M.starts_with(u"runtime error: ");
  TyEngineError E;
  E.Reason = Place ? M : M + u"\r\n";
  E.Code = XML_E_XSLT;
  if (Place) TakeStylesheetPlace(E);
  Errors.push_back(E);
}

}  // namespace
}  // namespace xmlengine

void RegisterXMLEngine() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    xmlInitParser();
    // The library's own catalogs are never consulted: the system's resolver
    // maps public and system identifiers, and every resource is read
    // through the system's file systems.
    xmlCatalogSetDefaults(XML_CATA_ALLOW_NONE);
    xmlengine::InstallEntityLoader();
    xsltSetGenericErrorFunc(nullptr, xmlengine::XSLTGenericError);
    // Stylesheets written for the Windows engine turn result tree fragments
    // into node sets with msxsl:node-set.
    xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("node-set"),
                                  reinterpret_cast<const xmlChar*>("urn:schemas-microsoft-com:xslt"),
                                  xsltFunctionNodeSet);
  });
  SetXMLEngine(New<xmlengine::CyXMLEngine>());
}

void UnregisterXMLEngine() { SetXMLEngine(nullptr); }
