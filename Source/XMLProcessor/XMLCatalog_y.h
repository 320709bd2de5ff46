// XML catalogs in the OASIS format: a catalog file read into typed entries,
// the catalog that owns them with the list of further catalogs it refers
// to, the cache in front of the process-wide catalog and that catalog.
//
// Resolution (in XMLCatalog_y.cpp) asks, in order: the catalog's own
// entries, then its delegates, then its next catalogs; the resolver front
// end and its trace lines are in XMLCatalogResolver_y.h.
//
// Every outer call (an AddCatalog, a ResolveDoctype or a ResolveURI that is
// not made by another catalog on the same thread) is one pass: a pass reads
// at most XMLCatalogReadBudget catalog files, and the files it is searching
// form a chain that a next or delegate catalog may not enter again. A pass
// that exceeds its budget, and a chain that loops back, write a trace line
// and go on without reading.
//
// The process-wide catalog is a cache over a catalog; the cache takes one
// lock around each AddCatalog and each resolution, so the catalog, its
// references and the cache's items are changed by one thread at a time.
// Other catalog objects belong to one thread at a time.
//
// Reading: AddCatalog loads the file as a DOM document of the current factory
// (no externals, no validation) by its URL through the file systems and walks
// the catalog-namespace elements, with xml:base and prefer inherited down
// groups, into typed entries (CyXMLCatalogEntry): identifiers normalised, URLs
// normalised and combined with the base. Delegates go last, each kind longest
// start string first; nextCatalogs go to the front of the references
// (CyXMLCatalogRefs), which are read when first needed and kept. The first
// file that yields entries is the catalog's own; later ones are references. An
// unreadable file gives no entries and no error; an unknown element of the
// catalog namespace raises QuillException and the file keeps none of its
// entries or references; an entry that lacks a value it needs is left out. A
// next or delegate catalog whose file raises counts as one without entries,
// after the trace line "XMLCatalog.AddCatalog.ERROR ~ <file> < <message>" (C):
// a damaged referenced file never fails a question.
//
// Resolution order: system, rewrite (longest), suffix (longest), delegates (a
// fresh catalog over the delegate files, whose answer is final), public
// (honouring prefer), public delegates, then the references in order. URIs:
// uri, rewriteURI, uriSuffix, delegateURI, references; a publicid URN is
// unwrapped and resolved as a public identifier.
//
// Passes: calls made by catalogs join their thread's pass (thread-local). The
// first read over the budget (500 files) writes "XMLCatalog.AddCatalog.BUDGET"
// (tracer C and the log); references left unread are read by a later pass. A
// loop is skipped with "XMLCatalog.NextCatalog.LOOP" or
// "XMLCatalog.Delegate.LOOP" (C).
//
// XMLCatalogInstance() is a CyXMLCatalogCache over a catalog that prefers
// public identifiers; the cache remembers hits and misses by the question as
// asked until its next AddCatalog (not the answers of a pass out of budget).
// ReloadXMLCatalogInstance(URLs) fills a fresh catalog aside and puts it in
// place at once, so no thread meets a half-filled list
// (SetXMLCatalogInstance(nullptr) followed by AddCatalog calls leaves a moment
// in which questions find nothing).
//
// Intended differences from libxml2 2.9 (checked by hand, not in the cross-
// check test): system identifiers and URIs are escaped before comparison;
// systemSuffix and uriSuffix are read; a public entry under prefer="system" is
// not used when a system identifier is given; an unknown element of the
// catalog namespace is an error.
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "IO/URL_y.h"
#include "System/Object_y.h"

// The namespace of catalog files.
inline constexpr StringView XMLCatalogNamespace = u"urn:oasis:names:tc:entity:xmlns:xml:catalog";
// The catalog files one pass may read.
inline constexpr Integer XMLCatalogReadBudget = 500;

