#include "Grammars/RelaxNGLoader_y.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "Grammars/GrammarSources_y.h"
#include "IO/URL_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/MSXMLErrors_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/XMLDOMAttributeWalk_y.h"

namespace {
constexpr StringView XMLNamespace = u"http://www.w3.org/XML/1998/namespace";

using TyNodes = std::vector<Ref<IXMLDOMNode>>;

String RelaxNGLoaderText(const TyDOMVariant& V) {
  const String* S = std::get_if<String>(&V);
  return S ? *S : String();
}

Ref<IXMLDOMElement> AsElement(const Ref<IXMLDOMNode>& Node) { return QueryOrRaise<IXMLDOMElement>(Node); }

// The Relax NG elements below Context (Context left out) of each of the
// names, in document order, found in one walk; with OutsideGrammars the
// walk does not enter nested grammar elements, so only the elements whose
// grammar is Context's own are found.
std::vector<TyNodes> FindRelaxNG(const Ref<IXMLDOMNode>& Context, std::vector<StringView> Names,
                                 bool OutsideGrammars = false) {
  std::vector<TyNodes> Found(Names.size());
  const size_t Grammar = Names.size();
  if (OutsideGrammars) Names.push_back(u"grammar");
  const auto Visit = [&](size_t Index, const Ref<IXMLDOMNode>& Element) {
    if (Index == Grammar) return false;
    Found[Index].push_back(Element);
    return true;
  };
  if (const Ref<IyXMLDOMElementWalk> Walk = Query<IyXMLDOMElementWalk>(Context)) {
    Walk->WalkElements(RelaxNGNamespace, Names, false,
                       [&](size_t Index, Integer, const Ref<IXMLDOMNode>& Element) { return Visit(Index, Element); });
    return Found;
  }
  // Another kind of DOM: the same walk through its handles.
  const auto Below = [&](const auto& Self, const Ref<IXMLDOMNode>& Node) -> void {
    for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
      if (C->Get_nodeType() != NODE_ELEMENT) continue;
      const auto At = C->Get_namespaceURI() == RelaxNGNamespace
                          ? std::find(Names.begin(), Names.end(), StringView(C->Get_baseName()))
                          : Names.end();
      if (At == Names.end() || Visit(size_t(At - Names.begin()), C)) Self(Self, C);
    }
  };
  Below(Below, Context);
  return Found;
}

// The defines of the selection named Name, compared as text (a name never
// becomes part of an XPath).
TyNodes Named(const TyNodes& Nodes, StringView Name) {
  TyNodes Out;
  for (const Ref<IXMLDOMNode>& Node : Nodes)
    if (AttributeOf(Node, u"name") == Name) Out.push_back(Node);
  return Out;
}

// The value of Name on the nearest ancestor (or the node itself when
// IncludingSelf) that has it; empty when none has.
String Inherited(const Ref<IXMLDOMNode>& Node, StringView Name, bool IncludingSelf) {
  for (Ref<IXMLDOMNode> N = IncludingSelf ? Node : Node->Get_parentNode(); N; N = N->Get_parentNode()) {
    if (N->Get_nodeType() != NODE_ELEMENT) break;
    if (HasAttribute(N, Name)) return AttributeOf(N, Name);
  }
  return {};
}
bool HasInherited(const Ref<IXMLDOMNode>& Node, StringView Name) {
  for (Ref<IXMLDOMNode> N = Node; N; N = N->Get_parentNode()) {
    if (N->Get_nodeType() != NODE_ELEMENT) break;
    if (HasAttribute(N, Name)) return true;
  }
  return false;
}

// Calls Visit for every element below Context in document order, with
// the index of its name among Names (Relax NG elements; see
// IyXMLDOMElementWalk for the others), its depth (1 for a child of
// Context), a handle for an element of a listed name (nil for the others)
// and the values of Attributes (nil where absent); Visit answers whether
// the walk enters the element. The engine's walk reads the attributes
// where the tree keeps them; another kind of DOM walks its handles.
using TyAttributeVisit =
    std::function<bool(size_t Index, Integer Depth, const Ref<IXMLDOMNode>& Element, const String* const* Values)>;
