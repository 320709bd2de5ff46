// The walk of a simplified Relax NG schema (RelaxNGLoader_y) that writes
// its syntax document. Visitors share one reference cache and one syntax
// writer; each visit takes the syntax node under which declarations go
// (nil: the global sections), the pattern, which declarations it may make,
// the pattern operators passed on the way down and the kinds of patterns
// met so far (only ever added to).
//
//   CyGrammarVisitor   enters start and passes over every define;
//   CyStartVisitor     declares the elements reachable from a start (an
//                      element pattern ends the descent);
//   CyAttributesVisitor the attribute declarations of one element pattern
//                      (operators only make the use "optional");
//   CyElementsVisitor  the content model of one element pattern, one
//                      group per operator.
// Every element pattern gets one anonymous complex type named after its
// expanded name and its number (the position of the pattern among all
// element patterns of the document), so a type name is the same wherever
// the pattern is met and the same for every conversion of one schema.
//
// References are resolved once, before the walk; a ref to a missing
// define fails. A define's body gives the same declarations wherever an
// element type refers to it, so the declarations written for its first
// reference are kept and copied for the later ones (one copy per visitor
// kind, and for attributes per mandatory or optional use); schemas with a
// reference loop that passes no element are always walked. A reference loop that passes no element (Relax NG forbids
// it) fails the conversion with ERelaxNGReferenceLoop, never absorbed;
// the datatype lookup gives no datatype on such a loop, and enumeration
// lookups expand each ref once.
//
// What a define's body writes for an element type's content (or its attributes,
// mandatory or optional) is kept from its first walk and copied for later
// references (CloneSharingLeaves: the copies' childless declarations read the
// originals' texts), unless some define reaches itself without an element
// between.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "System/Exceptions_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

enum TyBNF : uint8_t { bChoice, bInterleave, bOneOrMore, bOptional, bZeroOrMore };
using TyBNFs = uint8_t;
enum TyVisitedNode : uint8_t { vElement, vText };
using TyVisitedNodes = uint8_t;
enum TySearchGroupMember : uint8_t { SearchAttributes, SearchElements };
using TySearchGroupMembers = uint8_t;
constexpr uint8_t Bit(uint8_t Member) { return static_cast<uint8_t>(1u << Member); }

class ERelaxNGReferenceLoop : public QuillException {
 public:
  using QuillException::QuillException;
};

// The prefix that printed XPath addresses give a default namespace; until
// the processor settings register their source, none.
void SetRelaxNGViewingPrefixSource(const std::function<String()>& Source);

// The Relax NG elements the walk knows; rkOther for any other node, and
// rkUnknown for a Relax NG element of another name (the walk refuses it).
enum TyRelaxNGKind : uint8_t {
  rkOther,
  rkDefine,
  rkParentRef,
  rkRef,
  rkChoice,
  rkDiv,
  rkGroup,
  rkInterleave,
  rkList,
  rkOneOrMore,
  rkOptional,
  rkZeroOrMore,
  rkAnyName,
  rkAttribute,
  rkData,
  rkElement,
  rkEmpty,
  rkGrammar,
  rkMixed,
  rkName,
  rkNotAllowed,
  rkStart,
  rkText,
  rkValue,
  rkUnknown
};

// What the walk of a define's body wrote for one kind of visit: the new
// children of the visit's syntax node and of the types section, and the
// kinds of patterns it met.
struct TyRelaxNGTranslation {
  std::vector<Ref<CyXMLSyntaxElement>> InContext, InTypes;
  TyVisitedNodes Visited = 0;
};
enum TyRelaxNGTranslationSlot : int8_t { tsNone = -1, tsElements, tsMandatoryAttributes, tsOptionalAttributes };

struct TyRelaxNGDatatype {
  String Name, Length, MinLength, MaxLength, MinExclusive, MinInclusive, MaxExclusive, MaxInclusive, FractionDigits,
      TotalDigits;
  Ref<IyFastStringDictionary> Patterns;
  bool IsPlain() const;
};

