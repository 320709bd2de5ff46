// A pull iterator over the markup of a document's head: it reads line by
// line through an IyLineIterator with the line scanner and hands out one
// node at a time (document type declaration, XML declaration, the model and
// stylesheet instructions, other processing instructions, start, end and
// empty tags) with attributes, values (references expanded), exact spans
// and namespaces resolved from the xmlns declarations seen so far. It never
// builds a tree and reads only as far as its caller pulls.
//
// Malformed markup never fails; a bad reference makes its value piece fall
// back to the raw text. Entity expansion is bounded: replacement texts nest
// at most MaxEntityDepth deep and one value expands to at most
// MaxExpandedLength characters; beyond that the raw text stands. Character
// references above U+FFFF become surrogate pairs.
#pragma once

#include <map>
#include <vector>

#include "System/Exceptions_y.h"
#include "XML/LineIterator_y.h"
#include "XML/XMLLocation_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xI.h"

struct TyName {
  bool IsValid = false;  // an XML Name
  String Prefix;
  String LocalName;
  String QName;
  String UName;  // {namespace}local once resolved, else the QName
};

struct TyAttributePart {
  String Text;
  TyLocation TextLocation;
};

enum TyAttributeQuotes { aqQuoted, aqUnquoted };

struct TyAttribute {
  TyName Name;
  TyLocation NameLocation;
  String NamespaceURI;
  String Value;
  TyLocation ValueLocation;
  std::vector<TyAttributePart> ValueParts;
  TyAttributeQuotes Quotes = aqUnquoted;
};
using PyAttribute = TyAttribute*;
using TyArrayOfAttribute = std::vector<TyAttribute>;

enum TyNodeType {
  ntDoctype,
  ntElement,  // an empty-element tag
  ntElementStart,
  ntElementEnd,
  ntPI,
  ntXMLDeclaration,
  ntXMLModel,
  ntXMLStylesheet,
  ntInvalid
};

struct TyNode {
  TyLocation Location;
  TyName Name;
  TyLocation NameLocation;
  String NamespaceURI;
  TyNodeType Type_ = ntInvalid;
  // The data of a processing instruction, one entry per source line (entry
  // 0 is the line of the target).
  std::vector<String> Value;
  TyArrayOfAttribute Attributes;
};
using PyNode = TyNode*;

struct TyXMLIteratorPNA {
  String Prefix;
  String NamespaceURI;
};

// The stack of namespace declarations: frames opened by start tags.
struct IyXMLIteratorPNA : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2E7B9D41-5C08-4A3F-B6E2-91D4F0A8C375}");
  // Ignored when no frame is open; the URI is trimmed at both ends.
  virtual void Add(StringView Prefix, StringView NamespaceURI) = 0;
  // The newest entry of the prefix.
  virtual bool Find(StringView Prefix, String& NamespaceURI) = 0;
  virtual void Push() = 0;
  // Drops the entries added since the matching Push.
  virtual void Pop() = 0;
  // All entries, oldest first, without those of an empty URI.
  virtual Ref<IyXMLPrefixMappings> CreateXMLPrefixMappings() = 0;
};
Y_REGISTER_INTERFACE(IyXMLIteratorPNA);

class CyXMLIteratorPNA : public CyObject, public virtual IyXMLIteratorPNA {
 public:
  // One frame holding the empty prefix bound to the empty URI.
  CyXMLIteratorPNA();
  void Add(StringView Prefix, StringView NamespaceURI) override;
  bool Find(StringView Prefix, String& NamespaceURI) override;
  void Push() override;
  void Pop() override;
  Ref<IyXMLPrefixMappings> CreateXMLPrefixMappings() override;
  // The newest entry of the prefix, without a copy; nil when none. Valid
  // until the next Add or Pop.
  const String* Lookup(StringView Prefix) const;

 private:
  size_t _CurrentHead = 0;
  std::vector<TyXMLIteratorPNA> _Current;
  std::vector<size_t> _Stack;
};