enum TyXMLCatalogEntryType : uint8_t {
  etDelegatePublic,
  etDelegateSystem,
  etDelegateURI,
  etGroup,
  etNextCatalog,
  etPublic,
  etRewriteSystem,
  etRewriteURI,
  etSystem,
  etSystemSuffix,
  etURI,
  etURISuffix
};

struct IyXMLCatalogEntry : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6E1F0C2A-3B7D-4A58-9C14-7D2E8F0A5B61}");
  // The value stored under Name; empty when none is.
  virtual String getAttributes(StringView Name) = 0;
  virtual void setAttributes(StringView Name, StringView Value) = 0;
  virtual TyXMLCatalogEntryType getEntryType() = 0;
  // The base URI in effect where the entry was read.
  virtual String getBaseURI() = 0;
  // The prefer setting in effect where the entry was read (true: "public").
  virtual bool getPreferPublic() = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogEntry);

class CyXMLCatalogEntry final : public CyObject, public virtual IyXMLCatalogEntry {
 public:
  CyXMLCatalogEntry(TyXMLCatalogEntryType EntryType, StringView BaseURI, bool PreferPublic)
      : _EntryType(EntryType), _BaseURI(BaseURI), _PreferPublic(PreferPublic) {}
  String getAttributes(StringView Name) override;
  void setAttributes(StringView Name, StringView Value) override;
  TyXMLCatalogEntryType getEntryType() override { return _EntryType; }
  String getBaseURI() override { return _BaseURI; }
  bool getPreferPublic() override { return _PreferPublic; }

 private:
  std::map<String, String, std::less<>> _Attributes;
  TyXMLCatalogEntryType _EntryType;
  String _BaseURI;
  bool _PreferPublic;
};

// 0-based list of entries.
struct IyXMLCatalogEntries : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B5D7E93-2C41-4F86-A1E0-3F9B6C2D8E47}");
  virtual void Append(const Ref<IyXMLCatalogEntry>& CatalogEntry) = 0;
  virtual void InsertBefore(Integer Index, const Ref<IyXMLCatalogEntry>& CatalogEntry) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLCatalogEntry> getEntries(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogEntries);

class CyXMLCatalogEntries final : public CyObject, public virtual IyXMLCatalogEntries {
 public:
  void Append(const Ref<IyXMLCatalogEntry>& CatalogEntry) override;
  void InsertBefore(Integer Index, const Ref<IyXMLCatalogEntry>& CatalogEntry) override;
  Integer getCount() override { return static_cast<Integer>(_List.size()); }
  Ref<IyXMLCatalogEntry> getEntries(Integer Index) override;

 private:
  std::vector<Ref<IyXMLCatalogEntry>> _List;
};

// The empty answer means not found. XMLCatalogURL names the catalog file
// that gave the answer; a catalog leaves it as it is when it finds nothing.
struct IyXMLCatalog : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4A8E215-6F03-4B9D-8E7A-51D2B0F3C986}");
  virtual void AddCatalog(StringView URL) = 0;
  // External identifiers, normalised first.
  virtual String ResolveDoctype(StringView PublicID, StringView SystemID, Ref<IyURL>& XMLCatalogURL) = 0;
  virtual void ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& PublicID, String& SystemID) = 0;
  virtual String ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                                   Ref<IyURL>& XMLCatalogURL) = 0;
  // URIs, normalised first; a publicid URN is resolved as a public
  // identifier.
  virtual String ResolveURI(StringView URI, Ref<IyURL>& XMLCatalogURL) = 0;
  virtual void ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& URI) = 0;
  virtual String ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) = 0;
  // The URL of the catalog file whose entries this catalog holds.
  virtual String getBaseURI() = 0;
  virtual bool getPreferPublic() = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalog);

// The next catalogs of a catalog: URLs, each with a catalog read when it is
// first needed and kept.
struct IyXMLCatalogRefs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8D2F6A41-95C7-4E3B-B0D8-2A7E9C1F4B53}");
  virtual void Append(StringView URL) = 0;
  virtual void InsertBefore(Integer Index, StringView URL) = 0;
  virtual String ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                                   Ref<IyURL>& XMLCatalogURL) = 0;
  virtual String ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) = 0;
  virtual bool getPreferPublic() = 0;
  virtual Integer getCount() = 0;
  virtual String getURLs(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogRefs);

