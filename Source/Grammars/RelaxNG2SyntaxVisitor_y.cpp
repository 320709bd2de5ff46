/*
 * Translates a Relax NG schema, held as a DOM tree, into the declarations of a syntax document.
 * One walk makes a pattern record per element and links references to their defines; the visitors
 * then walk these records and share them through the cache, which also keeps names, numbers,
 * datatypes and finished translations. The grammar visitor hands start patterns to the start
 * visitor, while each element pattern gets a complex type filled by an attribute visitor and then
 * an element visitor. An element met inside a content model is declared by name and type name
 * only, so recursion through elements ends there.
 */
#include "Grammars/RelaxNG2SyntaxVisitor_y.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "Grammars/RelaxNGLoader_y.h"
#include "System/Format_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLDOMAttributeWalk_y.h"
#include "XML/XPathSiblingCounter_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"

namespace {
using TyRelaxNG2SyntaxVisitorSyntaxNode = IxXMLSyntaxWriter::TyNode;
constexpr StringView XSDDatatypesNamespace = u"http://www.w3.org/2001/XMLSchema-datatypes";

// Guards the source below while it is copied or replaced, not while it runs.
std::mutex ViewingPrefixLock;
std::function<String()>& ViewingPrefixSource() {
  static std::function<String()> Source;
  return Source;
}

// A variant that holds no string reads as an empty string, so callers cannot tell an absent value
// from an empty one.
String Text(const TyDOMVariant& V) {
  const String* S = std::get_if<String>(&V);
  return S ? *S : String();
}

// Visits child nodes whatever their type, text included. The next sibling is read after Each
// returns, so Each must leave the node in its place.
template <class F>
void ForEachChild(const Ref<IXMLDOMNode>& Node, F&& Each) {
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) Each(C);
}

// Counts nodes of every type, so text or a comment beside an element adds to the count that
// FindDatatype and CreateAttribute compare with 1.
Integer ChildCount(const Ref<IXMLDOMNode>& Node) {
  Integer Count = 0;
  ForEachChild(Node, [&](const Ref<IXMLDOMNode>&) { ++Count; });
  return Count;
}

// The first child that is an element of the namespace with that local name.
Ref<IXMLDOMNode> FirstChild(const Ref<IXMLDOMNode>& Node, StringView Namespace, StringView LocalName) {
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == LocalName && C->Get_namespaceURI() == Namespace)
      return C;
  return nullptr;
}

String FirstChildValue(const Ref<IXMLDOMNode>& Node) {
  const Ref<IXMLDOMNode> First = Node->Get_firstChild();
  return First ? Text(First->Get_nodeValue()) : String();
}

// The nearest Relax NG grammar from the node's parent up.
Ref<IXMLDOMNode> GrammarAbove(const Ref<IXMLDOMNode>& Node) {
  // Starting at the parent keeps a grammar node from finding itself, which the second step of
  // FindParentDefine depends on.
  const Ref<IXMLDOMNode> Parent = Node->Get_parentNode();
  return Parent ? GrammarOfNode(Parent) : nullptr;
}

// The syntax node's children by position (complexType: attributes, model;
// model: complex, simple).
Ref<CyXMLSyntaxElement> ChildAt(const TyRelaxNG2SyntaxVisitorSyntaxNode& Node, size_t Index) {
  // The positions depend on the order in which the writer makes these children; a change of that
  // order has to be followed here.
  return AsXMLSyntaxElement(Node)->Children().at(Index);
}

// Hands the pattern's a:documentation to the writer for the next
// declaration.
void HandOverDocumentation(CyRef2DefineCache& Cache, IxXMLSyntaxWriter& W, TyRelaxNGPattern& Pattern,
                           bool ForAttribute) {
  // Has to run directly before the create call it belongs to, since the texts go to whichever
  // declaration comes next.
  const TyRelaxNGPattern::TyDocumentation* Doc = Cache.Documentation(Pattern);
  if (!Doc) return;
  if (ForAttribute) W.WriteAttributeAnnotation(Doc->Text);
  else W.WriteElementAnnotation(Doc->Text);
  // Presence decides, not content: a source attribute that is there but empty is still written.
  if (Doc->HasSource) {
    if (ForAttribute) W.WriteAttributeDocumentation(Doc->Source);
    else W.WriteElementDocumentation(Doc->Source);
  }
}

// Follows a chain of single steps to one data pattern: a define or group with exactly one child, a
// ref to its define, then data. A ref to a define whose only child is a data element of type
// string fills D; a define that holds a choice gives false. Defines lists the defines passed on
// the way.
bool FindDatatype(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Node, TyRelaxNGDatatype& D,
                  std::vector<IXMLDOMNode*>& Defines) {
  if (!Node || Node->Get_nodeType() != NODE_ELEMENT || Node->Get_namespaceURI() != RelaxNGNamespace) return false;
  const String Name = Node->Get_baseName();
  if (Name == u"define" || Name == u"group")
    return ChildCount(Node) == 1 && FindDatatype(Cache, Node->Get_firstChild(), D, Defines);
  if (Name == u"ref") {
    const Ref<IXMLDOMNode>& Define = Cache.DefineOf(Node).Node;
    // A loop of references without an element gives no datatype.
    for (IXMLDOMNode* Seen : Defines)
      if (Seen == Define.get()) return false;
    Defines.push_back(Define.get());
    return FindDatatype(Cache, Define, D, Defines);
  }
  if (Name != u"data") return false;
  // Only data of the XSD library with a type name counts; otherwise the caller goes on to the next
  // child, and in the end to the enumeration.
  if (AttributeOf(Node, u"datatypeLibrary") != XSDDatatypesNamespace) return false;
  const String Type = AttributeOf(Node, u"type");
  if (Type.empty()) return false;
  // D is reset only once a datatype is certain, so a search that returns false leaves it
  // untouched.
  D = TyRelaxNGDatatype();
  D.Name = BuiltInUniversalName(Type);
  Ref<CyFastStringDictionary> Patterns = New<CyFastStringDictionary>();
  // Ties param names to fields: a param named maxLength with the text 10 sets D.MaxLength to "10".
  // Facets stay text, and of two params with one name the last wins. Params not listed here,
  // except pattern, are passed over without an error.
  const std::pair<StringView, String*> Facets[] = {{u"length", &D.Length},
                                                   {u"minLength", &D.MinLength},
                                                   {u"maxLength", &D.MaxLength},
                                                   {u"minExclusive", &D.MinExclusive},
                                                   {u"minInclusive", &D.MinInclusive},
                                                   {u"maxExclusive", &D.MaxExclusive},
                                                   {u"maxInclusive", &D.MaxInclusive},
                                                   {u"fractionDigits", &D.FractionDigits},
                                                   {u"totalDigits", &D.TotalDigits}};
  ForEachChild(Node, [&](const Ref<IXMLDOMNode>& P) {
    if (!IsRelaxNGElement(P, u"param")) return;
    const String ParamName = AttributeOf(P, u"name");
    if (ParamName == u"pattern") Patterns->Insert(FirstChildValue(P));
    for (const auto& [Facet, Field] : Facets)
      if (ParamName == Facet) *Field = FirstChildValue(P);
  });
  // Set even when no pattern was found, which is why IsPlain tests the count as well as null.
  D.Patterns = Patterns;
  return true;
}

