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
// define fails. A reference loop that passes no element (Relax NG forbids
// it) fails the conversion with ERelaxNGReferenceLoop, never absorbed;
// the datatype lookup gives no datatype on such a loop, and enumeration
// lookups expand each ref once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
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

// Every ref of the document resolved to its define, a memo slot for the
// ref's enumeration, the number of every element pattern, and the defines
// being expanded on the current path (loop detection).
class CyRef2DefineCache : public CyObject {
 public:
  explicit CyRef2DefineCache(const Ref<IXMLDOMNode>& Grammar);
  Ref<IXMLDOMNode> getRef2Define(const Ref<IXMLDOMNode>& RefNode);
  // Nil until set.
  Ref<IyFastStringDictionary> getRef2Enumeration(const Ref<IXMLDOMNode>& RefNode);
  void setRef2Enumeration(const Ref<IXMLDOMNode>& RefNode, const Ref<IyFastStringDictionary>& Enumeration);
  // The number of an element pattern (1 for the first in document order).
  Integer ElementNumber(const Ref<IXMLDOMNode>& Element);
  // Marks the define as being walked; raises ERelaxNGReferenceLoop when it
  // is already.
  void Enter(const Ref<IXMLDOMNode>& Define);
  void Leave(const Ref<IXMLDOMNode>& Define);
  // The local name of a Relax NG element, empty for any other node; and
  // the expanded name of a pattern (GetPatternName). Each is found once
  // per node: the walk meets the same patterns through every reference.
  const String& RelaxNGName(const Ref<IXMLDOMNode>& Node);
  const String& PatternName(const Ref<IXMLDOMNode>& Pattern);
  // The text and source of a pattern's first a:documentation child; nil
  // without one. Found once per pattern.
  struct TyDocumentation {
    String Text, Source;
    bool HasSource = false;
  };
  const TyDocumentation* Documentation(const Ref<IXMLDOMNode>& Pattern);
  // The node's children, found once per node: the walk passes through a
  // define's patterns once for every reference to it, and the schema does
  // not change while it is walked.
  const std::vector<Ref<IXMLDOMNode>>& ChildrenOf(const Ref<IXMLDOMNode>& Node);

 private:
  struct TyRef {
    Ref<IXMLDOMNode> Node, Define;  // the handles keep the identities stable
    Ref<IyFastStringDictionary> Enumeration;
  };
  TyRef& Find(const Ref<IXMLDOMNode>& RefNode);
  std::unordered_map<const IXMLDOMNode*, TyRef> _Refs;
  std::unordered_map<const IXMLDOMNode*, std::pair<Ref<IXMLDOMNode>, Integer>> _Elements;
  std::vector<Ref<IXMLDOMNode>> _Active;
  struct TyNodeNames {
    Ref<IXMLDOMNode> Node;  // the handle keeps the identity stable
    String RelaxNGName, PatternName;
    bool HasRelaxNGName = false, HasPatternName = false, HasDocumentation = false, HasChildren = false;
    std::unique_ptr<TyDocumentation> Documentation;
    std::vector<Ref<IXMLDOMNode>> Children;
  };
  TyNodeNames& NamesOf(const Ref<IXMLDOMNode>& Node);
  std::unordered_map<const IXMLDOMNode*, TyNodeNames> _Names;
  // The node asked for last: a visit asks for one node several times in
  // a row (the map's entries stay where they are).
  const IXMLDOMNode* _LastNode = nullptr;
  TyNodeNames* _LastNames = nullptr;
};

// The expanded name of an element or attribute pattern ("{ns}local" or
// "local"); empty for one named by a name class.
String GetPatternName(const Ref<IXMLDOMNode>& Pattern);
// The define a parentRef names in the grammar around its own.
Ref<IXMLDOMNode> FindParentDefine(const Ref<IXMLDOMNode>& ParentRef);

class CyVisitor : public CyObject {
 public:
  using TyNode = IxXMLSyntaxWriter::TyNode;
  CyVisitor(const Ref<CyRef2DefineCache>& Cache, const Ref<IxXMLSyntaxWriter>& Writer)
      : _Cache(Cache), _Writer(Writer) {}

  void VisitNode(const TyNode& Context, const Ref<IXMLDOMNode>& Node, TySearchGroupMembers Search, TyBNFs BNF,
                 TyVisitedNodes& Visited);
  void VisitChildNodes(const TyNode& Context, const Ref<IXMLDOMNode>& Node, TySearchGroupMembers Search, TyBNFs BNF,
                       TyVisitedNodes& Visited);

  // One placeholder type per element pattern, so that declarations made
  // before the real types exist find their type.
  void CreateFakeComplexTypes(const Ref<IXMLDOMNode>& RelaxNGSchema);
  void ClearComplexTypes();
  void CreateRealComplexTypes(const Ref<IXMLDOMNode>& RelaxNGSchema);
  void CreateRealComplexType(const TyNode& SynContext, const Ref<IXMLDOMNode>& Element);

 protected:
#define Y_VISIT(Name)                                                                                        \
  virtual void Visit##Name(const TyNode& Context, const Ref<IXMLDOMNode>& Node, TySearchGroupMembers Search, \
                           TyBNFs BNF, TyVisitedNodes& Visited)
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

  void CreateAttribute(const TyNode& SynContext, const Ref<IXMLDOMNode>& Attribute, TySearchGroupMembers Search,
                       TyBNFs BNF);
  void CreateElement(const TyNode& SynContext, const Ref<IXMLDOMNode>& Element, TySearchGroupMembers Search);
  String TypeName(const Ref<IXMLDOMNode>& Element);
  // "Instruction in unsupported context" with the element's address.
  [[noreturn]] static void RaiseUnsupportedContext(const Ref<IXMLDOMNode>& Node);
  // Visits a define's children with the loop guard around them.
  void VisitDefineBody(const TyNode& Context, const Ref<IXMLDOMNode>& Define, TySearchGroupMembers Search, TyBNFs BNF,
                       TyVisitedNodes& Visited);

  Ref<CyRef2DefineCache> _Cache;
  Ref<IxXMLSyntaxWriter> _Writer;
};

class CyGrammarVisitor final : public CyVisitor {
 public:
  using CyVisitor::CyVisitor;

 protected:
#define Y_VISIT(Name)                                                                                            \
  void Visit##Name(const TyNode& Context, const Ref<IXMLDOMNode>& Node, TySearchGroupMembers Search, TyBNFs BNF, \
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

struct TyRelaxNGDatatype {
  String Name, Length, MinLength, MaxLength, MinExclusive, MinInclusive, MaxExclusive, MaxInclusive, FractionDigits,
      TotalDigits;
  Ref<IyFastStringDictionary> Patterns;
  bool IsPlain() const;
};
// True when the content of the element or attribute pattern leads (through
// single-child defines and groups and refs) to data of the XML Schema
// datatype library.
bool GetDatatype(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern, TyRelaxNGDatatype& Datatype);
// The values of the value patterns under the pattern (not inside nested
// element or attribute patterns), sorted, each once.
Ref<IyFastStringDictionary> CollectEnumeration(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern);