class CyXMLCatalogRefs final : public CyObject, public virtual IyXMLCatalogRefs {
 public:
  explicit CyXMLCatalogRefs(bool PreferPublic) : _PreferPublic(PreferPublic) {}
  void Append(StringView URL) override;
  void InsertBefore(Integer Index, StringView URL) override;
  String ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                           Ref<IyURL>& XMLCatalogURL) override;
  String ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) override;
  bool getPreferPublic() override { return _PreferPublic; }
  Integer getCount() override { return static_cast<Integer>(_URLs.size()); }
  String getURLs(Integer Index) override;

 private:
  template <typename Ask>
  String FirstAnswer(const Ask& Question);

  std::vector<Ref<IyXMLCatalog>> _Catalogs;  // nil until first needed
  std::vector<String> _URLs;
  bool _PreferPublic;
};

class CyXMLCatalog final : public CyObject, public virtual IyXMLCatalog {
 public:
  explicit CyXMLCatalog(bool PreferPublic);
  void AddCatalog(StringView URL) override;
  String ResolveDoctype(StringView PublicID, StringView SystemID, Ref<IyURL>& XMLCatalogURL) override;
  void ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& PublicID, String& SystemID) override;
  String ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                           Ref<IyURL>& XMLCatalogURL) override;
  String ResolveURI(StringView URI, Ref<IyURL>& XMLCatalogURL) override;
  void ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& URI) override;
  String ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) override;
  String getBaseURI() override { return _BaseURI; }
  bool getPreferPublic() override { return _PreferPublic; }

  Ref<IyXMLCatalogEntries> getCatalogEntries() const { return _CatalogEntries; }
  Ref<IyXMLCatalogRefs> getCatalogRefs() const { return _CatalogRefs; }

 private:
  void Read(StringView URL);
  String Answer(StringView Result, Ref<IyURL>& XMLCatalogURL);
  // The delegate catalog of Identifier (its files in the order of the
  // taken entries), nil when no delegate entry of the kind applies.
  Ref<IyXMLCatalog> DelegateCatalog(TyXMLCatalogEntryType EntryType, StringView StartAttribute, StringView Identifier,
                                    bool SystemIDEmpty);

  Ref<IyXMLCatalogEntries> _CatalogEntries;
  Ref<IyXMLCatalogRefs> _CatalogRefs;
  String _BaseURI;
  bool _PreferPublic;
};

struct IyXMLCatalogCacheDoctypeItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3A9C5E17-D2B4-4F60-8E91-6B0D4C7A2F38}");
  virtual String getPublicID() = 0;
  virtual String getSystemID() = 0;
  virtual Ref<IyURL> getXMLCatalogURL() = 0;
  virtual String getResolvedURL() = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogCacheDoctypeItem);

struct IyXMLCatalogCacheURIItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E5B27D40-8C16-4A93-B3F2-9D0A6E1C7B84}");
  virtual String getURI() = 0;
  virtual Ref<IyURL> getXMLCatalogURL() = 0;
  virtual String getResolvedURL() = 0;
};
Y_REGISTER_INTERFACE(IyXMLCatalogCacheURIItem);