// Gathers the texts of the value patterns below Node. It crosses refs into their defines but stops
// at attribute and element patterns, whose values belong to other declarations.
void Collect(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Node, IyFastStringDictionary& Into) {
  if (Node->Get_nodeType() == NODE_ELEMENT && Node->Get_namespaceURI() == RelaxNGNamespace) {
    const String Name = Node->Get_baseName();
    if (Name == u"attribute" || Name == u"element") return;
    if (Name == u"value") {
      if (const Ref<IXMLDOMNode> First = Node->Get_firstChild()) Into.Insert(Text(First->Get_nodeValue()));
      return;
    }
    if (Name == u"ref") {
      TyRelaxNGPattern& RefPattern = Cache.PatternOf(Node);
      // A ref's values are gathered once and kept in its pattern. The slot is set before the
      // descent, so a ref met again on the way copies what is there so far instead of recursing
      // without end.
      Ref<IyFastStringDictionary> Slot = RefPattern.Values;
      if (!Slot) {
        Slot = New<CyFastStringDictionary>();
        RefPattern.Values = Slot;
        Collect(Cache, Cache.DefineOf(Node).Node, *Slot);
      }
      for (Integer I = 0; I < Slot->getCount(); ++I) Into.Insert(Slot->getValues(I));
      return;
    }
  }
  ForEachChild(Node, [&](const Ref<IXMLDOMNode>& C) { Collect(Cache, C, Into); });
}
}  // namespace

// An empty function is allowed; RaiseUnsupportedContext then prints the address with no prefix.
void SetRelaxNGViewingPrefixSource(const std::function<String()>& Source) {
  std::lock_guard Guard(ViewingPrefixLock);
  ViewingPrefixSource() = Source;
}

// True when no facet restricts the datatype, so that the built-in type can be referred to by name
// and no simple type has to be declared. A facet with empty text counts as absent.
bool TyRelaxNGDatatype::IsPlain() const {
  return Length.empty() && MinLength.empty() && MaxLength.empty() && MinExclusive.empty() && MinInclusive.empty() &&
         MaxExclusive.empty() && MaxInclusive.empty() && FractionDigits.empty() && TotalDigits.empty() &&
         (!Patterns || Patterns->getCount() == 0);
}

// ---------------------------------------------------------------------------
// Reference cache

namespace {
struct TyKindName {
  StringView Name;
  TyRelaxNGKind Kind;
};
// A position in this table is also the index the engine's attribute walk reports, because the
// constructor passes the names in this order. Entries may be added or moved as long as both sides
// use this one table.
constexpr TyKindName KindNames[] = {{u"define", rkDefine},
                                    {u"parentRef", rkParentRef},
                                    {u"ref", rkRef},
                                    {u"choice", rkChoice},
                                    {u"div", rkDiv},
                                    {u"group", rkGroup},
                                    {u"interleave", rkInterleave},
                                    {u"list", rkList},
                                    {u"oneOrMore", rkOneOrMore},
                                    {u"optional", rkOptional},
                                    {u"zeroOrMore", rkZeroOrMore},
                                    {u"anyName", rkAnyName},
                                    {u"attribute", rkAttribute},
                                    {u"data", rkData},
                                    {u"element", rkElement},
                                    {u"empty", rkEmpty},
                                    {u"grammar", rkGrammar},
                                    {u"mixed", rkMixed},
                                    {u"name", rkName},
                                    {u"notAllowed", rkNotAllowed},
                                    {u"start", rkStart},
                                    {u"text", rkText},
                                    {u"value", rkValue}};

TyRelaxNGKind KindOf(StringView LocalName) {
  for (const TyKindName& K : KindNames)
    if (K.Name == LocalName) return K.Kind;
  return rkUnknown;
}

// Separates two cases that VisitNode treats differently: an element of another namespace is
// rkOther and is ignored, while an unlisted Relax NG name is rkUnknown and raises.
TyRelaxNGKind KindOfNode(const Ref<IXMLDOMNode>& Node) {
  return Node->Get_namespaceURI() == RelaxNGNamespace ? KindOf(Node->Get_baseName()) : rkOther;
}
}  // namespace

// Patterns live in blocks that do not move when more are added, so pointers to them stay valid as
// long as the cache. A block is added when the count is a multiple of the block size: with blocks
// of 4, patterns 0, 4 and 8 would each begin one.
TyRelaxNGPattern& CyRef2DefineCache::Make(const Ref<IXMLDOMNode>& Node, TyRelaxNGKind Kind) {
  if (_PatternCount % PatternsPerBlock == 0) _Blocks.push_back(std::make_unique<TyRelaxNGPattern[]>(PatternsPerBlock));
  TyRelaxNGPattern& P = PatternAt(_PatternCount++);
  P.Node = Node;
  // Entries are added in walk order; Find works only after the constructor has sorted them.
  _ByNode.emplace_back(Node.get(), &P);
  P.Kind = Kind;
  // The name of a Relax NG element the walk does not know, for its error.
  if (Kind == rkUnknown) P.LocalName = Node->Get_baseName();
  return P;
}

