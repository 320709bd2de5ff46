// Schema experts: read one grammar document with the SAX reader, follow the
// grammar documents it pulls in and record where each named declaration
// stands (URL, line and column as the reader's locator gives them) under
// its name. The hyperlink detector uses the records to jump from a name in
// the edited text to its declaration.
//
// - CyDTDSchemaExpert: the element declarations of a DTD and of the
//   parameter entity files it includes, each with the URL of its own file.
// - CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__: the define and element
//   patterns of a Relax NG schema (XML syntax) by their name attribute as
//   written; follows externalRef and include.
// - CyXMLSchemaExpert: the named components of an XML Schema under Clark
//   names ("{ns}local", or the bare name without a target namespace), local
//   declarations included; follows import, include and redefine (an
//   included or redefined schema takes the including schema's namespace
//   unless that is empty).
//
// One detection makes the eight location sets and the URL set and hands
// them to the first expert; every expert a parse makes for a referenced
// document fills the same sets. A name keeps its first location in
// depth-first document order; the URL set reads each document once, which
// also ends cycles. A document that is not well formed, or whose reference
// cannot be opened, stops being read where that happens and keeps what it
// recorded; its parent goes on. Failures before the first parse starts
// (opening the first document) pass to the caller.
//
// Documents are opened through the catalogs (OpenSchemaInputData) and the
// redirector, so an open editor's text is read before its file.
// Main thread only; nothing is cached between detections.
#pragma once

#include <functional>
#include <map>

#include "IO/URLs_y.h"
#include "XML/XMLInputData_y.h"

struct IxMSSAX;
struct IxMSSAXAttributes;

struct IySchemaExpertLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C2E91A4-3B58-4D06-9E1F-A84C5D62B017}");
  virtual String getURL() = 0;
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual String getName() = 0;
};
Y_REGISTER_INTERFACE(IySchemaExpertLocation);

class CySchemaExpertLocation final : public CyObject, public virtual IySchemaExpertLocation {
 public:
  CySchemaExpertLocation(StringView URL, Integer Line, Integer Linepos, StringView Name)
      : _URL(URL), _Line(Line), _Linepos(Linepos), _Name(Name) {}
  String getURL() override { return _URL; }
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  String getName() override { return _Name; }

 private:
  String _URL;
  Integer _Line, _Linepos;
  String _Name;
};

// Locations with unique names, in name order (ordinal comparison).
struct IySchemaExpertLocations : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C2E91A4-3B58-4D06-9E1F-A84C5D62B018}");
  // Records the location unless one with that name is present.
  virtual void Insert(StringView URL, Integer Line, Integer Linepos, StringView Name) = 0;
  // Found: the stored URL, line and linepos. Not found: false, URL empty,
  // Line and Linepos -1.
  virtual bool Find(StringView Name, String& URL, Integer& Line, Integer& Linepos) = 0;
  virtual Integer getCount() = 0;
  // 0-based, in name order.
  virtual Ref<IySchemaExpertLocation> getLocations(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IySchemaExpertLocations);

class CySchemaExpertLocations final : public CyObject, public virtual IySchemaExpertLocations {
 public:
  void Insert(StringView URL, Integer Line, Integer Linepos, StringView Name) override;
  bool Find(StringView Name, String& URL, Integer& Line, Integer& Linepos) override;
  Integer getCount() override { return static_cast<Integer>(_Elements.size()); }
  Ref<IySchemaExpertLocation> getLocations(Integer Index) override;

 private:
  std::map<String, Ref<IySchemaExpertLocation>, std::less<>> _Elements;
};

struct IySchemaExpert : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C2E91A4-3B58-4D06-9E1F-A84C5D62B019}");
  // Parses the grammar document at BaseURL from InputStream (the DTD
  // expert reads by URL and ignores the stream).
  virtual void Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) = 0;
  // The input data's URL and rewindable stream, then Parse with them.
  virtual void Parse(const Ref<IyXMLInputData>& XMLInputData) = 0;
};
Y_REGISTER_INTERFACE(IySchemaExpert);

