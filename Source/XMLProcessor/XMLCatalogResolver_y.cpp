/*
 * Turns a doctype or schema question into questions to the process-wide catalog and returns the
 * first non-empty answer, or the empty text. The catalog also reports which catalog file answered,
 * and that goes only into the trace line. Those lines pass through one mutex-guarded slot holding
 * the current tracer, which other threads may swap at any time, so callers take their own
 * reference to it. Registering hands the single resolver instance to the resolver front end; until
 * then the front end does not reach the catalogs through this code.
 */
#include "XMLProcessor/XMLCatalogResolver_y.h"

#include <mutex>

#include "IO/UTFDisplay_y.h"
#include "System/Format_y.h"
#include "System/Tracer18_y.h"

namespace {

// Never destroyed: code that runs while the process ends may still trace.
struct TyTracerSlot {
  // Guards Current, which is read and replaced from any thread; Own stays as it was constructed.
  std::mutex Lock;
  // Must be declared before Current, whose initializer copies it. Its identity also marks the
  // state in which nothing is recorded.
  Ref<IyXMLCatalogResolverTracer> Own = New<CyXMLCatalogResolverTracer>();
  Ref<IyXMLCatalogResolverTracer> Current = Own;
};
TyTracerSlot& TracerSlot() {
  static auto* Slot = new TyTracerSlot;
  return *Slot;
}

constexpr TyURLParts AllURLParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr,
                                 urlFolders,  urlFileName, urlFileExt,  urlQuery,    urlFragment};

}  // namespace

String XMLCatalogDisplayURL(StringView URL) {
  if (URL.empty()) return String();
  return CyUTFDisplay::DisplayURL(URL, AllURLParts, TyURLParts());
}

String XMLCatalogDisplayURL(const Ref<IyURL>& URL) { return URL ? XMLCatalogDisplayURL(URL->getToStr()) : String(); }

void CyXMLCatalogResolverTracer::A(StringView XXX) { Tracer()->Write(XXX); }
void CyXMLCatalogResolverTracer::B(StringView XXX) { Tracer()->Write(XXX); }
void CyXMLCatalogResolverTracer::C(StringView XXX) { Tracer()->Write(XXX); }
void CyXMLCatalogResolverTracer::D(StringView XXX) { Tracer()->Write(XXX); }
void CyXMLCatalogResolverTracer::E(StringView XXX) { Tracer()->Write(XXX); }
void CyXMLCatalogResolverTracer::F(StringView XXX) { Tracer()->Write(XXX); }

Ref<IyXMLCatalogResolverTracer> XMLCatalogResolverTracerInstance() {
  TyTracerSlot& Slot = TracerSlot();
  // The reference is copied under the lock, so the tracer a caller got stays alive even if another
  // thread replaces it before the line is written.
  std::lock_guard Guard(Slot.Lock);
  return Slot.Current;
}

Ref<IyXMLCatalogResolverTracer> XMLCatalogResolverTracerIfRecording() {
  TyTracerSlot& Slot = TracerSlot();
  std::lock_guard Guard(Slot.Lock);
  // The process-wide tracer records nothing: its lines need not be built.
  return Slot.Current == Slot.Own ? Ref<IyXMLCatalogResolverTracer>() : Slot.Current;
}

void SetXMLCatalogResolverTracerInstance(const Ref<IyXMLCatalogResolverTracer>& Tracer) {
  TyTracerSlot& Slot = TracerSlot();
  std::lock_guard Guard(Slot.Lock);
  // Current is thus never nil, which lets the catalogs call the tracer they get without a check.
  Slot.Current = Tracer ? Tracer : Slot.Own;
}

Ref<IyXMLCatalogResolver> XMLCatalogResolverInstance() {
  static auto* Instance = new Ref<IyXMLCatalogResolver>(New<CyXMLCatalogResolver>());
  return *Instance;
}