// The order of the steps matters: records first, then the sorted index, the links of the refs, the
// element numbers, the parentRefs, and last the loop test, which needs both kinds of links. A ref
// with no grammar around it or no matching define makes construction fail.
CyRef2DefineCache::CyRef2DefineCache(const Ref<IXMLDOMNode>& Grammar) {
  // One walk over every element of the document: the patterns, every
  // grammar's direct defines by name (a later one of a name wins), the refs
  // with the grammar around each and the name they refer to, the element
  // patterns in document order.
  std::unordered_map<const TyRelaxNGPattern*, std::unordered_map<String, TyRelaxNGPattern*>> Defines;
  struct TyRefToResolve {
    TyRelaxNGPattern* Ref;
    TyRelaxNGPattern* Grammar;
    String Name;
  };
  // Refs are resolved after the walk, since a define may stand behind the ref that names it.
  std::vector<TyRefToResolve> Refs;
  // The grammars around the element the walk is at, with their depths.
  std::vector<std::pair<TyRelaxNGPattern*, Integer>> Grammars;
  // NS and Name: the element's ns and name attributes, nil when absent.
  const auto Add = [&](const Ref<IXMLDOMNode>& Node, TyRelaxNGKind Kind, TyRelaxNGPattern* Parent, Integer Depth,
                       const String* NS, const String* Name) -> TyRelaxNGPattern& {
    while (!Grammars.empty() && Grammars.back().second >= Depth) Grammars.pop_back();
    // The stack now holds only grammars at a smaller depth than this node, so its top is the
    // nearest one around it. A node at depth 3 has removed an earlier grammar at depth 3, which is
    // a sibling or lies in another branch.
    TyRelaxNGPattern& P = Make(Node, Kind);
    if (NS) {
      // The list takes every ns attribute, duplicates included; only a name element also keeps its
      // own, for GetPatternName.
      _NamespaceAttributes.push_back(*NS);
      if (Kind == rkName) P.NameNS = *NS;
    }
    if (P.Kind == rkElement) _Elements.push_back(&P);
    if (P.Kind == rkRef) {
      if (Grammars.empty()) throw QuillException(u"Cannot find grammar.");
      Refs.push_back({&P, Grammars.back().first, Name ? *Name : String()});
    }
    if (P.Kind == rkGrammar) Grammars.emplace_back(&P, Depth);
    if (Parent) {
      // A foreign element has a record and can be found by its node, but it is not entered as a
      // child, so the visitors do not reach it or what lies inside it.
      if (P.Kind != rkOther) Parent->Children.push_back(&P);
      if (Parent->Kind == rkGrammar && P.Kind == rkDefine) Defines[Parent][Name ? *Name : String()] = &P;
    }
    return P;
  };
  // The same attributes through the node's handles.
  const auto AddThroughHandles = [&](const Ref<IXMLDOMNode>& Node, TyRelaxNGKind Kind, TyRelaxNGPattern* Parent,
                                     Integer Depth) -> TyRelaxNGPattern& {
    const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
    if (!E) return Add(Node, Kind, Parent, Depth, nullptr, nullptr);
    // An absent attribute comes back as a variant without a string, which get_if turns into the
    // null that Add expects.
    const TyDOMVariant NS = E->getAttribute(u"ns"), Name = E->getAttribute(u"name");
    return Add(Node, Kind, Parent, Depth, std::get_if<String>(&NS), std::get_if<String>(&Name));
  };
  // The root is recorded at depth 0 before the walk, so its children find it as their parent and,
  // if it is a grammar, as the one around them.
  _Root = &AddThroughHandles(Grammar, KindOfNode(Grammar), nullptr, 0);
  if (const Ref<IyXMLDOMAttributeWalk> Walk = Query<IyXMLDOMAttributeWalk>(Grammar)) {
    // The engine's walk names each element's kind by its index among the
    // kind names and reads the attributes where the tree keeps them.
    std::vector<StringView> Names;
    for (const TyKindName& K : KindNames) Names.push_back(K.Name);
    // Path holds the last pattern met at each depth. For an element at depth 2 it is cut to two
    // entries, the root and the parent, so back() is the parent; the new pattern then becomes
    // entry 2. This relies on the walk giving the root's children depth 1.
    std::vector<TyRelaxNGPattern*> Path{_Root};
    Walk->WalkElementAttributes(
        RelaxNGNamespace, Names, true, {u"ns", u"name"},
        [&](size_t Index, Integer Depth, const Ref<IXMLDOMNode>& Node, const String* const* Values) {
          const TyRelaxNGKind Kind = Index < Names.size()                         ? KindNames[Index].Kind
                                     : Index == IyXMLDOMElementWalk::UnlistedName ? rkUnknown
                                                                                  : rkOther;
          Path.resize(static_cast<size_t>(Depth));
          Path.push_back(&Add(Node, Kind, Path.back(), Depth, Values[0], Values[1]));
          return true;
        });
  } else {
    // The same walk by hand for a DOM without the engine's interface. Both ways must give Add the
    // same parents, depths and document order.
    const auto Below = [&](const auto& Self, TyRelaxNGPattern& Parent, Integer Depth) -> void {
      for (Ref<IXMLDOMNode> C = Parent.Node->Get_firstChild(); C; C = C->Get_nextSibling())
        if (C->Get_nodeType() == NODE_ELEMENT)
          Self(Self, AddThroughHandles(C, KindOfNode(C), &Parent, Depth), Depth + 1);
    };
    Below(Below, *_Root, 1);
  }
  // Sorting by address lets Find search by halves. std::less is a total order on pointers, which
  // the plain operator does not promise.
  std::sort(_ByNode.begin(), _ByNode.end(),
            [](const auto& A, const auto& B) { return std::less<const IXMLDOMNode*>()(A.first, B.first); });
  for (const TyRefToResolve& R : Refs) {
    // A grammar without defines gets an empty map here, and the lookup then raises with the name.
    const auto& Map = Defines[R.Grammar];
    const auto Found = Map.find(R.Name);
    if (Found == Map.end()) throw QuillException(u"Cannot find define \"%s\".", {R.Name});
    R.Ref->Define = Found->second;
  }
  // Elements take the numbers from 1 in document order before any type name is made. With 3
  // elements, the first attribute pattern that asks later gets 4.
  for (TyRelaxNGPattern* E : _Elements) E->Number = ++_Numbered;
  // A parentRef's define is found once; one that is missing fails where
  // the walk meets it.
  for (size_t I = 0; I < _PatternCount; ++I) {
    TyRelaxNGPattern& P = PatternAt(I);
    if (P.Kind != rkParentRef) continue;
    try {
      // PatternOf searches the sorted index, so this step cannot come before the sort.
      P.Define = &PatternOf(FindParentDefine(P.Node));
    } catch (const std::exception&) {
      P.Define = nullptr;
    }
  }
  // When such a loop exists, ExpandDefine walks every define in full, and Enter sees each one that
  // is entered.
  _KeepsTranslations = !HasReferenceLoopWithoutElement();
}

bool CyRef2DefineCache::HasReferenceLoopWithoutElement() const {
  // The defines each define's body refers to without an element pattern
  // between (nested grammars and attribute patterns included, so a loop
  // any visitor could meet is found), then a depth-first search for a
  // cycle among them.
  std::unordered_map<const TyRelaxNGPattern*, size_t> Index;
  std::vector<const TyRelaxNGPattern*> Defines;
  for (size_t I = 0; I < _PatternCount; ++I)
    if (const TyRelaxNGPattern& P = PatternAt(I); P.Kind == rkDefine) {
      Index.emplace(&P, Defines.size());
      Defines.push_back(&P);
    }
  std::vector<std::vector<size_t>> Edges(Defines.size());
  std::vector<const TyRelaxNGPattern*> Stack;
  for (size_t D = 0; D < Defines.size(); ++D) {
    Stack.assign(Defines[D]->Children.begin(), Defines[D]->Children.end());
    while (!Stack.empty()) {
      const TyRelaxNGPattern* P = Stack.back();
      Stack.pop_back();
      // An element cuts the branch, because visitors declare it without entering its content.
      if (P->Kind == rkElement) continue;
      // A parentRef without a define adds no edge. Linked defines are always patterns of this
      // cache, so Index.at finds them.
      if ((P->Kind == rkRef || P->Kind == rkParentRef) && P->Define) Edges[D].push_back(Index.at(P->Define));
      Stack.insert(Stack.end(), P->Children.begin(), P->Children.end());
    }
  }
  // OnPath marks the defines on the current chain of references, Done those searched to the end
  // without a loop. If A refers to B and B to A, the search goes from A to B and meets A while it
  // is still OnPath, so the result is true.
  enum : uint8_t { Unseen, OnPath, Done };
  std::vector<uint8_t> State(Defines.size(), Unseen);
  std::vector<std::pair<size_t, size_t>> Path;  // define, next edge
  for (size_t Start = 0; Start < Defines.size(); ++Start) {
    if (State[Start] != Unseen) continue;
    State[Start] = OnPath;
    Path.emplace_back(Start, 0);
    while (!Path.empty()) {
      // D and Next refer into Path, so they must not be used after the emplace_back or pop_back
      // below.
      auto& [D, Next] = Path.back();
      if (Next == Edges[D].size()) {
        State[D] = Done;
        Path.pop_back();
        continue;
      }
      const size_t To = Edges[D][Next++];
      if (State[To] == OnPath) return true;
      if (State[To] == Unseen) {
        State[To] = OnPath;
        Path.emplace_back(To, 0);
      }
    }
  }
  return false;
}