// One element of the schema as the walk sees it, made once per conversion:
// the walk passes through a define's patterns once for every reference to
// it, so what it asks of a pattern is found once and kept here (the schema
// does not change while it is walked).
struct TyRelaxNGPattern {
  Ref<IXMLDOMNode> Node;
  TyRelaxNGKind Kind = rkOther;
  // The Relax NG children in document order (other nodes are left out:
  // the walk passes over them).
  std::vector<TyRelaxNGPattern*> Children;
  // A ref's define; a parentRef's once it was found.
  TyRelaxNGPattern* Define = nullptr;
  // A define's kept translations, by TyRelaxNGTranslationSlot.
  std::unique_ptr<TyRelaxNGTranslation> Translations[3];
  // An element pattern's number (1 for the first in document order); an
  // attribute pattern's once it needs one (after all elements).
  Integer Number = 0;
  // A Relax NG element of an unknown name: its name (for the error).
  String LocalName;
  // A name pattern's ns attribute as the walk that made it read it (empty
  // when absent).
  String NameNS;
  // Found when first asked.
  String PatternName, TypeName;
  bool HasPatternName = false, HasTypeName = false, HasDocumentation = false, HasAttributeType = false;
  struct TyDocumentation {
    String Text, Source;
    bool HasSource = false;
  };
  std::unique_ptr<TyDocumentation> Documentation;
  // An attribute pattern's type: its datatype, else its enumeration (a
  // ref's enumeration slot too), else whether its only child is a name.
  std::unique_ptr<TyRelaxNGDatatype> Datatype;
  Ref<IyFastStringDictionary> Values;
  bool OnlyName = false;
};

// The schema's patterns (every element of the document), every ref
// resolved to its define, the element patterns in document order, and the
// defines being expanded on the current path (loop detection).
class CyRef2DefineCache : public CyObject {
 public:
  explicit CyRef2DefineCache(const Ref<IXMLDOMNode>& Grammar);
  TyRelaxNGPattern& Root() { return *_Root; }
  // The pattern of an element of the document.
  TyRelaxNGPattern& PatternOf(const Ref<IXMLDOMNode>& Node);
  // The element patterns in document order.
  const std::vector<TyRelaxNGPattern*>& Elements() const { return _Elements; }
  // The define of a ref; a ref that is not in the document fails.
  TyRelaxNGPattern& DefineOf(const Ref<IXMLDOMNode>& RefNode);
  // The number of an element pattern (1 for the first in document order).
  Integer ElementNumber(TyRelaxNGPattern& Element);
  // Marks the define as being walked; raises ERelaxNGReferenceLoop when it
  // is already.
  void Enter(TyRelaxNGPattern& Define);
  void Leave(TyRelaxNGPattern& Define);
  // The expanded name of a pattern (GetPatternName).
  const String& PatternName(TyRelaxNGPattern& Pattern);
  // "<expanded name>-type-<number>".
  const String& TypeName(TyRelaxNGPattern& Element);
  // The text and source of a pattern's first a:documentation child; nil
  // without one.
  const TyRelaxNGPattern::TyDocumentation* Documentation(TyRelaxNGPattern& Pattern);
  // The values of the schema's ns attributes in document order.
  const std::vector<String>& NamespaceAttributes() const { return _NamespaceAttributes; }
  // Whether a define's translation may be kept and copied: false when
  // some define reaches itself through refs without an element between.
  bool KeepsTranslations() const { return _KeepsTranslations; }

 private:
  TyRelaxNGPattern& Make(const Ref<IXMLDOMNode>& Node, TyRelaxNGKind Kind);
  // The patterns in the order made, in blocks that never move (a pattern
  // stays where it is); a block holds many, so that the patterns of a large
  // schema take few allocations.
  static constexpr size_t PatternsPerBlock = 128;
  std::vector<std::unique_ptr<TyRelaxNGPattern[]>> _Blocks;
  size_t _PatternCount = 0;
  TyRelaxNGPattern& PatternAt(size_t Index) const {
    return _Blocks[Index / PatternsPerBlock][Index % PatternsPerBlock];
  }
  TyRelaxNGPattern* _Root = nullptr;
  // Each element's pattern, sorted by the element's handle once the walk
  // is done (looked up by a binary search).
  std::vector<std::pair<const IXMLDOMNode*, TyRelaxNGPattern*>> _ByNode;
  TyRelaxNGPattern* Find(const IXMLDOMNode* Node) const;
  std::vector<TyRelaxNGPattern*> _Elements;
  Integer _Numbered = 0;
  std::vector<TyRelaxNGPattern*> _Active;
  std::vector<String> _NamespaceAttributes;
  bool _KeepsTranslations = false;
  bool HasReferenceLoopWithoutElement() const;
};