void WalkWithAttributes(const Ref<IXMLDOMNode>& Context, const std::vector<StringView>& Names,
                        const std::vector<StringView>& Attributes, const TyAttributeVisit& Visit) {
  if (const Ref<IyXMLDOMAttributeWalk> Walk = Query<IyXMLDOMAttributeWalk>(Context)) {
    Walk->WalkElementAttributes(RelaxNGNamespace, Names, false, Attributes, Visit);
    return;
  }
  std::vector<String> Texts(Attributes.size());
  std::vector<const String*> Values(Attributes.size());
  const auto Below = [&](const auto& Self, const Ref<IXMLDOMNode>& Node, Integer Depth) -> void {
    for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
      if (C->Get_nodeType() != NODE_ELEMENT) continue;
      size_t Index = IyXMLDOMElementWalk::OtherNamespace;
      if (C->Get_namespaceURI() == RelaxNGNamespace) {
        const auto At = std::find(Names.begin(), Names.end(), StringView(C->Get_baseName()));
        Index = At == Names.end() ? IyXMLDOMElementWalk::UnlistedName : size_t(At - Names.begin());
      }
      for (size_t I = 0; I < Attributes.size(); ++I) {
        const bool Has = HasAttribute(C, Attributes[I]);
        Texts[I] = Has ? AttributeOf(C, Attributes[I]) : String();
        Values[I] = Has ? &Texts[I] : nullptr;
      }
      if (Visit(Index, Depth, Index < Names.size() ? C : nullptr, Values.data())) Self(Self, C, Depth + 1);
    }
  };
  Below(Below, Context, 1);
}

// An attribute's inherited value along a walk of WalkWithAttributes: the
// value of the nearest ancestor that has it (Outer above the walk's
// context), kept per depth, so no element looks up its ancestors.
struct TyInheritedAttribute {
  String Outer;
  // A deque: a value handed out stays where it is while others are added.
  std::deque<std::pair<Integer, String>> Open;
  // For each element walked, in order: the value it inherits (valid until
  // the next call); Own is its own value (nil without one).
  const String& Enter(Integer Depth, const String* Own) {
    while (!Open.empty() && Open.back().first >= Depth) Open.pop_back();
    const String& Value = Open.empty() ? Outer : Open.back().second;
    if (Own) Open.emplace_back(Depth, *Own);
    return Value;
  }
};

Ref<IXMLDOMNode> NewRelaxNGElement(const Ref<IXMLDOMNode>& Near, StringView LocalName) {
  return Near->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), LocalName, RelaxNGNamespace);
}

// Moves Source's children, in order, to Target before Before (at the end
// without one). Target is in the tree: each child goes straight to its new
// place (an insert takes a node out of its parent), never set aside as a
// detached node first.
void MoveChildrenWithinTree(const Ref<IXMLDOMNode>& Source, const Ref<IXMLDOMNode>& Target,
                            const Ref<IXMLDOMNode>& Before) {
  const TyDOMVariant At = Before ? TyDOMVariant(Ref<IyObject>(Before)) : TyDOMVariant();
  while (const Ref<IXMLDOMNode> C = Source->Get_firstChild()) Target->insertBefore(C, At);
}

// Node's children wrapped in a new Relax NG element named Name. The
// wrapper is put in first and the children move into it where it stands,
// so no child's namespaces are worked out outside the tree and again when
// the wrapper goes in.
void WrapChildren(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMNode> Wrapper = NewRelaxNGElement(Node, Name);
  Node->appendChild(Wrapper);
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C && C.get() != Wrapper.get(); C = Node->Get_firstChild())
    Wrapper->appendChild(C);
}

// Puts Node's children in its place and takes it out.
void DissolveElement(const Ref<IXMLDOMNode>& Node) {
  const Ref<IXMLDOMNode> Parent = Node->Get_parentNode();
  if (!Parent) throw QuillException(u"Cannot replace node by children.");
  MoveChildrenWithinTree(Node, Parent, Node);
  Parent->removeChild(Node);
}