// Gives null for a node without a record, such as a text node or a node of another document.
TyRelaxNGPattern* CyRef2DefineCache::Find(const IXMLDOMNode* Node) const {
  const auto At = std::lower_bound(_ByNode.begin(), _ByNode.end(), Node, [](const auto& Entry, const IXMLDOMNode* N) {
    return std::less<const IXMLDOMNode*>()(Entry.first, N);
  });
  return At != _ByNode.end() && At->first == Node ? At->second : nullptr;
}

TyRelaxNGPattern& CyRef2DefineCache::PatternOf(const Ref<IXMLDOMNode>& Node) {
  TyRelaxNGPattern* Found = Find(Node.get());
  if (!Found) throw QuillException(u"The node is not part of the schema.");
  return *Found;
}

// Uses the link set at construction rather than searching by name. A ref always has one by then; a
// parentRef may lack it and raises here.
TyRelaxNGPattern& CyRef2DefineCache::DefineOf(const Ref<IXMLDOMNode>& RefNode) {
  TyRelaxNGPattern* Found = Find(RefNode.get());
  if (!Found || !Found->Define) throw QuillException(u"Cannot find define \"%s\".", {AttributeOf(RefNode, u"name")});
  return *Found->Define;
}
// Zero means not numbered yet. A number once given stays, so type names built from it stay the
// same.
Integer CyRef2DefineCache::ElementNumber(TyRelaxNGPattern& Pattern) {
  // Attribute patterns are numbered when first asked, after the elements.
  if (Pattern.Number == 0) Pattern.Number = ++_Numbered;
  return Pattern.Number;
}

// The flag is set only after GetPatternName returns: an empty name is kept as a valid result,
// while a name that raises does so on each call.
const String& CyRef2DefineCache::PatternName(TyRelaxNGPattern& Pattern) {
  if (!Pattern.HasPatternName) {
    Pattern.PatternName = GetPatternName(Pattern);
    Pattern.HasPatternName = true;
  }
  return Pattern.PatternName;
}

// The number keeps types of equally named elements apart: two element patterns named note with the
// numbers 2 and 5 get note-type-2 and note-type-5.
const String& CyRef2DefineCache::TypeName(TyRelaxNGPattern& Element) {
  if (!Element.HasTypeName) {
    Element.TypeName = FormatText(u"%s-type-%d", {PatternName(Element), ElementNumber(Element)});
    Element.HasTypeName = true;
  }
  return Element.TypeName;
}

// Takes the first documentation child only. Its absence is remembered too, so the children are
// searched once per pattern; the pattern owns the result.
const TyRelaxNGPattern::TyDocumentation* CyRef2DefineCache::Documentation(TyRelaxNGPattern& Pattern) {
  if (!Pattern.HasDocumentation) {
    if (const Ref<IXMLDOMNode> Doc = FirstChild(Pattern.Node, RelaxNGAnnotationsNamespace, u"documentation")) {
      auto Found = std::make_unique<TyRelaxNGPattern::TyDocumentation>();
      Found->Text = Doc->Get_text();
      Found->HasSource = HasAttribute(Doc, u"source");
      if (Found->HasSource) Found->Source = AttributeOf(Doc, u"source");
      Pattern.Documentation = std::move(Found);
    }
    Pattern.HasDocumentation = true;
  }
  return Pattern.Documentation.get();
}

// The active defines form a stack of the expansions in progress. An Enter that raises has pushed
// nothing, so it needs no Leave; one that returns needs exactly one.
void CyRef2DefineCache::Enter(TyRelaxNGPattern& Define) {
  for (const TyRelaxNGPattern* Active : _Active)
    if (Active == &Define)
      throw ERelaxNGReferenceLoop(u"The definition \"%s\" refers to itself without an element in between.",
                                  {AttributeOf(Define.Node, u"name")});
  _Active.push_back(&Define);
}
// Only the define on top is removed, so a call out of order changes nothing.
void CyRef2DefineCache::Leave(TyRelaxNGPattern& Define) {
  if (!_Active.empty() && _Active.back() == &Define) _Active.pop_back();
}

// ---------------------------------------------------------------------------
// Names and lookups

String GetPatternName(const TyRelaxNGPattern& Pattern) {
  // The Relax NG children in document order: the first name among them is
  // the first name child element.
  const auto Name = std::find_if(Pattern.Children.begin(), Pattern.Children.end(),
                                 [](const TyRelaxNGPattern* C) { return C->Kind == rkName; });
  // A pattern without a name child, such as one with anyName, has an empty name, and CreateElement
  // and CreateAttribute then declare nothing.
  if (Name == Pattern.Children.end()) return {};
  const String Text_ = (*Name)->Node->Get_text();
  String Prefix, Local;
  SplitQName(Text_, Prefix, Local);
  // Namespaces are taken from the ns attribute alone, so a text such as p:b is an error and not a
  // prefix to resolve.
  if (!Prefix.empty()) throw QuillException(u"Unexpected error \"%s\".", {u"node has prefix: " + Text_});
  const String& NS = (*Name)->NameNS;
  // With ns x and the text b the result is {x}b; without ns it is b.
  return NS.empty() ? Local : u"{" + NS + u"}" + Local;
}

// Goes up to the grammar around the parentRef and from there to the next one out, then takes the
// first define of that name the query gives. It raises when there is no outer grammar or no such
// define.
Ref<IXMLDOMNode> FindParentDefine(const Ref<IXMLDOMNode>& ParentRef) {
  const Ref<IXMLDOMNode> Own = GrammarAbove(ParentRef);
  const Ref<IXMLDOMNode> Parent = Own ? GrammarAbove(Own) : nullptr;
  if (!Parent) throw QuillException(u"Cannot find parent grammar.");
  const String Name = AttributeOf(ParentRef, u"name");
  for (const Ref<IXMLDOMNode>& D : SelectNodes(Parent, u".//relaxng:define"))
    if (AttributeOf(D, u"name") == Name) return D;
  throw QuillException(u"Cannot find define \"%s\".", {Name});
}

// Tries the children in turn and takes the first that leads to a data pattern. Defines starts
// empty for each child, so a define passed on one branch does not block the next. On false,
// Datatype is unchanged.
bool GetDatatype(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern, TyRelaxNGDatatype& Datatype) {
  if (!IsRelaxNGElement(Pattern, u"attribute") && !IsRelaxNGElement(Pattern, u"element")) return false;
  for (Ref<IXMLDOMNode> C = Pattern->Get_firstChild(); C; C = C->Get_nextSibling()) {
    std::vector<IXMLDOMNode*> Defines;
    if (FindDatatype(Cache, C, Datatype, Defines)) return true;
  }
  return false;
}

// Begins with the children because Collect returns at once on an attribute or element pattern. The
// result is never null, but may be empty.
Ref<IyFastStringDictionary> CollectEnumeration(CyRef2DefineCache& Cache, const Ref<IXMLDOMNode>& Pattern) {
  const Ref<CyFastStringDictionary> Values = New<CyFastStringDictionary>();
  ForEachChild(Pattern, [&](const Ref<IXMLDOMNode>& C) { Collect(Cache, C, *Values); });
  return Values;
}