struct IyXMLIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7A0D3E96-B1C4-4F25-8E7A-3C6B9D2F1E48}");
  // Moves to the next node; nothing when done.
  virtual void Next() = 0;
  // The first attribute of the current node with this namespace and local
  // name (or this QName); Attribute points into the node.
  virtual bool FindAttribute(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) = 0;
  virtual bool FindAttribute(StringView QName, PyAttribute& Attribute) = 0;
  // The same, found only with a non-empty value.
  virtual bool FindAttributeWithValue(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) = 0;
  virtual bool FindAttributeWithValue(StringView QName, PyAttribute& Attribute) = 0;
  virtual bool FindAttribute(StringView NamespaceURI, StringView LocalName) = 0;
  virtual bool FindAttribute(StringView QName) = 0;
  virtual bool FindAttributeWithValue(StringView NamespaceURI, StringView LocalName) = 0;
  virtual bool FindAttributeWithValue(StringView QName) = 0;
  // The value, or empty.
  virtual String GetAttributeValue(StringView NamespaceURI, StringView LocalName) = 0;
  virtual String GetAttributeValue(StringView QName) = 0;
  // The span, or all four fields -1.
  virtual TyLocation GetAttributeNameLocation(StringView NamespaceURI, StringView LocalName) = 0;
  virtual TyLocation GetAttributeNameLocation(StringView QName) = 0;
  virtual TyLocation GetAttributeValueLocation(StringView NamespaceURI, StringView LocalName) = 0;
  virtual TyLocation GetAttributeValueLocation(StringView QName) = 0;
  // Copies of the current node's attributes in the namespace, in order.
  virtual bool FindAttributes(StringView NamespaceURI, TyArrayOfAttribute& Attributes) = 0;
  virtual Ref<IyXMLPrefixMappings> CreateXMLPrefixMappings() = 0;
  // Line of the first token that is not whitespace, or -1.
  virtual Integer DataStartsAtLine() = 0;
  // Whether that token is markup.
  virtual bool DataStartsWithXMLBracket() = 0;
  // The line source has been released.
  virtual bool IsDone() = 0;
  // Only while not done.
  virtual Integer CurrentLine() = 0;
  virtual Integer CurrentLinepos() = 0;
  virtual PyNode CurrentNode() = 0;
};
Y_REGISTER_INTERFACE(IyXMLIterator);

class CyXMLIterator : public CyObject, public virtual IyXMLIterator {
 public:
  static constexpr Integer MaxEntityDepth = 16;
  static constexpr size_t MaxExpandedLength = 1 << 20;

  explicit CyXMLIterator(const Ref<IyLineIterator>& LineIterator);
  void Next() override;
  bool FindAttribute(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) override;
  bool FindAttribute(StringView QName, PyAttribute& Attribute) override;
  bool FindAttributeWithValue(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) override;
  bool FindAttributeWithValue(StringView QName, PyAttribute& Attribute) override;
  bool FindAttribute(StringView NamespaceURI, StringView LocalName) override;
  bool FindAttribute(StringView QName) override;
  bool FindAttributeWithValue(StringView NamespaceURI, StringView LocalName) override;
  bool FindAttributeWithValue(StringView QName) override;
  String GetAttributeValue(StringView NamespaceURI, StringView LocalName) override;
  String GetAttributeValue(StringView QName) override;
  TyLocation GetAttributeNameLocation(StringView NamespaceURI, StringView LocalName) override;
  TyLocation GetAttributeNameLocation(StringView QName) override;
  TyLocation GetAttributeValueLocation(StringView NamespaceURI, StringView LocalName) override;
  TyLocation GetAttributeValueLocation(StringView QName) override;
  bool FindAttributes(StringView NamespaceURI, TyArrayOfAttribute& Attributes) override;
  Ref<IyXMLPrefixMappings> CreateXMLPrefixMappings() override { return _XMLIteratorPNA->CreateXMLPrefixMappings(); }
  Integer DataStartsAtLine() override { return _DataStartsAtLine; }
  bool DataStartsWithXMLBracket() override { return _DataStartsWithXMLBracket; }
  bool IsDone() override { return !_LineIterator; }
  Integer CurrentLine() override;
  Integer CurrentLinepos() override { return _XMLParser->getOffset1(); }
  PyNode CurrentNode() override { return &_CurrentNode; }

  // The expansion of character and entity references in one raw value:
  // Start[i] and End[i] are the source offsets where output character i
  // comes from and just after its source. Raises QuillException for a bad
  // reference or an expansion beyond the bounds.
  struct TyExpansion {
    String Text;
    std::vector<Integer> Start, End;
  };
  static TyExpansion ExpandReferences(StringView Raw, const std::map<String, String>* Entities);

 private:
  using TyEntities = std::map<String, String>;
  void Release() { _LineIterator = nullptr; }
  void StartLine(NativeUInt StackG, NativeUInt StackS);
  void SettleOnToken();
  void Skip();
  void Collect();
  // Handles the current token; true when it completed a node.
  bool Take();
  PyAttribute FindAttributeBy(StringView NamespaceURI, StringView LocalName, bool WithValue);
  PyAttribute FindAttributeBy(StringView QName, bool WithValue);

  void BeginNode();
  void SetName(TyName& Name, TyLocation& Location);
  TyAttribute& EnsureAttribute();
  void AttributeName();
  void ValueOpen(TyAttributeQuotes Quotes);
  void ValueText(const TyEntities* Entities);
  void ValueClose();
  void FinishNode(TyNodeType Type);
  String TokenText();
  Integer Line() { return _LineIterator->getCurrentLine(); }

  Ref<IyLineIterator> _LineIterator;
  Ref<CyXMLIteratorPNA> _XMLIteratorPNA;
  Ref<IxXMLParser> _XMLParser;
  Integer _DataStartsAtLine = -1;
  bool _DataStartsWithXMLBracket = false;
  TyEntities _GeneralEntityRefs;
  String _EntityName;
  bool _EntityIsGeneral = true;
  Integer _LastGroup = 0;
  TyNode _CurrentNode;
  PyAttribute _CurrentNodeAttribute = nullptr;
};