// A Relax NG element named Name that takes over the attributes (namespace
// declarations first, so that prefixed attributes find theirs) and the
// children of Old, and Old's place below an element parent. A document
// element keeps its place; the new element is left without a parent.
Ref<IXMLDOMNode> Renamed(const Ref<IXMLDOMNode>& Old, StringView Name) {
  const Ref<IXMLDOMNode> New = NewRelaxNGElement(Old, Name);
  const Ref<IXMLDOMElement> Target = AsElement(New);
  const Ref<IXMLDOMNamedNodeMap> Attributes = Old->Get_attributes();
  std::vector<std::pair<String, String>> Declarations, Others;
  for (Integer I = 0, N = Attributes->Get_length(); I < N; ++I) {
    const Ref<IXMLDOMNode> A = Attributes->Get_item(I);
    const String Name_ = A->Get_nodeName();
    (XMLNSAttributeKind(Name_) != 0 ? Declarations : Others).emplace_back(Name_, A->Get_text());
  }
  for (const auto& List : {Declarations, Others})
    for (const auto& [AttributeName, Value] : List) Target->setAttribute(AttributeName, TyDOMVariant(Value));
  MoveXMLDOMChildren(Old, New, nullptr);
  const Ref<IXMLDOMNode> Parent = Old->Get_parentNode();
  if (Parent && Parent->Get_nodeType() == NODE_ELEMENT) Parent->replaceChild(New, Old);
  return New;
}

class TyRelaxNGLoader {
 public:
  Ref<IyFastStringDictionary> LoadedURLs = New<CyFastStringDictionary>();
  Ref<IyFastStringAssoc> NamespacePrefixes = New<CyFastStringAssoc>();

