// The resolver: the one way from a DTD reference, or a namespace with an
// optional schema location, to a URL. It asks the XML catalogs first, then
// takes the reference as written, and for a bare namespace the frameworks
// and built-in namespace schemas (XML/Frameworks_y). An empty answer means
// nothing is known. Beside it, CyRFC2396Merger resolves references written
// loosely (backslashes, unescaped characters, relative forms) against an
// absolute base into a strict absolute URL.
//
// The catalogs live above this layer: their resolver registers itself with
// SetResolverCatalog at start-up; until then (and in programs that register
// none) the resolver answers from the reference and the frameworks alone.
//
// CyRFC2396Merger: a relative reference of plain names joins the base's folders
// (cut from a local base's text) directly once the folder (kept per thread) is
// known to pass the full conversion unchanged.
#pragma once

#include "IO/URL_y.h"
#include "System/Format_y.h"

// What the resolver asks of the catalogs: empty answers for "not found".
struct IyResolverCatalog : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B5E7C31-94A2-4D86-8F1B-6A2D3C9E5F17}");
  virtual String ResolveDoctype(StringView PublicID, StringView SystemID) = 0;
  virtual String ResolveSchema(StringView Namespace, StringView URL) = 0;
};
Y_REGISTER_INTERFACE(IyResolverCatalog);

// Nil removes the catalogs. Any thread.
void SetResolverCatalog(const Ref<IyResolverCatalog>& Catalog);
// The registered catalogs, or nil.
Ref<IyResolverCatalog> ResolverCatalog();

struct IyResolver : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B5E7C31-94A2-4D86-8F1B-6A2D3C9E5F18}");
  // The catalogs' answer, else SystemID as given.
  virtual String ResolveDTDToURL(StringView PublicID, StringView SystemID) = 0;
  // The catalogs' answer, else URL as given, and for an empty URL the
  // frameworks' schema of the namespace.
  virtual String ResolveNamespaceURLToURL(StringView Namespace, StringView URL) = 0;
};
Y_REGISTER_INTERFACE(IyResolver);

class CyResolver final : public CyObject, public virtual IyResolver {
 public:
  String ResolveDTDToURL(StringView PublicID, StringView SystemID) override;
  String ResolveNamespaceURLToURL(StringView Namespace, StringView URL) override;
};
// Made on first use from any thread, then always the same.
Ref<IyResolver> ResolverInstance();

struct IyResolverTracer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B5E7C31-94A2-4D86-8F1B-6A2D3C9E5F19}");
  virtual void A(StringView Format, TyFormatArgs Args) = 0;
  virtual void B(StringView Format, TyFormatArgs Args) = 0;
  virtual void Fail(StringView URL, StringView Reason) = 0;
};
Y_REGISTER_INTERFACE(IyResolverTracer);

// Writes every line to the process-wide tracer.
class CyResolverTracer final : public CyObject, public virtual IyResolverTracer {
 public:
  void A(StringView Format, TyFormatArgs Args) override;
  void B(StringView Format, TyFormatArgs Args) override;
  void Fail(StringView URL, StringView Reason) override;
};
Ref<IyResolverTracer> ResolverTracerInstance();

// Class operations only. Failures raise QuillException "The URL is not
// valid (%s)." (or the unescape message for a malformed escape); no
// operation answers nil.
struct CyRFC2396Merger {
  // A hierarchical URL has its backslashes turned into "/" and every folder
  // (but the first piece), the file name and the extension re-escaped; the
  // URL constructor then checks it and removes "." and ".." steps (never
  // above the root).
  static Ref<IyURL> ConvertAbsoluteURLLooseToAbsoluteURLStrict(StringView AbsoluteURLLoose);
  // Loose against Base (nil allowed): a path stands for itself (with a nil
  // or local file base; elsewhere a rooted reference is a path of the
  // base's host); an absolute URL is converted; blank text gives Base; a
  // URN base accepts no reference; "scheme:rest" merges rest only when the
  // scheme is Base's own; then "//", "/" and relative forms. A relative
  // reference never changes the scheme of the result.
  static Ref<IyURL> MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(
      const Ref<IyURL>& AbsoluteURLStrict, StringView AbsoluteOrRelativeURLLoose);
  static bool IsAbsoluteURLLoose(StringView AbsoluteURLLoose);
  static bool IsValidAbsoluteURLStrict(StringView ValidAbsoluteURLStrict);
};