// The sets one detection fills; all made empty.
struct TySchemaExpertSets {
  Ref<IySchemaExpertLocations> Attributes, AttributeGroups, ComplexTypes, Defines, Elements, Groups, Keys, SimpleTypes;
  Ref<IyURLs> URLs;
  // A question about one name (a click): when Sought is set, only the
  // declarations of SoughtName in that set are recorded, and the reading
  // stops at the first of them, which is the one a full reading keeps
  // (first in depth-first document order).
  Ref<IySchemaExpertLocations> Sought;
  String SoughtName;
  TySchemaExpertSets();
  bool Records(const Ref<IySchemaExpertLocations>& Set, StringView Name) const {
    return !Sought || (Set.get() == Sought.get() && Name == SoughtName);
  }
  bool Done() const { return Sought && Sought->getCount() > 0; }
};

class CySchemaExpert : public CyObject, public virtual IySchemaExpert {
 public:
  CySchemaExpert(const TySchemaExpertSets& Sets, StringView Namespace) : _Sets(Sets), _CurrentNamespace(Namespace) {}
  void Parse(const Ref<IyXMLInputData>& XMLInputData) override;
  using IySchemaExpert::Parse;

 protected:
  // Steps 1 and 2 of every parse: false when the URL was read already
  // (then nothing is read), else records it.
  bool Enter(const Ref<IyURL>& BaseURL);
  // The parse of an XML grammar document (namespaces on, no DTD events):
  // StartElement receives each start tag; the closing trace names the URL
  // when asked.
  using TyStartElement =
      std::function<void(IxMSSAX* MSSAX, StringView NamespaceURI, StringView LocalName, IxMSSAXAttributes* Attributes)>;
  void ParseDocument(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream, bool NamedClosingTrace,
                     const TyStartElement& StartElement);
  TySchemaExpertSets _Sets;
  String _CurrentNamespace;
};

class CyDTDSchemaExpert final : public CySchemaExpert {
 public:
  explicit CyDTDSchemaExpert(const TySchemaExpertSets& Sets) : CySchemaExpert(Sets, StringView()) {}
  void Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) override;
  using CySchemaExpert::Parse;

 private:
  void ElementDeclEvent(IxMSSAX* MSSAX, StringView Name);
};

class CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__ final : public CySchemaExpert {
 public:
  explicit CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__(const TySchemaExpertSets& Sets)
      : CySchemaExpert(Sets, StringView()) {}
  void Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) override;
  using CySchemaExpert::Parse;

 private:
  void StartElementEvent(IxMSSAX* MSSAX, StringView NamespaceURI, StringView LocalName, IxMSSAXAttributes* Attributes);
};

class CyXMLSchemaExpert final : public CySchemaExpert {
 public:
  CyXMLSchemaExpert(const TySchemaExpertSets& Sets, StringView Namespace) : CySchemaExpert(Sets, Namespace) {}
  void Parse(const Ref<IyURL>& BaseURL, const Ref<IyInputStream>& InputStream) override;
  using CySchemaExpert::Parse;

 private:
  void StartElementEvent(IxMSSAX* MSSAX, StringView NamespaceURI, StringView LocalName, IxMSSAXAttributes* Attributes);
};

// Opens a grammar document another refers to: a non-empty SchemaLocation
// merged against BaseURL (RFC 2396) and passed through the catalogs; an
// empty one resolves Namespace through the catalogs and the frameworks'
// schemas. Opened through the redirector; raises when nothing opens.
Ref<IyXMLInputData> OpenSchemaInputData(StringView Namespace, StringView BaseURL, StringView SchemaLocation);

inline constexpr StringView RelaxNGStructureNamespace = u"http://relaxng.org/ns/structure/1.0";
inline constexpr StringView XMLSchemaNamespace = u"http://www.w3.org/2001/XMLSchema";