// Makes the group for an operator and returns the node its children go into. The occurrence
// operators need two nodes: zeroOrMore gives a repetition from 0 with no upper limit, written as
// -1, and inside it a sequence, which is returned. An unlisted Kind raises.
IxXMLSyntaxWriter::TyNode CreatePatternGroup(IxXMLSyntaxWriter& Writer, const IxXMLSyntaxWriter::TyNode& Context,
                                             StringView Kind) {
  if (Kind == u"choice" || Kind == u"interleave" || Kind == u"sequence" || Kind == u"NIL")
    return Writer.CreateGroup(Context, Kind);
  if (Kind == u"optional") return Writer.CreateGroup(Writer.CreateGroup(Context, u"optional"), u"sequence");
  if (Kind == u"oneOrMore") return Writer.CreateGroup(Writer.CreateRepetition(Context, 1, -1), u"sequence");
  if (Kind == u"zeroOrMore") return Writer.CreateGroup(Writer.CreateRepetition(Context, 0, -1), u"sequence");
  throw QuillException(u"_CreateGroup");
}

// ---------------------------------------------------------------------------
// The visitor base

void CyVisitor::VisitNode(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF,
                          TyVisitedNodes& Visited) {
  // The kind was fixed at construction; the Visit method of the concrete visitor decides what
  // happens. Only an unknown Relax NG element leaves the switch, to raise with its name.
  switch (Node.Kind) {
    case rkOther:
      return;
    case rkDefine:
      return VisitDefine(Context, Node, Search, BNF, Visited);
    case rkParentRef:
      return VisitParentRef(Context, Node, Search, BNF, Visited);
    case rkRef:
      return VisitRef(Context, Node, Search, BNF, Visited);
    case rkChoice:
      return VisitChoice(Context, Node, Search, BNF, Visited);
    case rkDiv:
      return VisitDiv(Context, Node, Search, BNF, Visited);
    case rkGroup:
      return VisitGroup(Context, Node, Search, BNF, Visited);
    case rkInterleave:
      return VisitInterleave(Context, Node, Search, BNF, Visited);
    case rkList:
      return VisitList(Context, Node, Search, BNF, Visited);
    case rkOneOrMore:
      return VisitOneOrMore(Context, Node, Search, BNF, Visited);
    case rkOptional:
      return VisitOptional(Context, Node, Search, BNF, Visited);
    case rkZeroOrMore:
      return VisitZeroOrMore(Context, Node, Search, BNF, Visited);
    case rkAnyName:
      return VisitAnyName(Context, Node, Search, BNF, Visited);
    case rkAttribute:
      return VisitAttribute(Context, Node, Search, BNF, Visited);
    case rkData:
      return VisitData(Context, Node, Search, BNF, Visited);
    case rkElement:
      return VisitElement(Context, Node, Search, BNF, Visited);
    case rkEmpty:
      return VisitEmpty(Context, Node, Search, BNF, Visited);
    case rkGrammar:
      return VisitGrammar(Context, Node, Search, BNF, Visited);
    case rkMixed:
      return VisitMixed(Context, Node, Search, BNF, Visited);
    case rkName:
      return VisitName(Context, Node, Search, BNF, Visited);
    case rkNotAllowed:
      return VisitNotAllowed(Context, Node, Search, BNF, Visited);
    case rkStart:
      return VisitStart(Context, Node, Search, BNF, Visited);
    case rkText:
      return VisitText(Context, Node, Search, BNF, Visited);
    case rkValue:
      return VisitValue(Context, Node, Search, BNF, Visited);
    case rkUnknown:
      break;
  }
  throw QuillException(u"Unsupported instruction \"%s\".", {Node.LocalName});
}

// BNF goes by value, so an operator's bit reaches the patterns below it but not its siblings.
// Visited is shared and gathers flags from the whole subtree.
void CyVisitor::VisitChildNodes(const TyNode& Context, TyRelaxNGPattern& Node, TySearchGroupMembers Search, TyBNFs BNF,
                                TyVisitedNodes& Visited) {
  for (TyRelaxNGPattern* C : Node.Children) VisitNode(Context, *C, Search, BNF, Visited);
}

void CyVisitor::VisitDefineBody(const TyNode& Context, TyRelaxNGPattern& Define, TySearchGroupMembers Search,
                                TyBNFs BNF, TyVisitedNodes& Visited) {
  // Stands before the try block, since a refused Enter must not be followed by Leave.
  _Cache->Enter(Define);
  try {
    VisitChildNodes(Context, Define, Search, BNF, Visited);
  } catch (...) {
    // Needed because CreateRealComplexType goes on with the next element after most errors: a
    // define left active would then be taken for a loop.
    _Cache->Leave(Define);
    throw;
  }
  _Cache->Leave(Define);
}

// Writes a define's content at the place of a reference. The first visit for a slot walks the body
// and keeps what was appended; later ones append copies. Without a context node or a slot, the
// body is walked each time.
void CyVisitor::ExpandDefine(const TyNode& Context, TyRelaxNGPattern& Define, TySearchGroupMembers Search, TyBNFs BNF,
                             TyVisitedNodes& Visited) {
  const TyRelaxNGTranslationSlot Slot =
      Context && _Cache->KeepsTranslations() ? TranslationSlot(Define, Search, BNF) : tsNone;
  if (Slot == tsNone) return VisitDefineBody(Context, Define, Search, BNF, Visited);
  const Ref<CyXMLSyntaxElement> Parent = AsXMLSyntaxElement(Context);
  const Ref<CyXMLSyntaxElement> Types = AsXMLSyntaxElement(_Writer->getTypes());
  // If the context were the types section itself, both ranges taken below would cover the same
  // children, and they would be kept twice.
  if (Parent == Types) return VisitDefineBody(Context, Define, Search, BNF, Visited);
  std::unique_ptr<TyRelaxNGTranslation>& Kept = Define.Translations[Slot];
  if (Kept) {
    // The originals have not changed since they were written: nothing
    // but the flush changes a declaration once it is made, and it changes
    // an original as it changes a copy, so the copies' childless elements
    // read the originals' names and attributes.
    for (const Ref<CyXMLSyntaxElement>& E : Kept->InContext) Parent->Append(E->CloneSharingLeaves());
    // Types made during the walk are repeated as well, as a second walk would append them.
    for (const Ref<CyXMLSyntaxElement>& E : Kept->InTypes) Types->Append(E->CloneSharingLeaves());
    // CreateRealComplexType decides by these flags what the type allows, so a copy has to report
    // them just as a walk does.
    Visited |= Kept->Visited;
    return;
  }
  // The walk only appends, to the visit's node and to the types section;
  // a walk that fails keeps nothing.
  const size_t InContext = Parent->Children().size(), InTypes = Types->Children().size();
  // Starting from zero keeps flags the caller gathered earlier out of the stored translation.
  TyVisitedNodes Own = 0;
  VisitDefineBody(Context, Define, Search, BNF, Own);
  Visited |= Own;
  auto Made = std::make_unique<TyRelaxNGTranslation>();
  // The sizes noted before the walk mark where its additions begin: with 3 children before and 5
  // now, those at positions 3 and 4 are kept.
  Made->InContext.assign(Parent->Children().begin() + static_cast<std::ptrdiff_t>(InContext), Parent->Children().end());
  Made->InTypes.assign(Types->Children().begin() + static_cast<std::ptrdiff_t>(InTypes), Types->Children().end());
  Made->Visited = Own;
  Kept = std::move(Made);
}

