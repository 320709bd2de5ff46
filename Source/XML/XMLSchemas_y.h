// Which schema applies to which namespace of a document, and where in the
// document the reference to it was written: one map per schema language
// (XML Schema, compact Relax NG, Relax NG). Keys are namespace URIs (the
// empty URI stands for no namespace), sorted by ordinal code-unit order, so
// index i designates the same namespace for URL and location. A location
// is nil until it is set.
#pragma once

#include <vector>

#include "XML/XMLLocation_y.h"

// The nine operations the three maps share.
struct IySchemaLocationMap : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A3E51C07-6D2F-4B8E-9F14-52C8D0B7E6A1}");
  virtual Integer getCount() = 0;
  // 0-based indexes.
  virtual Ref<IyLocation> getLocations(Integer Index) = 0;
  virtual String getNamespaceURIs(Integer Index) = 0;
  virtual String getSchemaURLs(Integer Index) = 0;
  // Nil when the namespace is absent.
  virtual Ref<IyLocation> getLocationByNamespaceURI(StringView NamespaceURI) = 0;
  // Ignored for a namespace without a schema URL (keeps the tables in step).
  virtual void setLocationByNamespaceURI(StringView NamespaceURI, const Ref<IyLocation>& Location) = 0;
  // Empty when the namespace is absent.
  virtual String getSchemaURLByNamespaceURI(StringView NamespaceURI) = 0;
  // Replaces (keeping the location) or adds (nil location); an empty
  // SchemaURL removes the namespace.
  virtual void setSchemaURLByNamespaceURI(StringView NamespaceURI, StringView SchemaURL) = 0;
  // "uri>url" of every entry, each followed by Separator.
  virtual String getText(StringView Separator) = 0;
};
Y_REGISTER_INTERFACE(IySchemaLocationMap);

struct IyXMLSchemas : virtual IySchemaLocationMap {
  static constexpr TGUID IID = MakeGUID("{048399FC-4899-409A-A040-2A1947370372}");
};
Y_REGISTER_INTERFACE(IyXMLSchemas);
struct IyRelaxNCSchemas : virtual IySchemaLocationMap {
  static constexpr TGUID IID = MakeGUID("{BE7E0FA2-09F5-4BCC-859C-2955F239E8B9}");
};
Y_REGISTER_INTERFACE(IyRelaxNCSchemas);
struct IyRelaxNGSchemas : virtual IySchemaLocationMap {
  static constexpr TGUID IID = MakeGUID("{E7420EAC-C3EA-4094-A4EE-AAB07E621C2F}");
};
Y_REGISTER_INTERFACE(IyRelaxNGSchemas);

class CySchemaLocationMap : public CyObject, public virtual IySchemaLocationMap {
 public:
  Integer getCount() override { return static_cast<Integer>(_Entries.size()); }
  Ref<IyLocation> getLocations(Integer Index) override { return At(Index).Location; }
  String getNamespaceURIs(Integer Index) override { return At(Index).NamespaceURI; }
  String getSchemaURLs(Integer Index) override { return At(Index).SchemaURL; }
  Ref<IyLocation> getLocationByNamespaceURI(StringView NamespaceURI) override;
  void setLocationByNamespaceURI(StringView NamespaceURI, const Ref<IyLocation>& Location) override;
  String getSchemaURLByNamespaceURI(StringView NamespaceURI) override;
  void setSchemaURLByNamespaceURI(StringView NamespaceURI, StringView SchemaURL) override;
  String getText(StringView Separator) override;

 private:
  struct TyEntry {
    String NamespaceURI;
    String SchemaURL;
    Ref<IyLocation> Location;
  };
  TyEntry& At(Integer Index);
  // The entry of the namespace, or nullptr; Insert is where it would go.
  TyEntry* Find(StringView NamespaceURI, size_t& Insert);
  std::vector<TyEntry> _Entries;
};

class CyXMLSchemas : public CySchemaLocationMap, public virtual IyXMLSchemas {};
class CyRelaxNCSchemas : public CySchemaLocationMap, public virtual IyRelaxNCSchemas {};
class CyRelaxNGSchemas : public CySchemaLocationMap, public virtual IyRelaxNGSchemas {};
