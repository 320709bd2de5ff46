// The catalog resolver: the small service through which the resolver front
// end asks the process-wide catalog (XMLCatalogInstance) as it stands at the
// moment of the call, writing one trace line per question.
//
// Trace lines go to the catalog tracer, whose six operations A to F take a
// finished line; the process-wide one hands them to the process-wide tracer
// (System/Tracer18_y.h). C carries the catalogs' own reports: a pass that
// exceeded its read budget and a chain of catalogs that looped back.
//
// XMLCatalogResolverInstance() asks the process-wide catalog and writes one
// line per question to XMLCatalogResolverTracerInstance().
#pragma once

#include "XML/Resolver_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

// The resolver front end (XML/Resolver_y) asks it through IyResolverCatalog.
struct IyXMLCatalogResolver : virtual IyResolverCatalog {
  static constexpr TGUID IID = MakeGUID("{5F8B2C64-A71E-4D09-9B3C-E6D1F0A84C27}");
};
Y_REGISTER_INTERFACE(IyXMLCatalogResolver);

class CyXMLCatalogResolver final : public CyObject, public virtual IyXMLCatalogResolver {
 public:
  String ResolveDoctype(StringView PublicID, StringView SystemID) override;
  String ResolveSchema(StringView Namespace, StringView URL) override;
};

Ref<IyXMLCatalogResolver> XMLCatalogResolverInstance();
// Start-up: the resolver front end asks the catalogs from now on; the
// unregistering form empties its slot at shut-down.
void RegisterResolverCatalog();
void UnregisterResolverCatalog();

struct IyXMLCatalogResolverTracer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B19E4D73-0C5A-4F28-A6E7-3D82C5B90F16}");
  virtual void A(StringView XXX) = 0;
  virtual void B(StringView XXX) = 0;
  virtual void C(StringView XXX) = 0;
  virtual void D(StringView XXX) = 0;
  virtual void E(StringView XXX) = 0;
  virtual void F(StringView XXX) = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogResolverTracer);

// All six write the line to the process-wide tracer; none fails.
class CyXMLCatalogResolverTracer final : public CyObject, public virtual IyXMLCatalogResolverTracer {
 public:
  void A(StringView XXX) override;
  void B(StringView XXX) override;
  void C(StringView XXX) override;
  void D(StringView XXX) override;
  void E(StringView XXX) override;
  void F(StringView XXX) override;
};

Ref<IyXMLCatalogResolverTracer> XMLCatalogResolverTracerInstance();
// The tracer in place when it records its lines (one put in place of the
// process-wide one), else nil: the resolver builds its trace text only then.
Ref<IyXMLCatalogResolverTracer> XMLCatalogResolverTracerIfRecording();
// Puts another tracer in its place (a recorder, say); nil restores the
// process-wide one.
void SetXMLCatalogResolverTracerInstance(const Ref<IyXMLCatalogResolverTracer>& Tracer);

// The user-facing form of a URL in trace lines: a file URL as a path, a
// hierarchical URL unescaped, the empty text for nil.
String XMLCatalogDisplayURL(StringView URL);
String XMLCatalogDisplayURL(const Ref<IyURL>& URL);
