// One declaration of a stylesheet (a parameter, variable, function,
// template, named output ...) by its attributes, its key attribute ("name",
// "mode", "href" ...), where it stands and a short description. Sets of
// records are keyed by the record's name, the value of its key attribute,
// compared case-sensitively and ordinally, so two records of one name are
// one entry of a set.
//
// CyXSLTElement is made from a DOM element and turns its key value into a
// Clark name ({namespace}local, or the local part alone); CyXSLTElementFixed
// keeps the values given and also serves as a search key. Attribute values
// are stored trimmed of tab, line feed, carriage return and space. Reading a
// missing attribute adds it with the empty value, so a record must not be
// read from two threads at once.
#pragma once

#include <vector>

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastDictionary_y.h"
#include "IO/URL_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLNames_y.h"

struct IyXSLTElement : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{AC4E9D17-CD04-47FF-BB86-93BF8D5AFE44}");
  virtual String getID() = 0;
  virtual String getName() = 0;
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual Ref<IyURL> getURL() = 0;
  // "_select" when it is not empty, else "select".
  virtual String getValueSelectOrShadowSelect() = 0;
  // A missing attribute is added with the empty value first.
  virtual String getValues(StringView Name) = 0;
  // Replaces a present attribute's value; ignores a missing one.
  virtual void setValues(StringView Name, StringView Value) = 0;
  // Exactly "true", "yes" or "1".
  virtual bool getValuesAsBoolean(StringView Name) = 0;
  virtual Integer getCount() = 0;
  virtual String getAnnotation() = 0;
};
Y_REGISTER_INTERFACE(IyXSLTElement);

using IyXSLTElements = IyFastObjectDictionary<IyXSLTElement>;
using CyXSLTElements = CyFastObjectDictionary<IyXSLTElement>;

class CyXSLTElementBase : public CyObject, public virtual IyXSLTElement {
 public:
  String getID() override { return _ID; }
  String getName() override { return getValues(_ID); }
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  Ref<IyURL> getURL() override { return _URL; }
  String getValueSelectOrShadowSelect() override;
  String getValues(StringView Name) override;
  void setValues(StringView Name, StringView Value) override;
  bool getValuesAsBoolean(StringView Name) override;
  Integer getCount() override { return _Values->getCount(); }
  String getAnnotation() override { return _Annotation; }
  // By name when O is a record, else the framework's order.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 protected:
  CyXSLTElementBase(StringView Annotation, StringView ID, Integer Line, Integer Linepos, const Ref<IyURL>& URL);
  void Put(StringView Name, StringView Value);

 private:
  String _Annotation;
  String _ID;
  Integer _Line;
  Integer _Linepos;
  Ref<IyURL> _URL;
  Ref<IyFastStringAssoc> _Values;
};

class CyXSLTElement final : public CyXSLTElementBase {
 public:
  // The element must carry the key attribute ID; a key value that is no
  // valid name, or whose prefix the mappings do not bind, gives the empty
  // name.
  CyXSLTElement(StringView ID, const Ref<IXMLDOMElement>& XMLDOMElement, const Ref<IyXMLMoodyPint>& XMLMoodyPint,
                const Ref<IyURL>& URL, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, StringView Annotation);
};

class CyXSLTElementFixed final : public CyXSLTElementBase {
 public:
  // ID is Names[0]; Values holds at least as many entries as Names.
  CyXSLTElementFixed(Integer Line, Integer Linepos, const Ref<IyURL>& URL, const std::vector<String>& Names,
                     const std::vector<String>& Values, StringView Annotation);
  CyXSLTElementFixed(const std::vector<String>& Names, const std::vector<String>& Values, StringView Annotation);
};