  Ref<IXMLDOMElement> Load(StringView URL, const Ref<IyInputStream>& InputStream) {
    const Ref<IXMLDOMDocument2> Doc = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
    Doc->Set_resolveExternals(false);
    Doc->Set_validateOnParse(false);
    Doc->setProperty(u"NewParser", TyDOMVariant(true));
    Doc->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
    Doc->setProperty(u"SelectionNamespaces",
                     TyDOMVariant(String(u"xmlns:relaxng=\"") + String(RelaxNGNamespace) + u"\" xmlns:a=\"" +
                                  String(RelaxNGAnnotationsNamespace) + u"\""));
    if (CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Doc, URL, InputStream)) {
      if (const Ref<IXMLDOMElement> Root = Doc->Get_documentElement()) return Root;
    }
    try {
      throw QuillException(CyXMLError::Create_FFF(URL, Doc->Get_parseError())->getLongDisplayMessage());
    } catch (const QuillException& Inner) {
      throw QuillException(u"Cannot load Relax NG Schema \"%s\".", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)},
                           Inner);
    }
  }

  Ref<IXMLDOMElement> LoadFromURL(StringView URL) {
    Ref<IyInputStream> Stream;
    try {
      Stream = OpenGrammarSource(New<CyURL>(URL));
    } catch (const std::exception& E) {
      throw QuillException(u"Cannot load Relax NG Schema \"%s\".", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E);
    }
    return Load(URL, Stream);
  }

  // Loads, simplifies and answers the referenced schema at U; a URL that is
  // being loaded already (a cycle) fails.
  Ref<IXMLDOMNode> LoadReferenced(StringView U, TyRelaxNGDocumentRole Role) {
    // The schema that names U decides whether it may be read (a schema on
    // a server reads only its own server's, a local one servers under the
    // network rule).
    if (!_Loading.empty()) {
      try {
        CheckGrammarPart(_Loading.back(), U);
      } catch (const std::exception& E) {
        throw QuillException(u"Cannot load Relax NG Schema \"%s\".", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(U)}, E);
      }
    }
    LoadedURLs->Insert(String(U));
    if (std::find(_Loading.begin(), _Loading.end(), U) != _Loading.end())
      throw QuillException(u"Relax NG Schema \"%s\" includes or references itself.",
                           {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(U)});
    const Ref<IXMLDOMNode> X = LoadFromURL(U);
    Simplify(X, U, Role);
    return X;
  }

  // Each step works on the elements one walk found before it; a walk is
  // made again only where a step before it added elements the next one
  // needs (referenced schemas, name elements).
  void Simplify(const Ref<IXMLDOMNode>& R, StringView B, TyRelaxNGDocumentRole Role) {
    _Loading.emplace_back(B);
    {
      std::vector<TyNodes> Found(4);
      // data and value elements without datatypeLibrary take the nearest
      // ancestor's (a value set here is the one their descendants inherit
      // anyway).
      TyInheritedAttribute Library{Inherited(R, u"datatypeLibrary", true), {}};
      WalkWithAttributes(
          R, {u"data", u"value", u"externalRef", u"include"}, {u"datatypeLibrary"},
          [&](size_t Index, Integer Depth, const Ref<IXMLDOMNode>& Element, const String* const* Values) {
            const String& Value = Library.Enter(Depth, Values[0]);
            if (Index >= Found.size()) return true;
            Found[Index].push_back(Element);
            if (Index < 2 && !Values[0]) AsElement(Element)->setAttribute(u"datatypeLibrary", TyDOMVariant(Value));
            return true;
          });
      MakeReferencesAbsolute(Found[2], Found[3], B);
      ExpandExternalRefs(R, Found[2]);
      // A referenced schema brings its includes along.
      if (Role != rnExternalRef) ExpandIncludes(Found[2].empty() ? Found[3] : FindRelaxNG(R, {u"include"})[0]);
    }
    if (Role == rnMain) {
      std::vector<TyNodes> Found(6);
      // Attribute and element patterns with their name and ns attributes.
      std::vector<TyNamedPattern> Named[2];
      WalkWithAttributes(R, {u"attribute", u"element", u"div", u"define", u"mixed", u"grammar"}, {u"name", u"ns"},
                         [&](size_t Index, Integer, const Ref<IXMLDOMNode>& Element, const String* const* Values) {
                           if (Index >= Found.size()) return true;
                           Found[Index].push_back(Element);
                           if (Index < 2 && Values[0])
                             Named[Index].push_back({Element, *Values[0], Values[1] != nullptr});
                           return true;
                         });
      MoveNamesIntoElements(Named[0], Named[1]);
      TyNodes Names;
      // name, nsName and value elements without ns take the nearest
      // ancestor's.
      TyInheritedAttribute NS{Inherited(R, u"ns", true), {}};
      WalkWithAttributes(
          R, {u"name", u"nsName", u"value"}, {u"ns"},
          [&](size_t Index, Integer Depth, const Ref<IXMLDOMNode>& Element, const String* const* Values) {
            const String& Value = NS.Enter(Depth, Values[0]);
            if (Index >= 3) return true;
            if (Index == 0) Names.push_back(Element);
            if (!Values[0]) AsElement(Element)->setAttribute(u"ns", TyDOMVariant(Value));
            return true;
          });
      ResolveQualifiedNames(Names);
      for (const Ref<IXMLDOMNode>& Div : Found[2]) DissolveElement(Div);
      for (const Ref<IXMLDOMNode>& Define : Found[3]) WrapChildren(Define, u"group");
      for (const Ref<IXMLDOMNode>& Mixed : Found[4]) WrapChildren(Mixed, u"group");
      MixedToInterleave(Found[4]);
      TyNodes Grammars;
      if (IsRelaxNGElement(R, u"grammar")) Grammars.push_back(R);
      Grammars.insert(Grammars.end(), Found[5].begin(), Found[5].end());
      CombineAll(Grammars);
    }
    _Loading.pop_back();
  }

 private:
  static void MakeReferencesAbsolute(const TyNodes& ExternalRefs, const TyNodes& Includes, StringView B) {
    for (const TyNodes* List : {&ExternalRefs, &Includes})
      for (const Ref<IXMLDOMNode>& N : *List)
        AsElement(N)->setAttribute(u"href", TyDOMVariant(CyURLSyntax::Combine(B, AttributeOf(N, u"href"))));
  }

  void ExpandExternalRefs(const Ref<IXMLDOMNode>& R, const TyNodes& ExternalRefs) {
    for (const Ref<IXMLDOMNode>& E : ExternalRefs) {
      const String U = AttributeOf(E, u"href");
      const Ref<IXMLDOMNode> X = LoadReferenced(U, rnExternalRef);
      if (HasAttribute(R, u"ns") && !HasAttribute(X, u"ns"))
        AsElement(X)->setAttribute(u"ns", TyDOMVariant(AttributeOf(R, u"ns")));
      const Ref<IXMLDOMNode> Parent = E->Get_parentNode();
      if (!Parent) throw QuillException(u"Cannot remove node.");
      Parent->replaceChild(X, E);
    }
  }

  void ExpandIncludes(const TyNodes& Includes) {
    for (Ref<IXMLDOMNode> I : Includes) {
      const String U = AttributeOf(I, u"href");
      Ref<IXMLDOMNode> G = LoadReferenced(U, rnInclude);
      if (!FindRelaxNG(I, {u"start"}, true)[0].empty()) {
        const TyNodes Starts = FindRelaxNG(G, {u"start"}, true)[0];
        if (Starts.empty())
          throw QuillException(u"Included grammar \"%s\" is missing <start>.",
                               {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(U))});
        for (const Ref<IXMLDOMNode>& S : Starts) RemoveXMLDOMNode(S);
      }
      const TyNodes IncludedDefines = FindRelaxNG(G, {u"define"}, true)[0];
      const TyNodes Overrides = FindRelaxNG(I, {u"define"}, true)[0];
      for (const Ref<IXMLDOMNode>& D : Overrides) {
        const String N = AttributeOf(D, u"name");
        const TyNodes Overridden = Named(IncludedDefines, N);
        if (Overridden.empty())
          throw QuillException(u"Included grammar \"%s\" is missing <define name=\"%s\">.",
                               {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(U)), N});
        for (const Ref<IXMLDOMNode>& O : Overridden)
          if (O->Get_parentNode()) RemoveXMLDOMNode(O);
      }
      I = Renamed(I, u"div");
      AsElement(I)->removeAttribute(u"href");
      G = Renamed(G, u"div");
      I->insertBefore(G, I->Get_firstChild() ? TyDOMVariant(Ref<IyObject>(I->Get_firstChild())) : TyDOMVariant());
    }
  }

  // An attribute or element pattern with a name attribute: its value and
  // whether the pattern has ns.
  struct TyNamedPattern {
    Ref<IXMLDOMNode> Node;
    String Name;
    bool HasNS;
  };

  static void MoveNamesIntoElements(const std::vector<TyNamedPattern>& Attributes,
                                    const std::vector<TyNamedPattern>& Elements) {
    for (const std::vector<TyNamedPattern>* List : {&Attributes, &Elements}) {
      const bool IsAttribute = List == &Attributes;
      for (const auto& [N, Text, HasNS] : *List) {
        const Ref<IXMLDOMElement> E = AsElement(N);
        const Ref<IXMLDOMNode> Name = NewRelaxNGElement(N, u"name");
        Name->appendChild(N->Get_ownerDocument()->createTextNode(Text));
        E->removeAttribute(u"name");
        N->insertBefore(Name, N->Get_firstChild() ? TyDOMVariant(Ref<IyObject>(N->Get_firstChild())) : TyDOMVariant());
        if (IsAttribute && !HasNS) AsElement(Name)->setAttribute(u"ns", TyDOMVariant(String()));
      }
    }
  }

  // The names whose first text holds a colon.
  void ResolveQualifiedNames(const TyNodes& Names) {
    TyNodes Qualified;
    for (const Ref<IXMLDOMNode>& M : Names)
      for (Ref<IXMLDOMNode> C = M->Get_firstChild(); C; C = C->Get_nextSibling()) {
        const TyDOMNodeType Type = C->Get_nodeType();
        if (Type != NODE_TEXT && Type != NODE_CDATA_SECTION) continue;
        if (RelaxNGLoaderText(C->Get_nodeValue()).find(u':') != String::npos) Qualified.push_back(M);
        break;
      }
    for (const Ref<IXMLDOMNode>& M : Qualified) {
      const Ref<IXMLDOMNode> TextNode = M->Get_firstChild();
      String Prefix, Local;
      SplitQName(RelaxNGLoaderText(TextNode->Get_nodeValue()), Prefix, Local);
      TextNode->Set_nodeValue(TyDOMVariant(Local));
      const String Declaration = u"xmlns:" + Prefix;
      String URI;
      if (HasInherited(M, Declaration)) URI = Inherited(M, Declaration, true);
      else if (Prefix == u"xml") URI = XMLNamespace;
      else throw QuillException(u"Undeclared namespace prefix \"%s\".", {Prefix});
      AsElement(M)->setAttribute(u"ns", TyDOMVariant(URI));
      NamespacePrefixes->setValuesByID(URI, Prefix);
    }
  }

  static void MixedToInterleave(const TyNodes& Mixed) {
    for (const Ref<IXMLDOMNode>& M : Mixed) {
      const Ref<IXMLDOMNode> TextPattern = NewRelaxNGElement(M, u"text");
      Renamed(M, u"interleave")->appendChild(TextPattern);
    }
  }

  // Each definition is merged into the one of its name before it, from
  // the back, so all of one name end in the first; the same for start.
  // The direct children of a grammar are its own, so one pass over them
  // gives every name's definitions in document order.
  static void CombineAll(const TyNodes& Grammars) {
    for (const Ref<IXMLDOMNode>& GR : Grammars) {
      std::vector<std::pair<Ref<IXMLDOMNode>, String>> Defines;
      TyNodes Starts;
      std::map<String, TyNodes> ByName;
      // The grammar's element children only (the walk enters none).
      WalkWithAttributes(GR, {u"define", u"start"}, {u"name"},
                         [&](size_t Index, Integer, const Ref<IXMLDOMNode>& C, const String* const* Values) {
                           if (Index == 0) {
                             Defines.emplace_back(C, Values[0] ? *Values[0] : String());
                             ByName[Defines.back().second].push_back(C);
                           } else if (Index == 1) {
                             Starts.push_back(C);
                           }
                           return false;
                         });
      for (auto D = Defines.rbegin(); D != Defines.rend(); ++D) {
        TyNodes& Same = ByName[D->second];
        if (Same.size() > 1) Combine(Same[Same.size() - 2], D->first);
        Same.pop_back();
      }
      while (Starts.size() > 1) {
        Combine(Starts[Starts.size() - 2], Starts.back());
        Starts.pop_back();
      }
    }
  }

  // Merges the later element L into the earlier E.
  static void Combine(const Ref<IXMLDOMNode>& E, const Ref<IXMLDOMNode>& L) {
    const String C1 = AttributeOf(E, u"combine"), C2 = AttributeOf(L, u"combine");
    const String C = !C1.empty() ? C1 : C2;
    if (!C.empty()) {
      if (C != u"choice" && C != u"interleave") throw QuillException(u"Cannot combine.");
      MoveChildrenWithinTree(L, E, nullptr);
      RemoveXMLDOMNode(L);
      WrapChildren(E, C);
    } else {
      RemoveXMLDOMChildren(E);
      CopyXMLDOMAttributes(L, E);
      MoveChildrenWithinTree(L, E, nullptr);
      RemoveXMLDOMNode(L);
    }
  }

  std::vector<String> _Loading;
};
}  // namespace

