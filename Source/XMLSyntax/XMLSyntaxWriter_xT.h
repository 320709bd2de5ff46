// TxXMLSyntaxWriter builds one syntax document while a grammar converter
// (DTD, XML Schema, Relax NG, inference from a sample) walks its grammar,
// then completes, normalizes and saves it in Flush.
//
// The document: the XML declaration and a "syntax" root (id, version,
// namespace, schemaURL, systemID) with eight sections in this order:
// attributes, elements, entities, namespaces, namespacePrefixes, schemas,
// types, xslt. Every name is a universal name ("{uri}local" or "local").
// The converter appends items to the sections or to items it made before
// (Context); pending annotation texts go to the next element or attribute.
//
// Flush, in order: adds the 46 built-in types (annotating those the
// converter wrote); for a Relax NG grammar takes the root's namespace from
// the first global element; resolves NIL placeholders; expands references
// to substitution-group heads and abstract elements into choices; removes
// empty compositors, unwraps one-child choice/interleave/sequence and a
// compositor inside one of its own name, drops repeated sibling attribute
// names (repeating until nothing changes); gives untyped attributes
// anySimpleType and untyped elements anyType; appends each complexType's
// FLAT list; fills xslt (both with pending copies, CyXMLSyntaxElement::Copy:
// nothing changes their originals after them but the order, which sorts
// originals and copies alike); sorts the sections; saves to the blob and/or the
// syntax file. The file is replaced in one step (atomic stream): a failed
// save raises and leaves the old file (or none) in place, never a part.
//
// The passes are tree walks over the writer's own tree (XMLSyntaxNode_y);
// each pass selects first and changes afterwards, as an XPath selection
// would. The placeholders' step and the simplification start from one
// walk; the simplification's rounds then ask only the elements the last
// round touched (its changes only take elements out or put children in
// their parent's place). What these steps take out is freed on a thread
// of its own. One writer serves one build on one thread.
//
// All Flush passes are tree walks that select first and change afterwards; a
// step that needs several names finds them in one walk (the default types' walk
// also numbers the elements and gathers the complex types with their subtrees'
// ranges, the particles and the attribute lists for FLAT, xslt and the order,
// and the particles' names are ranked once, so FLAT and xslt order by whole
// numbers); the placeholders' step and the simplification share one walk, which
// clears each element's mark, and mark what they take out instead of climbing
// to the root; each simplification rule keeps only the elements the last round
// touched and asks them again. What these steps take out is freed aside
// (ReleaseAside), and so is the whole tree when the writer goes; a blob in
// memory is given room for the whole syntax before its pieces.
#pragma once

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "IO/Path_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"

enum TyXMLSyntaxWriterSchemaType : uint8_t { swDTD, swRelaxNGSchema, swXMLSchema };