// The expanded name of an element or attribute pattern ("{ns}local" or
// "local"); empty for one named by a name class. From the pattern tree:
// the first name child's text and the ns its pattern kept.
String GetPatternName(const TyRelaxNGPattern& Pattern);
// The define a parentRef names in the grammar around its own.
Ref<IXMLDOMNode> FindParentDefine(const Ref<IXMLDOMNode>& ParentRef);

class CyVisitor : public CyObject {
 public:
  using TyNode = IxXMLSyntaxWriter::TyNode;
  CyVisitor(const Ref<CyRef2DefineCache>& Cache, const Ref<IxXMLSyntaxWriter>& Writer)
      : _Cache(Cache), _Writer(Writer) {}

  void VisitNode(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF,
                 TyVisitedNodes& Visited);
  void VisitChildNodes(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF,
                       TyVisitedNodes& Visited);

  // One placeholder type per element pattern, so that declarations made
  // before the real types exist find their type.
  void CreateFakeComplexTypes();
  void ClearComplexTypes();
  void CreateRealComplexTypes();
  void CreateRealComplexType(const TyNode& SynContext, TyRelaxNGPattern& Element);

 protected:
#define Y_VISIT(Name)                                                                                              \
  virtual void Visit##Name(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF, \
                           TyVisitedNodes& Visited)
  Y_VISIT(Define);
  Y_VISIT(ParentRef);
  Y_VISIT(Ref);
  Y_VISIT(Choice);
  Y_VISIT(Div);
  Y_VISIT(Group);
  Y_VISIT(Interleave);
  Y_VISIT(List);
  Y_VISIT(OneOrMore);
  Y_VISIT(Optional);
  Y_VISIT(ZeroOrMore);
  Y_VISIT(AnyName) = 0;
  Y_VISIT(Attribute) = 0;
  Y_VISIT(Data) = 0;
  Y_VISIT(Element) = 0;
  Y_VISIT(Empty) = 0;
  Y_VISIT(Grammar) = 0;
  Y_VISIT(Mixed) = 0;
  Y_VISIT(Name) = 0;
  Y_VISIT(NotAllowed) = 0;
  Y_VISIT(Start) = 0;
  Y_VISIT(Text) = 0;
  Y_VISIT(Value) = 0;
#undef Y_VISIT

  void CreateAttribute(const TyNode& SynContext, TyRelaxNGPattern& Attribute, TySearchGroupMembers Search, TyBNFs BNF);
  void CreateElement(const TyNode& SynContext, TyRelaxNGPattern& Element, TySearchGroupMembers Search);
  // "Instruction in unsupported context" with the element's address.
  [[noreturn]] static void RaiseUnsupportedContext(const Ref<IXMLDOMNode>& Node);
  // Visits a define's children with the loop guard around them.
  void VisitDefineBody(const TyNode& Context, TyRelaxNGPattern& Define, TySearchGroupMembers Search, TyBNFs BNF,
                       TyVisitedNodes& Visited);
  // A reference to Define: its body walked, or the translation kept from
  // an earlier walk copied.
  void ExpandDefine(const TyNode& Context, TyRelaxNGPattern& Define, TySearchGroupMembers Search, TyBNFs BNF,
                    TyVisitedNodes& Visited);
  // Which kept translation a visit of a define's body with these
  // arguments may use; tsNone where the result depends on more.
  virtual TyRelaxNGTranslationSlot TranslationSlot(const TyRelaxNGPattern& /*Define*/, TySearchGroupMembers /*Search*/,
                                                   TyBNFs /*BNF*/) const {
    return tsNone;
  }

  Ref<CyRef2DefineCache> _Cache;
  Ref<IxXMLSyntaxWriter> _Writer;
};

