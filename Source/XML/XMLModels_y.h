// The schema associations a document makes in processing instructions of
// its prolog (xml-model and the like): four lists, one per schema language,
// each holding the URL of every associated schema and the span of the text
// that names it. Items never change; replacing a URL puts a new item in the
// old one's place with the old span. Lists keep the order of Add and keep
// duplicates. Every list object of one language shares that language's one
// item list, so a change through one view shows through all.
//
// Filled and read by one thread at a time (the footprint that owns them).
#pragma once

#include <memory>
#include <vector>

#include "IO/URL_y.h"
#include "XML/XMLLocation_y.h"

// One associated schema; the four languages share the shape.
struct IyXMLModel : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F21}");
  virtual Ref<IyLocation> getLocation() = 0;
  virtual String getURL() = 0;
  // A new URL object of getURL at each call.
  virtual Ref<IyURL> getURL2() = 0;
};
Y_REGISTER_INTERFACE(IyXMLModel);

struct IyXMLModelXMLSchema : virtual IyXMLModel {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F22}");
};
Y_REGISTER_INTERFACE(IyXMLModelXMLSchema);
struct IyXMLModelRelaxNGSchema : virtual IyXMLModel {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F23}");
};
Y_REGISTER_INTERFACE(IyXMLModelRelaxNGSchema);
struct IyXMLModelRelaxNCSchema : virtual IyXMLModel {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F24}");
};
Y_REGISTER_INTERFACE(IyXMLModelRelaxNCSchema);
struct IyXMLModelSchematronSchema : virtual IyXMLModel {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F25}");
};
Y_REGISTER_INTERFACE(IyXMLModelSchematronSchema);

// The list operations of one language. Indexes are 0-based and not checked
// beyond the container's own assertion.
struct IyXMLModelSchemas : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F30}");
  virtual void Add(StringView URL, const Ref<IyLocation>& Location) = 0;
  // Removes every item whose URL equals URL (case-sensitive), keeping the
  // order of the others.
  virtual void Remove(StringView URL) = 0;
  // A new item with URL and the old item's location at Index.
  virtual void Replace(Integer Index, StringView URL) = 0;
  // The first item's URL, or empty; true when that URL is not empty.
  virtual bool FindFirst(String& URL) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLModel> getByIndex(Integer Index) = 0;
  virtual Ref<IyLocation> getLocations(Integer Index) = 0;
  virtual String getSchemaURLs(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLModelSchemas);

struct IyXMLModels : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C1A0E84-2B7D-4F53-9A16-D30E8B5C7F40}");
  virtual Ref<IyXMLModelSchemas> getRelaxNCSchemas() = 0;
  virtual Ref<IyXMLModelSchemas> getRelaxNGSchemas() = 0;
  virtual Ref<IyXMLModelSchemas> getSchematronSchemas() = 0;
  virtual Ref<IyXMLModelSchemas> getXMLSchemas() = 0;
};
Y_REGISTER_INTERFACE(IyXMLModels);

template <class I>
class CyXMLModelOf final : public CyObject, public virtual I {
 public:
  CyXMLModelOf(StringView URL, const Ref<IyLocation>& Location) : _Location(Location), _URL(URL) {}
  Ref<IyLocation> getLocation() override { return _Location; }
  String getURL() override { return _URL; }
  Ref<IyURL> getURL2() override { return New<CyURL>(_URL); }

 private:
  Ref<IyLocation> _Location;
  String _URL;
};
using CyXMLModelXMLSchema = CyXMLModelOf<IyXMLModelXMLSchema>;
using CyXMLModelRelaxNGSchema = CyXMLModelOf<IyXMLModelRelaxNGSchema>;
using CyXMLModelRelaxNCSchema = CyXMLModelOf<IyXMLModelRelaxNCSchema>;
using CyXMLModelSchematronSchema = CyXMLModelOf<IyXMLModelSchematronSchema>;

using TyXMLModelItems = std::vector<Ref<IyXMLModel>>;

// A view over one language's shared item list; Make creates the items.
class CyXMLModelSchemas final : public CyObject, public virtual IyXMLModelSchemas {
 public:
  using TyMake = Ref<IyXMLModel> (*)(StringView URL, const Ref<IyLocation>& Location);
  CyXMLModelSchemas(std::shared_ptr<TyXMLModelItems> Items, TyMake Make) : _Items(std::move(Items)), _Make(Make) {}
  void Add(StringView URL, const Ref<IyLocation>& Location) override;
  void Remove(StringView URL) override;
  void Replace(Integer Index, StringView URL) override;
  bool FindFirst(String& URL) override;
  Integer getCount() override { return Integer(_Items->size()); }
  Ref<IyXMLModel> getByIndex(Integer Index) override;
  Ref<IyLocation> getLocations(Integer Index) override { return getByIndex(Index)->getLocation(); }
  String getSchemaURLs(Integer Index) override { return getByIndex(Index)->getURL(); }

 private:
  std::shared_ptr<TyXMLModelItems> _Items;
  TyMake _Make;
};

class CyXMLModels final : public CyObject, public virtual IyXMLModels {
 public:
  CyXMLModels();
  Ref<IyXMLModelSchemas> getRelaxNCSchemas() override;
  Ref<IyXMLModelSchemas> getRelaxNGSchemas() override;
  Ref<IyXMLModelSchemas> getSchematronSchemas() override;
  Ref<IyXMLModelSchemas> getXMLSchemas() override;

 private:
  std::shared_ptr<TyXMLModelItems> _RelaxNCSchemas, _RelaxNGSchemas, _SchematronSchemas, _XMLSchemas;
};