String AttributeOf(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E ? RelaxNGLoaderText(E->getAttribute(Name)) : String();
}

bool HasAttribute(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E && E->getAttributeNode(Name) != nullptr;
}

std::vector<Ref<IXMLDOMNode>> SelectNodes(const Ref<IXMLDOMNode>& Context, StringView XPath) {
  std::vector<Ref<IXMLDOMNode>> Out;
  const Ref<IXMLDOMNodeList> List = Context->selectNodes(XPath);
  const Integer Count = List->Get_length();
  Out.reserve(static_cast<size_t>(Count));
  for (Integer I = 0; I < Count; ++I) Out.push_back(List->Get_item(I));
  return Out;
}

bool IsRelaxNGElement(const Ref<IXMLDOMNode>& Node, StringView LocalName) {
  return Node && Node->Get_nodeType() == NODE_ELEMENT && Node->Get_baseName() == LocalName &&
         Node->Get_namespaceURI() == RelaxNGNamespace;
}

Ref<IXMLDOMNode> GrammarOfNode(Ref<IXMLDOMNode> Node) {
  for (; Node; Node = Node->Get_parentNode())
    if (IsRelaxNGElement(Node, u"grammar")) return Node;
  return nullptr;
}

Ref<IXMLDOMElement> LoadSimplifiedRelaxNGSchema(StringView URL, const Ref<IyInputStream>& InputStream,
                                                Ref<IyFastStringDictionary>& LoadedURLs,
                                                Ref<IyFastStringAssoc>& NamespacePrefixes) {
  TyRelaxNGLoader Loader;
  const Ref<IXMLDOMElement> R = Loader.Load(URL, InputStream);
  Loader.LoadedURLs->Insert(String(URL));
  Loader.Simplify(R, URL, rnMain);
  LoadedURLs = Loader.LoadedURLs;
  NamespacePrefixes = Loader.NamespacePrefixes;
  return R;
}