TyRelaxNGTranslationSlot CyAttributesVisitor::TranslationSlot(const TyRelaxNGPattern& /*Define*/,
                                                              TySearchGroupMembers Search, TyBNFs BNF) const {
  // Attribute declarations go straight into the list, which the walk never
  // reads; only whether an operator lies above them (the use) differs.
  if (Search != Bit(SearchAttributes)) return tsNone;
  return BNF == 0 ? tsMandatoryAttributes : tsOptionalAttributes;
}

TyRelaxNGTranslationSlot CyElementsVisitor::TranslationSlot(const TyRelaxNGPattern& Define, TySearchGroupMembers Search,
                                                            TyBNFs /*BNF*/) const {
  // Each child of the define makes a group of its own, so the element
  // declarations (which look for one of the same name beside them) never
  // meet what the visit's node held before.
  if (Search != Bit(SearchElements)) return tsNone;
  // Another kind of child, such as a ref or an element, may write straight into the visit's node,
  // where CreateElement compares names; the result would then depend on the place.
  for (const TyRelaxNGPattern* C : Define.Children) switch (C->Kind) {
      case rkGroup:
      case rkChoice:
      case rkInterleave:
      case rkOneOrMore:
      case rkOptional:
      case rkZeroOrMore:
        break;
      default:
        return tsNone;
    }
  return tsElements;
}

// Spells out the signature that the visit methods share; maybe_unused spares bodies that ignore a
// parameter the warning.
#define Y_VISIT_OF(Class, Name)                                                                            \
  void Class::Visit##Name([[maybe_unused]] const TyNode& Context, [[maybe_unused]] TyRelaxNGPattern& Node, \
                          [[maybe_unused]] TySearchGroupMembers Search, [[maybe_unused]] TyBNFs BNF,       \
                          [[maybe_unused]] TyVisitedNodes& Visited)

// A define met in its place writes nothing; its content appears where a reference expands it.
Y_VISIT_OF(CyVisitor, Define) {}
// Node.Define is set here, because construction fails for a ref that cannot be resolved.
Y_VISIT_OF(CyVisitor, Ref) { ExpandDefine(Context, *Node.Define, Search, BNF, Visited); }
Y_VISIT_OF(CyVisitor, ParentRef) {
  // Without a define found before the walk, the search fails again here
  // with its error.
  ExpandDefine(Context, Node.Define ? *Node.Define : _Cache->PatternOf(FindParentDefine(Node.Node)), Search, BNF,
               Visited);
}
// The base operators stay in the same context and only add their bit. CreateAttribute declares an
// attribute mandatory only when no bit has been set above it.
Y_VISIT_OF(CyVisitor, Choice) { VisitChildNodes(Context, Node, Search, BNF | Bit(bChoice), Visited); }
Y_VISIT_OF(CyVisitor, Interleave) { VisitChildNodes(Context, Node, Search, BNF | Bit(bInterleave), Visited); }
Y_VISIT_OF(CyVisitor, OneOrMore) { VisitChildNodes(Context, Node, Search, BNF | Bit(bOneOrMore), Visited); }
Y_VISIT_OF(CyVisitor, Optional) { VisitChildNodes(Context, Node, Search, BNF | Bit(bOptional), Visited); }
Y_VISIT_OF(CyVisitor, ZeroOrMore) { VisitChildNodes(Context, Node, Search, BNF | Bit(bZeroOrMore), Visited); }
// Group and div add no bit, so what they hold is as mandatory as the place they stand in.
Y_VISIT_OF(CyVisitor, Group) { VisitChildNodes(Context, Node, Search, BNF, Visited); }
Y_VISIT_OF(CyVisitor, Div) { VisitChildNodes(Context, Node, Search, BNF, Visited); }
Y_VISIT_OF(CyVisitor, List) { RaiseUnsupportedContext(Node.Node); }

void CyVisitor::RaiseUnsupportedContext(const Ref<IXMLDOMNode>& Node) {
  std::function<String()> Source;
  {
    // The source is copied under the lock and called after its release, so it may itself call
    // SetRelaxNGViewingPrefixSource without a deadlock.
    std::lock_guard Guard(ViewingPrefixLock);
    Source = ViewingPrefixSource();
  }
  throw QuillException(u"Instruction in unsupported context: \"%s\".",
                       {XPathOfXMLDOMNode(Node, Source ? Source() : String())});
}

// Writes only the name and the type's name; CreateRealComplexType fills the type. Without a
// context node the declaration goes into the writer's elements section.
void CyVisitor::CreateElement(const TyNode& SynContext, TyRelaxNGPattern& Element, TySearchGroupMembers Search) {
  if (!(Search & Bit(SearchElements))) return;
  const TyNode Context = SynContext ? SynContext : _Writer->getElements();
  const String& Name = _Cache->PatternName(Element);
  if (Name.empty()) return;
  const String& Type = _Cache->TypeName(Element);
  // A context holds one declaration per name: a second element pattern of the same name directly
  // beside the first is dropped, and the first one's type stands.
  for (const Ref<CyXMLSyntaxElement>& C : AsXMLSyntaxElement(Context)->Children()) {
    if (C->Name() != u"element") continue;
    const TySyntaxString* Other = C->FindAttribute(u"name");
    if ((Other ? StringView(*Other) : StringView()) == Name) return;
  }
  HandOverDocumentation(*_Cache, *_Writer, Element, false);
  _Writer->CreateElement(Context, Name, Type, StringView());
}

