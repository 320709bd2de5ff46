#include "Grammars/RelaxNGLoader_y.h"

#include <algorithm>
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

namespace {
constexpr StringView XMLNamespace = u"http://www.w3.org/XML/1998/namespace";

using TyNodes = std::vector<Ref<IXMLDOMNode>>;

String RelaxNGLoaderText(const TyDOMVariant& V) {
  const String* S = std::get_if<String>(&V);
  return S ? *S : String();
}

Ref<IXMLDOMElement> AsElement(const Ref<IXMLDOMNode>& Node) { return QueryOrRaise<IXMLDOMElement>(Node); }

TyNodes RelaxNGLoaderSelect(const Ref<IXMLDOMNode>& Context, StringView XPath) { return SelectNodes(Context, XPath); }

// The nodes of the selection whose grammar is Context's own: the inside of
// nested grammars is left out.
TyNodes SelectInSameGrammar(const Ref<IXMLDOMNode>& Context, StringView XPath) {
  const Ref<IXMLDOMNode> Grammar = GrammarOfNode(Context);
  TyNodes Out;
  for (const Ref<IXMLDOMNode>& Node : RelaxNGLoaderSelect(Context, XPath))
    if (GrammarOfNode(Node) == Grammar) Out.push_back(Node);
  return Out;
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

Ref<IXMLDOMNode> NewRelaxNGElement(const Ref<IXMLDOMNode>& Near, StringView LocalName) {
  return Near->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), LocalName, RelaxNGNamespace);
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
    LoadedURLs->Insert(String(U));
    if (std::find(_Loading.begin(), _Loading.end(), U) != _Loading.end())
      throw QuillException(u"Relax NG Schema \"%s\" includes or references itself.",
                           {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(U)});
    const Ref<IXMLDOMNode> X = LoadFromURL(U);
    Simplify(X, U, Role);
    return X;
  }

  void Simplify(const Ref<IXMLDOMNode>& R, StringView B, TyRelaxNGDocumentRole Role) {
    _Loading.emplace_back(B);
    InheritDatatypeLibraries(R);
    MakeReferencesAbsolute(R, B);
    ExpandExternalRefs(R);
    if (Role != rnExternalRef) ExpandIncludes(R);
    if (Role == rnMain) {
      MoveNamesIntoElements(R);
      InheritNamespaces(R);
      ResolveQualifiedNames(R);
      ReplaceXMLDOMNodesByChildren(R->selectNodes(u".//relaxng:div"));
      WrapXMLDOMChildrenOfNodes(R->selectNodes(u".//relaxng:define"), u"group", RelaxNGNamespace);
      WrapXMLDOMChildrenOfNodes(R->selectNodes(u".//relaxng:mixed"), u"group", RelaxNGNamespace);
      MixedToInterleave(R);
      CombineAll(R);
    }
    _Loading.pop_back();
  }

 private:
  static void InheritDatatypeLibraries(const Ref<IXMLDOMNode>& R) {
    for (StringView XPath : {u".//relaxng:data", u".//relaxng:value"})
      for (const Ref<IXMLDOMNode>& N : RelaxNGLoaderSelect(R, XPath))
        if (!HasAttribute(N, u"datatypeLibrary"))
          AsElement(N)->setAttribute(u"datatypeLibrary", TyDOMVariant(Inherited(N, u"datatypeLibrary", false)));
  }

  static void MakeReferencesAbsolute(const Ref<IXMLDOMNode>& R, StringView B) {
    for (StringView XPath : {u".//relaxng:externalRef", u".//relaxng:include"})
      for (const Ref<IXMLDOMNode>& N : RelaxNGLoaderSelect(R, XPath))
        AsElement(N)->setAttribute(u"href", TyDOMVariant(CyURLSyntax::Combine(B, AttributeOf(N, u"href"))));
  }

  void ExpandExternalRefs(const Ref<IXMLDOMNode>& R) {
    for (const Ref<IXMLDOMNode>& E : RelaxNGLoaderSelect(R, u".//relaxng:externalRef")) {
      const String U = AttributeOf(E, u"href");
      const Ref<IXMLDOMNode> X = LoadReferenced(U, rnExternalRef);
      if (HasAttribute(R, u"ns") && !HasAttribute(X, u"ns"))
        AsElement(X)->setAttribute(u"ns", TyDOMVariant(AttributeOf(R, u"ns")));
      const Ref<IXMLDOMNode> Parent = E->Get_parentNode();
      if (!Parent) throw QuillException(u"Cannot remove node.");
      Parent->replaceChild(X, E);
    }
  }

  void ExpandIncludes(const Ref<IXMLDOMNode>& R) {
    for (Ref<IXMLDOMNode> I : RelaxNGLoaderSelect(R, u".//relaxng:include")) {
      const String U = AttributeOf(I, u"href");
      Ref<IXMLDOMNode> G = LoadReferenced(U, rnInclude);
      if (!SelectInSameGrammar(I, u".//relaxng:start").empty()) {
        const TyNodes Starts = SelectInSameGrammar(G, u".//relaxng:start");
        if (Starts.empty())
          throw QuillException(u"Included grammar \"%s\" is missing <start>.",
                               {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(U))});
        for (const Ref<IXMLDOMNode>& S : Starts) RemoveXMLDOMNode(S);
      }
      const TyNodes IncludedDefines = SelectInSameGrammar(G, u".//relaxng:define");
      for (const Ref<IXMLDOMNode>& D : SelectInSameGrammar(I, u".//relaxng:define")) {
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

  static void MoveNamesIntoElements(const Ref<IXMLDOMNode>& R) {
    for (StringView XPath : {u".//relaxng:attribute[@name]", u".//relaxng:element[@name]"}) {
      const bool IsAttribute = XPath == u".//relaxng:attribute[@name]";
      for (const Ref<IXMLDOMNode>& N : RelaxNGLoaderSelect(R, XPath)) {
        const Ref<IXMLDOMElement> E = AsElement(N);
        const Ref<IXMLDOMNode> Name = NewRelaxNGElement(N, u"name");
        Name->appendChild(N->Get_ownerDocument()->createTextNode(RelaxNGLoaderText(E->getAttribute(u"name"))));
        E->removeAttribute(u"name");
        N->insertBefore(Name, N->Get_firstChild() ? TyDOMVariant(Ref<IyObject>(N->Get_firstChild())) : TyDOMVariant());
        if (IsAttribute && !HasAttribute(N, u"ns")) AsElement(Name)->setAttribute(u"ns", TyDOMVariant(String()));
      }
    }
  }

  static void InheritNamespaces(const Ref<IXMLDOMNode>& R) {
    for (StringView XPath :
         {u".//relaxng:name[not(@ns)]", u".//relaxng:nsName[not(@ns)]", u".//relaxng:value[not(@ns)]"})
      for (const Ref<IXMLDOMNode>& N : RelaxNGLoaderSelect(R, XPath))
        AsElement(N)->setAttribute(u"ns", TyDOMVariant(Inherited(N, u"ns", false)));
  }

  void ResolveQualifiedNames(const Ref<IXMLDOMNode>& R) {
    for (const Ref<IXMLDOMNode>& M : RelaxNGLoaderSelect(R, u".//relaxng:name[contains(text(), \":\")]")) {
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

  static void MixedToInterleave(const Ref<IXMLDOMNode>& R) {
    for (const Ref<IXMLDOMNode>& M : RelaxNGLoaderSelect(R, u".//relaxng:mixed")) {
      const Ref<IXMLDOMNode> TextPattern = NewRelaxNGElement(M, u"text");
      Renamed(M, u"interleave")->appendChild(TextPattern);
    }
  }

  // Each definition is merged into the one of its name before it, from
  // the back, so all of one name end in the first; the same for start.
  // The direct children of a grammar are its own, so one pass over them
  // gives every name's definitions in document order.
  static void CombineAll(const Ref<IXMLDOMNode>& R) {
    for (const Ref<IXMLDOMNode>& GR : RelaxNGLoaderSelect(R, u"//relaxng:grammar")) {
      TyNodes Defines, Starts;
      std::map<String, TyNodes> ByName;
      for (Ref<IXMLDOMNode> C = GR->Get_firstChild(); C; C = C->Get_nextSibling()) {
        if (IsRelaxNGElement(C, u"define")) {
          Defines.push_back(C);
          ByName[AttributeOf(C, u"name")].push_back(C);
        } else if (IsRelaxNGElement(C, u"start")) {
          Starts.push_back(C);
        }
      }
      for (auto D = Defines.rbegin(); D != Defines.rend(); ++D) {
        TyNodes& Same = ByName[AttributeOf(*D, u"name")];
        if (Same.size() > 1) Combine(Same[Same.size() - 2], *D);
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
      MoveXMLDOMChildren(L, E, nullptr);
      RemoveXMLDOMNode(L);
      WrapXMLDOMChildren(E, C, RelaxNGNamespace);
    } else {
      RemoveXMLDOMChildren(E);
      CopyXMLDOMAttributes(L, E);
      MoveXMLDOMChildren(L, E, nullptr);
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