class CyGrammarVisitor final : public CyVisitor {
 public:
  using CyVisitor::CyVisitor;

 protected:
#define Y_VISIT(Name)                                                                                      \
  void Visit##Name(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF, \
                   TyVisitedNodes& Visited) override
  Y_VISIT(Grammar);
  Y_VISIT(Start);
  Y_VISIT(Element);
  Y_VISIT(Text);
  Y_VISIT(Ref);
  Y_VISIT(ParentRef);
  Y_VISIT(AnyName);
  Y_VISIT(Attribute);
  Y_VISIT(Data);
  Y_VISIT(Empty);
  Y_VISIT(Mixed);
  Y_VISIT(Name);
  Y_VISIT(NotAllowed);
  Y_VISIT(Value);
};

class CyStartVisitor final : public CyVisitor {
 public:
  using CyVisitor::CyVisitor;

 protected:
  Y_VISIT(Choice);
  Y_VISIT(Interleave);
  Y_VISIT(Element);
  Y_VISIT(Grammar);
  Y_VISIT(Start);
  Y_VISIT(Text);
  Y_VISIT(AnyName);
  Y_VISIT(Attribute);
  Y_VISIT(Data);
  Y_VISIT(Empty);
  Y_VISIT(Mixed);
  Y_VISIT(Name);
  Y_VISIT(NotAllowed);
  Y_VISIT(Value);
};

class CyAttributesVisitor final : public CyVisitor {
 public:
  using CyVisitor::CyVisitor;

 protected:
  TyRelaxNGTranslationSlot TranslationSlot(const TyRelaxNGPattern& Define, TySearchGroupMembers Search,
                                           TyBNFs BNF) const override;
  Y_VISIT(Attribute);
  Y_VISIT(Element);
  Y_VISIT(Grammar);
  Y_VISIT(Text);
  Y_VISIT(AnyName);
  Y_VISIT(Data);
  Y_VISIT(Empty);
  Y_VISIT(Mixed);
  Y_VISIT(Name);
  Y_VISIT(NotAllowed);
  Y_VISIT(Start);
  Y_VISIT(Value);
};

class CyElementsVisitor final : public CyVisitor {
 public:
  using CyVisitor::CyVisitor;

 protected:
  TyRelaxNGTranslationSlot TranslationSlot(const TyRelaxNGPattern& Define, TySearchGroupMembers Search,
                                           TyBNFs BNF) const override;
  Y_VISIT(Choice);
  Y_VISIT(Group);
  Y_VISIT(Interleave);
  Y_VISIT(OneOrMore);
  Y_VISIT(Optional);
  Y_VISIT(ZeroOrMore);
  Y_VISIT(Div);
  Y_VISIT(Element);
  Y_VISIT(Attribute);
  Y_VISIT(Grammar);
  Y_VISIT(Text);
  Y_VISIT(List);
  Y_VISIT(AnyName);
  Y_VISIT(Data);
  Y_VISIT(Empty);
  Y_VISIT(Mixed);
  Y_VISIT(Name);
  Y_VISIT(NotAllowed);
  Y_VISIT(Start);
  Y_VISIT(Value);
#undef Y_VISIT
};

// The group of one pattern operator under Context; answers the node its
// operands go into. "choice", "interleave", "sequence", "NIL" as they
// are; "optional", "oneOrMore", "zeroOrMore" with a sequence inside.
IxXMLSyntaxWriter::TyNode CreatePatternGroup(IxXMLSyntaxWriter& Writer, const IxXMLSyntaxWriter::TyNode& Context,
                                             StringView Kind);

// True when the content of the element or attribute pattern leads (through
// single-child defines and groups and refs) to data of the XML Schema
// datatype library.
bool GetDatatype(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern, TyRelaxNGDatatype& Datatype);
// The values of the value patterns under the pattern (not inside nested
// element or attribute patterns), sorted, each once.
Ref<IyFastStringDictionary> CollectEnumeration(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern);
