// The run-time completion of attribute values: the values the document and
// its surroundings allow in one attribute (names defined elsewhere in the
// document, files of its folder, prefixes and namespace URIs of the root
// element, encodings, the built-in XML Schema datatypes, XProc output
// ports, the named parts of a stylesheet and its modules).
//
// A source (IyXMLRuntimeCodeCompletor) adds its values, filtered by the
// attribute node's current value (the typed text), to the shared
// completion popup and hands back the definitions it found in documents
// (name, URL, line, column), unfiltered; the hyperlink detector jumps to
// them. The table (IyXMLRuntimeCodeCompletors) maps an attribute of an
// element, by expanded path, to its source: a parent-specific entry beats
// an element entry, which beats a wildcard entry.
//
// Names taken from the document never become query text: the sources that
// put such a name into an XPath pass it as an escaped string literal.
//
// Main thread only; the table is made on first use and never changes.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Markup/ExpertEditor_y.h"
#include "XML/XMLInputData_y.h"
#include "XML/XMLNode_xI.h"
#include "XML/XSLTElement_y.h"

enum class TyXMLRuntimeCodeCompletorType : uint8_t {
  rccEncoding,
  rccFile,
  rccXMLNamespacePrefix,
  rccXMLNamespaceURI,
  rccXMLXPathToXPath,
  rccXProcPipePort,
  rccXSLTAccumulatorName,
  rccXSLTAttributeSetName,
  rccXSLTCharacterMapName,
  rccXSLTOutputName,
  rccXSLTTemplateMode,
  rccXSLTTemplateName,
  rccXSLTWithParamName
};

struct IyXMLRuntimeCodeCompletor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E3A4C-2F7D-4E61-9C1B-8A7D3E2F1C90}");
  // XMLAttribute's value is the typed text; XMLInputData reads the
  // document's current text and carries its file type. XSLTElements is
  // always replaced by a new set.
  virtual void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                        const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) = 0;
  virtual TyXMLRuntimeCodeCompletorType getRCCType() = 0;
};
Y_REGISTER_INTERFACE(IyXMLRuntimeCodeCompletor);

// An XPath 3.1 string literal holding Text: in double quotes, a quote
// inside doubled.
String XPathStringLiteral(StringView Text);
// Query with every "%s" (in quotes or not; quotes around it are part of the
// placeholder) replaced by the string literal of Value.
String FormatXPathWithStringLiteral(StringView Query, StringView Value);

// Offers Value (non-empty, starting with the attribute's current value,
// ignoring case) in the attribute-value colour.
void AddRuntimeCompletionValue(const Ref<IxXMLNode>& XMLAttribute, StringView Value, StringView Annotation);
// Offers the names of a definition set in its order, filtered the same way.
void AddRuntimeCompletionDefinitions(const Ref<IxXMLNode>& XMLAttribute, const Ref<IyXSLTElements>& XSLTElements);
void ClearCompletionPopupItems();
// While one lives, the sources offer nothing and leave the popup alone
// (the hyperlink detector asks them for their definitions only).
class TyRuntimeCompletionSilence {
 public:
  TyRuntimeCompletionSilence();
  ~TyRuntimeCompletionSilence();
  TyRuntimeCompletionSilence(const TyRuntimeCompletionSilence&) = delete;
  TyRuntimeCompletionSilence& operator=(const TyRuntimeCompletionSilence&) = delete;
  static bool getActive();
};

class CyXMLRuntimeCodeCompletorBase : public CyObject, public virtual IyXMLRuntimeCodeCompletor {};

class CyXMLRuntimeCodeCompletorEncoding final : public CyXMLRuntimeCodeCompletorBase {
 public:
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccEncoding; }
};

// The other files of the document's folder (a real, local URL only):
// no folders, hidden entries or links; any failure ends the listing.
class CyXMLRuntimeCodeCompletorFile final : public CyXMLRuntimeCodeCompletorBase {
 public:
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccFile; }
};

// File names, or "file#id" with the identifiers the fragment XPath selects
// in the referenced file.
class CyXMLRuntimeCodeCompletorFileWithFragment final : public CyXMLRuntimeCodeCompletorBase {
 public:
  explicit CyXMLRuntimeCodeCompletorFileWithFragment(StringView XPath) : _XPath(XPath) {}
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccFile; }

 private:
  String _XPath;
};

// The prefixes declared on the root element (not the empty one).
class CyXMLRuntimeCodeCompletorXMLNamespacePrefix final : public CyXMLRuntimeCodeCompletorBase {
 public:
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccXMLNamespacePrefix; }
};

// The namespace URIs declared on the root element; without
// UseTargetNamespace an XML Schema's target namespace is left out.
class CyXMLRuntimeCodeCompletorXMLNamespaceURI final : public CyXMLRuntimeCodeCompletorBase {
 public:
  explicit CyXMLRuntimeCodeCompletorXMLNamespaceURI(bool UseTargetNamespace)
      : _UseTargetNamespace(UseTargetNamespace) {}
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccXMLNamespaceURI; }

 private:
  bool _UseTargetNamespace;
};