// Ordered by public, then system identifier as the caller gave them
// (ordinal); another object falls back to the base ordering.
class CyXMLCatalogCacheDoctypeItem final : public CyObject, public virtual IyXMLCatalogCacheDoctypeItem {
 public:
  CyXMLCatalogCacheDoctypeItem(StringView PublicID, StringView SystemID, const Ref<IyURL>& XMLCatalogURL,
                               StringView ResolvedURL)
      : _PublicID(PublicID), _SystemID(SystemID), _XMLCatalogURL(XMLCatalogURL), _ResolvedURL(ResolvedURL) {}
  String getPublicID() override { return _PublicID; }
  String getSystemID() override { return _SystemID; }
  Ref<IyURL> getXMLCatalogURL() override { return _XMLCatalogURL; }
  String getResolvedURL() override { return _ResolvedURL; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  String _PublicID, _SystemID;
  Ref<IyURL> _XMLCatalogURL;
  String _ResolvedURL;
};

class CyXMLCatalogCacheURIItem final : public CyObject, public virtual IyXMLCatalogCacheURIItem {
 public:
  CyXMLCatalogCacheURIItem(StringView URI, const Ref<IyURL>& XMLCatalogURL, StringView ResolvedURL)
      : _URI(URI), _XMLCatalogURL(XMLCatalogURL), _ResolvedURL(ResolvedURL) {}
  String getURI() override { return _URI; }
  Ref<IyURL> getXMLCatalogURL() override { return _XMLCatalogURL; }
  String getResolvedURL() override { return _ResolvedURL; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  String _URI;
  Ref<IyURL> _XMLCatalogURL;
  String _ResolvedURL;
};

// Remembers every answer of the wrapped catalog, found or not, under the
// question exactly as asked, until the next AddCatalog; not the answer of a
// pass that ran out of reads, which a later pass may complete. Its four internal
// operations are not for callers (EAssertionFailed).
class CyXMLCatalogCache final : public CyObject, public virtual IyXMLCatalog {
 public:
  explicit CyXMLCatalogCache(const Ref<IyXMLCatalog>& XMLCatalog) : _XMLCatalog(XMLCatalog) {}
  void AddCatalog(StringView URL) override;
  String ResolveDoctype(StringView PublicID, StringView SystemID, Ref<IyURL>& XMLCatalogURL) override;
  void ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& PublicID, String& SystemID) override;
  String ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                           Ref<IyURL>& XMLCatalogURL) override;
  String ResolveURI(StringView URI, Ref<IyURL>& XMLCatalogURL) override;
  void ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& URI) override;
  String ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) override;
  String getBaseURI() override;
  bool getPreferPublic() override;

  // The remembered questions (doctype and URI items).
  Integer getDoctypeItemCount();
  Integer getURIItemCount();

 private:
  std::recursive_mutex _Lock;
  std::map<std::pair<String, String>, Ref<IyXMLCatalogCacheDoctypeItem>> _DoctypeItems;
  std::map<String, Ref<IyXMLCatalogCacheURIItem>> _URIItems;
  Ref<IyXMLCatalog> _XMLCatalog;
};

// The process-wide catalog: a cache over an empty catalog that prefers
// public identifiers, made on first use (from any thread).
Ref<IyXMLCatalog> XMLCatalogInstance();
// Replaces it; nil makes the next XMLCatalogInstance build a fresh one.
void SetXMLCatalogInstance(const Ref<IyXMLCatalog>& XMLCatalog);
// Whether the calling thread is loading a catalog file now. The load asks
// no catalog about the file's own DOCTYPE (the resolver front end answers
// nothing meanwhile): such a question would read further catalog files from
// inside this read, and a catalog's DOCTYPE names a public identifier that
// the catalogs delegate to catalog files of that same DOCTYPE.
bool XMLCatalogFileBeingRead();
// A fresh process-wide catalog over URLs, in order, built aside and then
// put in place at once, so that no thread meets a half-filled list.
void ReloadXMLCatalogInstance(const std::vector<String>& URLs);

// Tab, LF and CR become blanks, runs of blanks one blank, and one leading
// and one trailing blank go.
String NormalizePublicID(StringView PublicID);
// Every UTF-8 byte outside 33..126, and the nine characters " < > \ ^ ` {
// | }, becomes "%" and two upper-case hex digits; "%" itself stays.
String NormalizeSystemID(StringView SystemID);
// "urn:publicid:..." back into the public identifier it stands for.
String UnwrapPublicIDURN(StringView URN);
// Whether Text begins with "urn:publicid:".
bool IsPublicIDURN(StringView Text);