void RegisterResolverCatalog() { SetResolverCatalog(XMLCatalogResolverInstance()); }
void UnregisterResolverCatalog() { SetResolverCatalog(nullptr); }

String CyXMLCatalogResolver::ResolveDoctype(StringView PublicID, StringView SystemID) {
  // Loading a catalog file can itself raise a doctype question on this thread. It gets the empty
  // answer here, as otherwise it would re-enter the catalog that is in the middle of reading.
  if (XMLCatalogFileBeingRead()) return String();
  Ref<IyURL> XMLCatalogURL;
  String Answer = XMLCatalogInstance()->ResolveDoctype(PublicID, SystemID, XMLCatalogURL);
  if (auto Tracer = XMLCatalogResolverTracerIfRecording()) {
    if (!Answer.empty())
      Tracer->A(FormatText(u"XMLCatalog.ResolveDoctype ~ %s < PublicID=%s SystemID=%s (Catalog=%s)",
                           {XMLCatalogDisplayURL(Answer), String(PublicID), XMLCatalogDisplayURL(SystemID),
                            XMLCatalogDisplayURL(XMLCatalogURL)}));
    else
      Tracer->B(FormatText(u"XMLCatalog.ResolveDoctype.NOT ~ %s < PublicID=%s SystemID=%s (Catalog=%s)",
                           {XMLCatalogDisplayURL(Answer), String(PublicID), XMLCatalogDisplayURL(SystemID),
                            XMLCatalogDisplayURL(XMLCatalogURL)}));
  }
  return Answer;
}

String CyXMLCatalogResolver::ResolveSchema(StringView Namespace, StringView URL) {
  if (XMLCatalogFileBeingRead()) return String();
  // Taken once, so that all three questions below go to the same catalog even if another thread
  // puts a new one in place meanwhile.
  Ref<IyXMLCatalog> Catalog = XMLCatalogInstance();
  auto Tracer = XMLCatalogResolverTracerIfRecording();
  Ref<IyURL> XMLCatalogURL;
  String Answer = Catalog->ResolveURI(URL, XMLCatalogURL);
  if (!Answer.empty()) {
    if (Tracer)
      Tracer->B(
          FormatText(u"XMLCatalog.ResolveSchema.ResolveURI ~ %s < URI=%s (Catalog=%s)",
                     {XMLCatalogDisplayURL(Answer), XMLCatalogDisplayURL(URL), XMLCatalogDisplayURL(XMLCatalogURL)}));
    return Answer;
  }
  // The URL is asked again as a system identifier, so a schema listed only in a system entry is
  // found too. The namespace comes last: an entry for the exact location wins over one for the
  // whole namespace.
  Answer = Catalog->ResolveDoctype(u"", URL, XMLCatalogURL);
  if (!Answer.empty()) {
    if (Tracer)
      Tracer->F(
          FormatText(u"XMLCatalog.ResolveSchema.ResolveDoctype ~ %s < URL=%s (Catalog=%s)",
                     {XMLCatalogDisplayURL(Answer), XMLCatalogDisplayURL(URL), XMLCatalogDisplayURL(XMLCatalogURL)}));
    return Answer;
  }
  Answer = Catalog->ResolveURI(Namespace, XMLCatalogURL);
  if (!Answer.empty()) {
    if (Tracer)
      Tracer->D(FormatText(u"XMLCatalog.ResolveSchema.ResolveURI ~ %s < Namespace=%s (Catalog=%s)",
                           {XMLCatalogDisplayURL(Answer), String(Namespace), XMLCatalogDisplayURL(XMLCatalogURL)}));
    return Answer;
  }
  if (Tracer)
    Tracer->E(FormatText(u"XMLCatalog.ResolveSchema.NOT ~ %s < Namespace=%s (Catalog=%s)",
                         {XMLCatalogDisplayURL(Answer), String(Namespace), XMLCatalogDisplayURL(XMLCatalogURL)}));
  return String();
}