// Chooses the type in a fixed order: an XSD datatype, else an enumeration of the values found,
// else anySimpleType when a name element is the only child, else an unknown type.
void CyVisitor::CreateAttribute(const TyNode& SynContext, TyRelaxNGPattern& Attribute, TySearchGroupMembers Search,
                                TyBNFs BNF) {
  if (!(Search & Bit(SearchAttributes))) return;
  const TyNode Context = SynContext ? SynContext : _Writer->getAttributes();
  const String& Name = _Cache->PatternName(Attribute);
  if (Name.empty()) return;
  // An attribute directly in its element arrives with no bit and is mandatory; the same one inside
  // optional or choice has a bit and is optional.
  const StringView Use = BNF == 0 ? u"mandatory" : u"optional";
  IxXMLSyntaxWriter& W = *_Writer;
  try {
    // The pattern's type is found once: the walk meets it through every
    // reference to its define.
    if (!Attribute.HasAttributeType) {
      auto D = std::make_unique<TyRelaxNGDatatype>();
      if (GetDatatype(*_Cache, Attribute.Node, *D)) {
        Attribute.Datatype = std::move(D);
      } else {
        Attribute.Values = CollectEnumeration(*_Cache, Attribute.Node);
        const Ref<IXMLDOMNode> Only = Attribute.Node->Get_firstChild();
        Attribute.OnlyName = ChildCount(Attribute.Node) == 1 && IsRelaxNGElement(Only, u"name");
      }
      // Set last, so a type search that raised is tried again at the next reference.
      Attribute.HasAttributeType = true;
    }
    if (const TyRelaxNGDatatype* D = Attribute.Datatype.get()) {
      // Handed over only after the type search, so an error there leaves no text waiting for some
      // other declaration.
      HandOverDocumentation(*_Cache, W, Attribute, true);
      if (D->IsPlain()) {
        W.CreateAttribute(Context, Name, Use, D->Name, StringView());
      } else {
        // Facets need a named type of their own: an attribute size with maxLength 10 and the
        // number 7 refers to size-type-7, which is then made in the types section.
        const String Type = FormatText(u"%s-type-%d", {Name, _Cache->ElementNumber(Attribute)});
        W.CreateAttribute(Context, Name, Use, Type, StringView());
        W.CreateSimpleTypeDatatypeRef(W.getTypes(), Type, D->Name, D->Length, D->MinLength, D->MaxLength,
                                      D->MinExclusive, D->MinInclusive, D->MaxExclusive, D->MaxInclusive,
                                      D->FractionDigits, D->TotalDigits, D->Patterns);
      }
      return;
    }
    HandOverDocumentation(*_Cache, W, Attribute, true);
    // Created without a type name, because the type is written unnamed inside the declaration
    // itself.
    const TyNode Declaration = W.CreateAttribute(Context, Name, Use, StringView(), StringView());
    if (Attribute.Values->getCount() > 0) W.CreateSimpleTypeEnumerated(Declaration, StringView(), Attribute.Values);
    else if (Attribute.OnlyName)
      W.CreateSimpleTypeDatatypeRef(Declaration, StringView(), BuiltInUniversalName(u"anySimpleType"), u"", u"", u"",
                                    u"", u"", u"", u"", u"", u"", nullptr);
    else W.CreateSimpleTypeUnknown(Declaration, StringView());
  } catch (const ERelaxNGReferenceLoop&) {
    // Rethrown ahead of the general handler, which would otherwise swallow the loop and let the
    // walk continue.
    throw;
  } catch (const std::exception&) {
    // The declaration stays without a type (or missing); the walk goes on.
  }
}

// Makes one complex type per element pattern, in document order and under the names
// CreateRealComplexTypes uses, but without filling in content.
void CyVisitor::CreateFakeComplexTypes() {
  for (TyRelaxNGPattern* E : _Cache->Elements())
    _Writer->CreateComplexType(_Writer->getTypes(), false, true, _Cache->TypeName(*E), false);
}

// Empties the whole types section, whatever kind of type it holds. Last keeps the node alive while
// it is taken out of its parent.
void CyVisitor::ClearComplexTypes() {
  const Ref<CyXMLSyntaxElement> Types = AsXMLSyntaxElement(_Writer->getTypes());
  while (!Types->Children().empty()) {
    const Ref<CyXMLSyntaxElement> Last = Types->Children().back();
    Last->Remove();
  }
}

void CyVisitor::CreateRealComplexTypes() {
  for (TyRelaxNGPattern* E : _Cache->Elements()) CreateRealComplexType(_Writer->getTypes(), *E);
}

// Fills one element's type in steps: the attributes, then the content model, then, only if the
// content showed neither elements nor text, the simple content.
void CyVisitor::CreateRealComplexType(const TyNode& SynContext, TyRelaxNGPattern& Element) {
  IxXMLSyntaxWriter& W = *_Writer;
  try {
    const TyNode Type = W.CreateComplexType(SynContext, false, true, _Cache->TypeName(Element), true);
    const Ref<CyXMLSyntaxElement> Complex = ChildAt(ChildAt(Type, 1), 0);
    const TyNode Sequence = W.CreateGroup(Complex, u"sequence");
    // The attribute pass reports elements and text too, but the content pass alone decides what
    // the type allows, so these flags are dropped.
    TyVisitedNodes Dropped = 0;
    New<CyAttributesVisitor>(_Cache, _Writer)
        ->VisitChildNodes(ChildAt(Type, 0), Element, Bit(SearchAttributes), 0, Dropped);
    TyVisitedNodes Visited = 0;
    New<CyElementsVisitor>(_Cache, _Writer)->VisitChildNodes(Sequence, Element, Bit(SearchElements), 0, Visited);
    // Withdraws what the content walk did not meet: an element with only text loses
    // elementsAllowed and keeps textAllowed.
    if (!(Visited & Bit(vElement))) Complex->removeAttribute(u"elementsAllowed");
    if (!(Visited & Bit(vText))) Complex->removeAttribute(u"textAllowed");
    // Data and value patterns set no flag, so an element that holds only these goes on to the
    // simple part.
    if (Visited != 0) return;
    const TyNode Simple = ChildAt(ChildAt(Type, 1), 1);
    TyRelaxNGDatatype D;
    if (GetDatatype(*_Cache, Element.Node, D)) {
      if (D.IsPlain()) W.CreateTypeRef(Simple, D.Name);
      else
        W.CreateSimpleTypeDatatypeRef(Simple, StringView(), D.Name, D.Length, D.MinLength, D.MaxLength, D.MinExclusive,
                                      D.MinInclusive, D.MaxExclusive, D.MaxInclusive, D.FractionDigits, D.TotalDigits,
                                      D.Patterns);
    } else {
      const Ref<IyFastStringDictionary> Values = CollectEnumeration(*_Cache, Element.Node);
      // With neither a datatype nor values, the simple part stays as it was created.
      if (Values->getCount() > 0) W.CreateSimpleTypeEnumerated(Simple, StringView(), Values);
    }
  } catch (const ERelaxNGReferenceLoop&) {
    // A loop is passed on to the caller instead of leaving a partly filled type behind unnoticed.
    throw;
  } catch (const std::exception&) {
    // The type keeps what was written; the next element pattern follows.
  }
}

// ---------------------------------------------------------------------------
// The grammar visitor: enters start, passes over the defines.

Y_VISIT_OF(CyGrammarVisitor, Grammar) { VisitChildNodes(Context, Node, Search, 0, Visited); }
// The new visitor shares the cache and the writer. BNF restarts at 0, so operators around a nested
// grammar do not carry into it.
Y_VISIT_OF(CyGrammarVisitor, Start) {
  New<CyStartVisitor>(_Cache, _Writer)->VisitChildNodes(Context, Node, Search, 0, Visited);
}
// Element and text patterns outside start only leave their flag; declarations come from the start
// visitor.
Y_VISIT_OF(CyGrammarVisitor, Element) { Visited |= Bit(vElement); }
Y_VISIT_OF(CyGrammarVisitor, Text) { Visited |= Bit(vText); }
// References outside start are not followed. Those below start are expanded by the start visitor
// through ExpandDefine.
Y_VISIT_OF(CyGrammarVisitor, Ref) {}
Y_VISIT_OF(CyGrammarVisitor, ParentRef) {}
Y_VISIT_OF(CyGrammarVisitor, AnyName) {}
Y_VISIT_OF(CyGrammarVisitor, Attribute) {}
Y_VISIT_OF(CyGrammarVisitor, Data) {}
Y_VISIT_OF(CyGrammarVisitor, Empty) {}
Y_VISIT_OF(CyGrammarVisitor, Mixed) {}
Y_VISIT_OF(CyGrammarVisitor, Name) {}
Y_VISIT_OF(CyGrammarVisitor, NotAllowed) {}
Y_VISIT_OF(CyGrammarVisitor, Value) {}