// The definitions an XPath 3.1 query selects in the document (its last
// step "/@id" names the attribute that holds each definition's name),
// optionally after the built-in XML Schema datatypes. Where the query holds
// "%s" the name of the nearest element (itself or an ancestor in the
// editor's tree) of local name ExcludeNameOf is put there as a string
// literal: a type or group is not offered inside its own definition.
class CyXMLRuntimeCodeCompletorXMLXPathToXPath final : public CyXMLRuntimeCodeCompletorBase {
 public:
  CyXMLRuntimeCodeCompletorXMLXPathToXPath(StringView XPath, bool AddXMLSchemaDatatypes,
                                           StringView ExcludeNameOf = StringView());
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccXMLXPathToXPath; }
  // The query evaluated for XMLElement (the placeholder filled).
  String QueryFor(const Ref<IxXMLNode>& XMLElement) const;
  String getXPath() const { return _XPath; }
  String getXPathID() const { return _XPathID; }
  bool getAddXMLSchemaDatatypes() const { return _AddXMLSchemaDatatypes; }
  // The 50 datatype entries "name|annotation", sorted ordinally.
  static const std::vector<String>& XMLSchemaDatatypes();

 private:
  bool _AddXMLSchemaDatatypes;
  String _XPath, _XPathID, _ExcludeNameOf;
};

// The output ports of the library step that p:pipe/@step names.
class CyXMLRuntimeCodeCompletorXProcPipePort final : public CyXMLRuntimeCodeCompletorBase {
 public:
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccXProcPipePort; }
  // The query that finds the step named StepName.
  static String StepQuery(StringView StepName);
};

// The output ports of an XProc library step by its type ("xslt"), in the
// port table's order; the completion start-up registers the XProc port
// table. Without it the pipe-port source offers nothing.
void SetXProcOutputPortsLookup(std::function<std::vector<String>(StringView StepType)> Lookup);

// The params of the templates of the document that the enclosing
// xsl:call-template calls.
class CyXMLRuntimeCodeCompletorXSLTWithParamName final : public CyXMLRuntimeCodeCompletorBase {
 public:
  CyXMLRuntimeCodeCompletorXSLTWithParamName(StringView XPath, StringView XPath2) : _XPath(XPath), _XPath2(XPath2) {}
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return TyXMLRuntimeCodeCompletorType::rccXSLTWithParamName; }
  String QueryFor(StringView TemplateName) const { return FormatXPathWithStringLiteral(_XPath, TemplateName); }

 private:
  String _XPath, _XPath2;
};

// The named parts of the stylesheet and its modules, by the XSLT expert.
class CyXMLRuntimeCodeCompletorXSLTNames final : public CyXMLRuntimeCodeCompletorBase {
 public:
  explicit CyXMLRuntimeCodeCompletorXSLTNames(TyXMLRuntimeCodeCompletorType Type) : _Type(Type) {}
  void Complete(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLInputData>& XMLInputData, Ref<IyXSLTElements>& XSLTElements) override;
  TyXMLRuntimeCodeCompletorType getRCCType() override { return _Type; }

 private:
  TyXMLRuntimeCodeCompletorType _Type;
};

struct IyXMLRuntimeCodeCompletors : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E4C1D72-6A3B-4F09-B5E2-1D7C9A3F4B68}");
  // The entry for an attribute of an element of the editor's node tree,
  // or nil.
  virtual Ref<IyXMLRuntimeCodeCompletor> Find(IyExpertEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                              const Ref<IxXMLNode>& XMLAttribute) = 0;
  // Lets the entry's source fill the popup and the definitions; false (the
  // set untouched) without an entry. PopupLayoutOffset is (0, 0).
  virtual bool Complete(IyExpertEditor& Editor, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                        Ref<IyXSLTElements>& XSLTElements, TPoint& PopupLayoutOffset) = 0;
};
Y_REGISTER_INTERFACE(IyXMLRuntimeCodeCompletors);

class CyXMLRuntimeCodeCompletors final : public CyObject, public virtual IyXMLRuntimeCodeCompletors {
 public:
  CyXMLRuntimeCodeCompletors();
  Ref<IyXMLRuntimeCodeCompletor> Find(IyExpertEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                      const Ref<IxXMLNode>& XMLAttribute) override;
  bool Complete(IyExpertEditor& Editor, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                Ref<IyXSLTElements>& XSLTElements, TPoint& PopupLayoutOffset) override;
  // The prefixes er:, p:, rng:, sch:, xi:, xs:, xsl: as Q{uri}, in one pass
  // each, in that order; every text is expanded exactly once.
  static String ReplacePrefixWithNamespace(StringView XPath);
  Integer getCount() const { return static_cast<Integer>(_Map.size()); }
  // The source stored under an expanded key ("/Q{uri}local/@attribute").
  Ref<IyXMLRuntimeCodeCompletor> FindKey(StringView Key) const;

 private:
  void Add(StringView XPath, StringView XPath2, bool AddXMLSchemaDatatypes, StringView ExcludeNameOf = StringView());
  void AddWithParam(StringView XPath, StringView XPath2, StringView XPath3);
  void Add(StringView XPath, const Ref<IyXMLRuntimeCodeCompletor>& XMLRuntimeCodeCompletor);
  std::map<String, Ref<IyXMLRuntimeCodeCompletor>> _Map;
};

// The process-wide table, made on first use.
Ref<IyXMLRuntimeCodeCompletors> GetXMLRuntimeCodeCompletors();
// The concrete table (the same object).
CyXMLRuntimeCodeCompletors& XMLRuntimeCodeCompletorsTable();