struct IxXMLSyntaxWriter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6D3B8E21-A94F-4C07-B5E2-0F8C17D4A639}");
  using TyStrings = std::vector<String>;
  using TyNode = Ref<IXMLDOMNode>;
  virtual void Flush() = 0;
  virtual TyNode CreateComplexType(const TyNode& Context, bool IsEmpty, bool IsMixed, StringView TypeName,
                                   bool TypeNameless) = 0;
  virtual TyNode CreateSimpleTypeDatatypeRef(const TyNode& Context, StringView TypeName, StringView Datatype,
                                             StringView Length, StringView MinLength, StringView MaxLength,
                                             StringView MinExclusive, StringView MinInclusive, StringView MaxExclusive,
                                             StringView MaxInclusive, StringView FractionDigits, StringView TotalDigits,
                                             const Ref<IyFastStringDictionary>& Patterns) = 0;
  virtual TyNode CreateSimpleTypeEnumerated(const TyNode& Context, StringView TypeName, StringView Enumerations) = 0;
  virtual TyNode CreateSimpleTypeEnumerated(const TyNode& Context, StringView TypeName,
                                            const Ref<IyFastStringDictionary>& Enumerations) = 0;
  virtual TyNode CreateSimpleTypeEnumeration(const TyNode& Context, StringView Value) = 0;
  virtual TyNode CreateSimpleTypeList(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateSimpleTypeUnion(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateSimpleTypeUnionMember(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateSimpleTypeUnknown(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateSimpleType(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateTypeRef(const TyNode& Context, StringView TypeName) = 0;
  virtual TyNode CreateAny(const TyNode& Context, const TyStrings& Exclude, const TyStrings& Include) = 0;
  virtual TyNode CreateElement(const TyNode& Context, StringView ElementName, StringView TypeName,
                               StringView DefaultValue) = 0;
  virtual TyNode CreateElementRef(const TyNode& Context, StringView ElementName) = 0;
  virtual TyNode CreateAttribute(const TyNode& Context, StringView AttributeName, StringView Use,
                                 StringView AttributeType, StringView DefaultValue) = 0;
  virtual TyNode CreateGroup(const TyNode& Context, StringView GroupName) = 0;
  virtual TyNode CreateRepetition(const TyNode& Context, Integer Min, Integer Max) = 0;
  virtual TyNode CreateEntity(StringView Name, StringView Value) = 0;
  virtual TyNode CreateNamespace(StringView URI) = 0;
  virtual TyNode CreateNamespacePrefix(StringView URI, StringView Prefix) = 0;
  virtual TyNode CreateSchema(StringView URL) = 0;
  virtual void AddChild(const TyNode& Context, const TyNode& Child) = 0;
  virtual void WriteAttributeAnnotation(StringView Text) = 0;
  virtual void WriteAttributeDocumentation(StringView Text) = 0;
  virtual void WriteAttributeTypeAnnotation(StringView Text) = 0;
  virtual void WriteAttributeTypeDocumentation(StringView Text) = 0;
  virtual void WriteElementAnnotation(StringView Text) = 0;
  virtual void WriteElementDocumentation(StringView Text) = 0;
  virtual void WriteElementTypeAnnotation(StringView Text) = 0;
  virtual void WriteElementTypeDocumentation(StringView Text) = 0;
  virtual void AddAbstractElement(StringView Name) = 0;
  virtual void AddElementSubstitute(StringView HeadElement, StringView Substitute) = 0;
  virtual TyNode getSyntax() = 0;
  virtual String getNamespaceURI() = 0;
  virtual TyNode getAttributes() = 0;
  virtual TyNode getElements() = 0;
  virtual TyNode getEntities() = 0;
  virtual TyNode getNamespaces() = 0;
  virtual TyNode getNamespacePrefixes() = 0;
  virtual TyNode getTypes() = 0;
  virtual TyNode getXSLT() = 0;
  virtual TyNode getElement(StringView ElementName) = 0;
};
Y_REGISTER_INTERFACE(IxXMLSyntaxWriter);

class TxXMLSyntaxWriter : public CyObject, public virtual IxXMLSyntaxWriter {
 public:
  // Blob and LocalURL may each be nil. SchemaURL and SystemID are reduced
  // to protocol, host, port, folders, file name and extension.
  TxXMLSyntaxWriter(const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                    StringView Version, StringView NamespaceURI, StringView SchemaURL, StringView SystemID,
                    TyXMLSyntaxWriterSchemaType SchemaType);
  // The tree (hundreds of thousands of elements for a large grammar) is
  // freed on a thread of its own: the conversion is over once it is saved.
  ~TxXMLSyntaxWriter() override;

  void Flush() override;
  TyNode CreateComplexType(const TyNode& Context, bool IsEmpty, bool IsMixed, StringView TypeName,
                           bool TypeNameless) override;
  TyNode CreateSimpleTypeDatatypeRef(const TyNode& Context, StringView TypeName, StringView Datatype, StringView Length,
                                     StringView MinLength, StringView MaxLength, StringView MinExclusive,
                                     StringView MinInclusive, StringView MaxExclusive, StringView MaxInclusive,
                                     StringView FractionDigits, StringView TotalDigits,
                                     const Ref<IyFastStringDictionary>& Patterns) override;
  TyNode CreateSimpleTypeEnumerated(const TyNode& Context, StringView TypeName, StringView Enumerations) override;
  TyNode CreateSimpleTypeEnumerated(const TyNode& Context, StringView TypeName,
                                    const Ref<IyFastStringDictionary>& Enumerations) override;
  TyNode CreateSimpleTypeEnumeration(const TyNode& Context, StringView Value) override;
  TyNode CreateSimpleTypeList(const TyNode& Context, StringView TypeName) override;
  TyNode CreateSimpleTypeUnion(const TyNode& Context, StringView TypeName) override;
  TyNode CreateSimpleTypeUnionMember(const TyNode& Context, StringView TypeName) override;
  TyNode CreateSimpleTypeUnknown(const TyNode& Context, StringView TypeName) override;
  TyNode CreateSimpleType(const TyNode& Context, StringView TypeName) override;
  TyNode CreateTypeRef(const TyNode& Context, StringView TypeName) override;
  TyNode CreateAny(const TyNode& Context, const TyStrings& Exclude, const TyStrings& Include) override;
  TyNode CreateElement(const TyNode& Context, StringView ElementName, StringView TypeName,
                       StringView DefaultValue) override;
  TyNode CreateElementRef(const TyNode& Context, StringView ElementName) override;
  TyNode CreateAttribute(const TyNode& Context, StringView AttributeName, StringView Use, StringView AttributeType,
                         StringView DefaultValue) override;
  TyNode CreateGroup(const TyNode& Context, StringView GroupName) override;
  TyNode CreateRepetition(const TyNode& Context, Integer Min, Integer Max) override;
  TyNode CreateEntity(StringView Name, StringView Value) override;
  TyNode CreateNamespace(StringView URI) override;
  TyNode CreateNamespacePrefix(StringView URI, StringView Prefix) override;
  TyNode CreateSchema(StringView URL) override;
  void AddChild(const TyNode& Context, const TyNode& Child) override;
  void WriteAttributeAnnotation(StringView Text) override { _LatestAttributeAnnotation = NormalizeAnnotation(Text); }
  void WriteAttributeDocumentation(StringView Text) override {
    _LatestAttributeDocumentation = NormalizeDocumentation(Text);
  }
  void WriteAttributeTypeAnnotation(StringView Text) override {
    _LatestAttributeTypeAnnotation = NormalizeAnnotation(Text);
  }
  void WriteAttributeTypeDocumentation(StringView Text) override {
    _LatestAttributeTypeDocumentation = NormalizeDocumentation(Text);
  }
  void WriteElementAnnotation(StringView Text) override { _LatestElementAnnotation = NormalizeAnnotation(Text); }
  void WriteElementDocumentation(StringView Text) override {
    _LatestElementDocumentation = NormalizeDocumentation(Text);
  }
  void WriteElementTypeAnnotation(StringView Text) override {
    _LatestElementTypeAnnotation = NormalizeAnnotation(Text);
  }
  void WriteElementTypeDocumentation(StringView Text) override {
    _LatestElementTypeDocumentation = NormalizeDocumentation(Text);
  }
  void AddAbstractElement(StringView Name) override;
  void AddElementSubstitute(StringView HeadElement, StringView Substitute) override;
  TyNode getSyntax() override { return _Syntax; }
  String getNamespaceURI() override { return _NamespaceURI; }
  TyNode getAttributes() override { return _Attributes; }
  TyNode getElements() override { return _Elements; }
  TyNode getEntities() override { return _Entities; }
  TyNode getNamespaces() override { return _Namespaces; }
  TyNode getNamespacePrefixes() override { return _NamespacePrefixes; }
  TyNode getTypes() override { return _Types; }
  TyNode getXSLT() override { return _XSLT; }
  TyNode getElement(StringView ElementName) override;
  TyNode getSchemas() { return _Schemas; }

  // The document as saved: the XML declaration, a line feed, the root.
  std::string SaveToUTF8() const;

  // One line of single-spaced words ending in ".", "!" or "?"; empty for
  // a text of only whitespace.
  static String NormalizeAnnotation(StringView Text);
  // The simplified text of a valid URL; empty otherwise.
  static String NormalizeDocumentation(StringView Text);

 private:
  using TyElement = Ref<CyXMLSyntaxElement>;
  TyElement Make(StringView Name) {
    if (Name == u"NIL") _MadeNIL = true;
    return New<CyXMLSyntaxElement>(Name);
  }
  // An element of a name of the vocabulary, written as Make<u"element">():
  // the name's shared string is looked up once per call site, not once
  // per element.
  template <size_t N>
  struct TyWord {
    Char Text[N];
    consteval TyWord(const Char (&Word)[N]) {
      for (size_t I = 0; I < N; ++I) Text[I] = Word[I];
    }
    StringView View() const { return StringView(Text, N - 1); }
  };
  template <TyWord Name>
  TyElement Make() {
    static const String* const Shared = CyXMLSyntaxElement::VocabularyName(Name.View());
    if (!Shared) return Make(Name.View());
    if (Name.View() == u"NIL") _MadeNIL = true;
    return New<CyXMLSyntaxElement>(CyXMLSyntaxElement::TyVocabulary(), Shared);
  }
  TyElement MakeSimpleType(const TyNode& Context, StringView TypeName);
  // AddChild for an element made here: no lookup of what the child is.
  void Attach(const TyNode& Context, const TyElement& Child);
  TyElement ChildWith(const TyElement& Section, StringView Name, StringView Attribute, StringView Value) const;
  void AddBuiltInTypes();
  void TakeRelaxNGNamespace() noexcept;
  // What one walk of the tree finds for the steps that change its
  // structure: the compositors of each name (in Compositors' order:
  // choice, interleave, optional, repetition, sequence) and the
  // placeholders in document order, and the parents of attributes. It
  // clears every element's mark; the steps mark what they take out.
  struct TyFound {
    std::array<std::vector<CyXMLSyntaxElement*>, 5> Compositors;
    std::vector<Ref<CyXMLSyntaxElement>> NILs;
    std::vector<CyXMLSyntaxElement*> AttributeParents;
  };
  TyFound Gather();
  void ResolveNILs(TyFound& Found);
  void ExpandSubstitutions();
  void Simplify(TyFound& Found);
  // What SetDefaultTypes's walk gathers for the steps after it, in
  // document order: the complex types with the walk numbers of their
  // subtrees ([Start, End)), the attribute lists, and the elements,
  // element references and wildcards with their numbers and the rank of
  // their name among the particles' distinct names (Names, sorted by code
  // units: the steps after it order by name through whole numbers);
  // AddFLATGroups adds the element copies it puts in FLAT lists, with
  // their place in document order (a key that sorts as the documents's
  // order does).
  struct TyLaterLists {
    using TyKey = std::tuple<uint64_t, int64_t, uint32_t>;
    struct TyComplexType {
      CyXMLSyntaxElement* E;
      uint32_t Start, End;
    };
    struct TyParticle {
      uint32_t Number;
      uint32_t NameRank;
      CyXMLSyntaxElement* E;
    };
    struct TyFLATElement {
      TyKey Key;
      uint32_t NameRank;
      const CyXMLSyntaxElement* E;
    };
    std::vector<TyComplexType> ComplexTypes;
    std::vector<CyXMLSyntaxElement*> AttributeLists;
    std::vector<TyParticle> Particles;
    std::vector<StringView> Names;
    std::vector<TyFLATElement> FLATElements;
  };
  void SetDefaultTypes(TyLaterLists& Later);
  void AddFLATGroups(TyLaterLists& Later);
  void FillXSLT(const TyLaterLists& Later);
  void Order(const TyLaterLists& Later);
  void Save();

  Ref<IyBlob> _XMLSyntaxBlob;
  Ref<IyLocalURL> _XMLSyntaxSynFileLocalURL;
  String _NamespaceURI;
  TyXMLSyntaxWriterSchemaType _SchemaType;
  String _LatestAttributeAnnotation, _LatestAttributeDocumentation, _LatestAttributeTypeAnnotation,
      _LatestAttributeTypeDocumentation, _LatestElementAnnotation, _LatestElementDocumentation,
      _LatestElementTypeAnnotation, _LatestElementTypeDocumentation;
  std::map<String, std::set<String>> _Substitutions;
  String _AnyCount;
  // Whether a placeholder was ever made: without one there is nothing to
  // resolve and no walk for it.
  bool _MadeNIL = false;
  TyElement _Syntax, _Attributes, _Elements, _Entities, _Namespaces, _NamespacePrefixes, _Schemas, _Types, _XSLT;
};

// The error variant of a syntax file, written in one step at LocalURL: a
// UTF-8 byte-order mark and four lines joined by carriage return and line
// feed (declaration, "syntax" with only "version", two spaces and the
// escaped "error", the end tag).
std::string ErrorSyntaxFileBytes(StringView Version, StringView Message);
void WriteErrorSyntaxFile(const Ref<IyLocalURL>& LocalURL, StringView Version, StringView Message);