// ---------------------------------------------------------------------------
// The start visitor: declares the elements a start reaches.

Y_VISIT_OF(CyStartVisitor, Choice) {
  // Without a context there is nowhere to put a group, so null is passed down and CreateElement
  // places the elements side by side in the elements section.
  VisitChildNodes(Context ? CreatePatternGroup(*_Writer, Context, u"choice") : nullptr, Node, Search, BNF, Visited);
}
Y_VISIT_OF(CyStartVisitor, Interleave) {
  VisitChildNodes(Context ? CreatePatternGroup(*_Writer, Context, u"interleave") : nullptr, Node, Search, BNF, Visited);
}
// The element's content is not entered, so a schema whose elements contain each other still comes
// to an end.
Y_VISIT_OF(CyStartVisitor, Element) {
  CreateElement(Context, Node, Search);
  Visited |= Bit(vElement);
}
// A nested grammar is walked in place: its start is entered, and its defines stay silent until a
// reference expands them.
Y_VISIT_OF(CyStartVisitor, Grammar) { VisitChildNodes(Context, Node, Search, BNF, Visited); }
Y_VISIT_OF(CyStartVisitor, Start) { VisitChildNodes(Context, Node, Search, BNF, Visited); }
Y_VISIT_OF(CyStartVisitor, Text) { Visited |= Bit(vText); }
// The kinds from here on write nothing at a start; attributes, for instance, are written with the
// type of their element.
Y_VISIT_OF(CyStartVisitor, AnyName) {}
Y_VISIT_OF(CyStartVisitor, Attribute) {}
Y_VISIT_OF(CyStartVisitor, Data) {}
Y_VISIT_OF(CyStartVisitor, Empty) {}
Y_VISIT_OF(CyStartVisitor, Mixed) {}
Y_VISIT_OF(CyStartVisitor, Name) {}
Y_VISIT_OF(CyStartVisitor, NotAllowed) {}
Y_VISIT_OF(CyStartVisitor, Value) {}

// ---------------------------------------------------------------------------
// The attribute visitor: the attribute declarations of one element type.

Y_VISIT_OF(CyAttributesVisitor, Attribute) { CreateAttribute(Context, Node, Search, BNF); }
Y_VISIT_OF(CyAttributesVisitor, Element) {
  // The element leaves a childless NIL group in the attribute list; its declaration is made by the
  // element visitor.
  CreatePatternGroup(*_Writer, Context, u"NIL");
  Visited |= Bit(vElement);
}
Y_VISIT_OF(CyAttributesVisitor, Grammar) {
  // With only SearchAttributes set, CreateElement returns at once for elements below the nested
  // start.
  New<CyGrammarVisitor>(_Cache, _Writer)->VisitChildNodes(Context, Node, Search, 0, Visited);
}
Y_VISIT_OF(CyAttributesVisitor, Text) { Visited |= Bit(vText); }
// The name class is a child of its element pattern, so an element with anyName raises here, in the
// first pass. CreateRealComplexType catches the error, and the content pass is not reached.
Y_VISIT_OF(CyAttributesVisitor, AnyName) { RaiseUnsupportedContext(Node.Node); }
// Data and value describe the element's own content, which CreateRealComplexType reads through
// GetDatatype and CollectEnumeration.
Y_VISIT_OF(CyAttributesVisitor, Data) {}
Y_VISIT_OF(CyAttributesVisitor, Empty) {}
Y_VISIT_OF(CyAttributesVisitor, Mixed) {}
Y_VISIT_OF(CyAttributesVisitor, Name) {}
Y_VISIT_OF(CyAttributesVisitor, NotAllowed) {}
Y_VISIT_OF(CyAttributesVisitor, Start) {}
Y_VISIT_OF(CyAttributesVisitor, Value) {}

// ---------------------------------------------------------------------------
// The element visitor: the content model of one element type.

Y_VISIT_OF(CyElementsVisitor, Choice) {
  // The children go into the new group, not into Context, so CreateElement compares names only
  // within one group.
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"choice"), Node, Search, BNF | Bit(bChoice), Visited);
}
Y_VISIT_OF(CyElementsVisitor, Group) {
  // A group of a and an optional b becomes a sequence that holds the declaration of a and an
  // optional group, whose inner sequence holds b.
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"sequence"), Node, Search, BNF, Visited);
}
Y_VISIT_OF(CyElementsVisitor, Interleave) {
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"interleave"), Node, Search, BNF | Bit(bInterleave), Visited);
}
Y_VISIT_OF(CyElementsVisitor, OneOrMore) {
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"oneOrMore"), Node, Search, BNF | Bit(bOneOrMore), Visited);
}
Y_VISIT_OF(CyElementsVisitor, Optional) {
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"optional"), Node, Search, BNF | Bit(bOptional), Visited);
}
Y_VISIT_OF(CyElementsVisitor, ZeroOrMore) {
  VisitChildNodes(CreatePatternGroup(*_Writer, Context, u"zeroOrMore"), Node, Search, BNF | Bit(bZeroOrMore), Visited);
}
// Div only brackets patterns, so it opens no group and its children join the context directly.
Y_VISIT_OF(CyElementsVisitor, Div) { VisitChildNodes(Context, Node, Search, BNF, Visited); }
Y_VISIT_OF(CyElementsVisitor, Element) {
  CreateElement(Context, Node, Search);
  // Set even when CreateElement wrote nothing, as for a repeated name, so the type still allows
  // elements.
  Visited |= Bit(vElement);
}
// Attributes were declared in the pass before; here each leaves only a childless NIL group at its
// place in the content.
Y_VISIT_OF(CyElementsVisitor, Attribute) { CreatePatternGroup(*_Writer, Context, u"NIL"); }
Y_VISIT_OF(CyElementsVisitor, Grammar) {
  // The start of the nested grammar is translated into this context, so its groups and elements
  // become part of the content model.
  New<CyGrammarVisitor>(_Cache, _Writer)->VisitChildNodes(Context, Node, Search, 0, Visited);
}
// Text makes no node; the flag alone keeps textAllowed on the type.
Y_VISIT_OF(CyElementsVisitor, Text) { Visited |= Bit(vText); }
Y_VISIT_OF(CyElementsVisitor, List) { RaiseUnsupportedContext(Node.Node); }
Y_VISIT_OF(CyElementsVisitor, AnyName) { RaiseUnsupportedContext(Node.Node); }
Y_VISIT_OF(CyElementsVisitor, Data) {}
Y_VISIT_OF(CyElementsVisitor, Empty) {}
Y_VISIT_OF(CyElementsVisitor, Mixed) {}
Y_VISIT_OF(CyElementsVisitor, Name) {}
Y_VISIT_OF(CyElementsVisitor, NotAllowed) {}
// A start met directly is passed over; that of a nested grammar is reached through the grammar
// visitor.
Y_VISIT_OF(CyElementsVisitor, Start) {}
Y_VISIT_OF(CyElementsVisitor, Value) {}
#undef Y_VISIT_OF
