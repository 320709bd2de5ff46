#include "Grammars/XSD2Syntax_xT.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

#include "Grammars/GrammarSources_y.h"
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLs_y.h"
#include "System/NoPeekMessageW_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/InMemoryInputStream_y.h"
#include "XML/MSXML6_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLNames_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"

namespace {

String IntToStr(Integer N) { return UTF8ToCharStrict(std::to_string(N)); }

String MessageOf(const std::exception& E) {
  if (const auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

String Attribute(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Node);
  return E ? DOMVariantToStr(E->getAttribute(Name)) : String();
}

// Every node the XPath selects, taken before any is changed.
std::vector<Ref<IXMLDOMNode>> Select(const Ref<IXMLDOMDocument2>& Document, StringView XPath) {
  std::vector<Ref<IXMLDOMNode>> Nodes;
  const Ref<IXMLDOMNodeList> List = Document->selectNodes(XPath);
  for (Ref<IXMLDOMNode> N = List ? List->nextNode() : nullptr; N; N = List->nextNode()) Nodes.push_back(N);
  return Nodes;
}

// The XML Schema 1.1 attributes (by element) and elements the compiler
// does not take.
constexpr std::pair<StringView, StringView> XMLSchema11Attributes[] = {
    {u"any", u"notNamespace"},
    {u"any", u"notQName"},
    {u"anyAttribute", u"notQName"},
    {u"attribute", u"inheritable"},
    {u"attribute", u"targetNamespace"},
    {u"complexType", u"defaultAttributesApply"},
    {u"element", u"targetNamespace"},
    {u"schema", u"defaultAttributes"},
    {u"schema", u"xpathDefaultNamespace"},
};
constexpr StringView XMLSchema11Elements[] = {u"alternative",      u"assert",      u"assertion", u"defaultOpenContent",
                                              u"explicitTimezone", u"openContent", u"override"};

// Trimmed, with every line break and tab one space.
String NormalizeTargetNamespace(StringView Text) {
  String Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    Out += Text[I] == u'\r' || Text[I] == u'\n' || Text[I] == u'\t' ? u' ' : Text[I];
  }
  const size_t First = Out.find_first_not_of(u' ');
  if (First == String::npos) return {};
  return Out.substr(First, Out.find_last_not_of(u' ') - First + 1);
}

}  // namespace

bool TxXSD2Syntax::RepairSchemaDocument(const Ref<IXMLDOMDocument2>& Document, String& TargetNamespace,
                                        StringView Text) {
  Document->setProperty(u"SelectionLanguage", String(u"XPath"));
  Document->setProperty(u"SelectionNamespaces", u"xmlns:xs='" + String(NamespaceXMLSchema) + u"'");
  // A name the document's text does not hold names nothing in it: the
  // search for it is left out (every search walks the whole document).
  // The names are ASCII: they are looked for in a one-byte copy of the
  // text (any other character a byte no name holds), by the library's
  // vector search.
  std::string Narrow(Text.size(), '\0');
  for (size_t I = 0; I < Text.size(); ++I) Narrow[I] = Text[I] < 0x80 ? char(Text[I]) : '\x80';
  // The name counts only where markup can give it: an element's name right
  // after '<' or a prefix's ':', an attribute's after white space (';' for
  // both, where a character reference in an entity's text stands for the
  // character before). A name met only in values, text or other names
  // (DocBook's "stepalternatives", an attribute named "override") costs no
  // search.
  const auto HoldsAfter = [&](StringView Name, std::string_view Before) {
    std::string Bytes;
    for (const Char C : Name) Bytes += char(C);
    for (const char* At = Narrow.data(); At;) {
      const char* Found =
          static_cast<const char*>(memmem(At, size_t(Narrow.data() + Narrow.size() - At), Bytes.data(), Bytes.size()));
      if (!Found) return false;
      if (Found > Narrow.data() && Before.find(Found[-1]) != std::string_view::npos) return true;
      At = Found + 1;
    }
    return false;
  };
  const auto HoldsElement = [&](StringView Name) { return HoldsAfter(Name, "<:;"); };
  const auto HoldsAttribute = [&](StringView Name) { return HoldsAfter(Name, " \t\r\n;"); };
  // Whether every start tag of the name in the text surely passes Passes
  // (given the tag's text after the name, up to its '>' or the text's
  // end, and what follows it): then a search for the tags that do not
  // pass finds none and is left out. A name that may stand in markup some
  // other way (after a character reference) counts as not passing.
  const auto EveryTagPasses = [&](StringView Name, const auto& Passes) {
    std::string Bytes;
    for (const Char C : Name) Bytes += char(C);
    const auto Space = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
    const auto NameChar = [](char C) {
      return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' ||
             C == '.' || C == '\x80';
    };
    const std::string_view T = Narrow;
    for (size_t At = T.find(Bytes); At != std::string_view::npos; At = T.find(Bytes, At + 1)) {
      if (At == 0) continue;
      size_t Start = At;  // where the qualified name begins
      if (T[At - 1] == ':') {
        Start = At - 1;
        while (Start > 0 && NameChar(T[Start - 1])) --Start;
      }
      if (Start == 0) continue;
      if (T[Start - 1] == ';') return false;
      if (T[Start - 1] != '<') continue;
      size_t End = At + Bytes.size();
      if (End < T.size() && !Space(T[End]) && T[End] != '/' && T[End] != '>') continue;
      // The tag's end, past quoted values.
      size_t Close = End;
      for (char Quote = 0; Close < T.size(); ++Close) {
        if (Quote) {
          if (T[Close] == Quote) Quote = 0;
        } else if (T[Close] == '"' || T[Close] == '\'') {
          Quote = T[Close];
        } else if (T[Close] == '>') {
          break;
        }
      }
      if (Close >= T.size() || !Passes(T.substr(End, Close - End), T.substr(Close + 1))) return false;
    }
    return true;
  };
  // The searches go down the descendant axis: "//name[test]" has the XPath
  // engine gather every node of the document first and test the children
  // of each, where the descendant axis tests each element once.
  bool Changed = false;
  // An import without a location: the schema the catalogs know for its
  // namespace.
  // Every import that names its location in its tag needs nothing.
  const auto NamesLocation = [](std::string_view Tag, std::string_view) {
    const auto Space = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
    char Quote = 0;
    for (size_t I = 0; I < Tag.size(); ++I) {
      if (Quote) {
        if (Tag[I] == Quote) Quote = 0;
      } else if (Tag[I] == '"' || Tag[I] == '\'') {
        Quote = Tag[I];
      } else if (Space(Tag[I]) && Tag.substr(I + 1, 14) == "schemaLocation") {
        size_t After = I + 15;
        while (After < Tag.size() && Space(Tag[After])) ++After;
        if (After < Tag.size() && Tag[After] == '=') return true;
      }
    }
    return false;
  };
  if (HoldsElement(u"import") && !EveryTagPasses(u"import", NamesLocation))
    for (const Ref<IXMLDOMNode>& Import :
         Select(Document, u"/descendant::xs:import[@namespace and not(@schemaLocation)]")) {
      const String Location = ResolverInstance()->ResolveNamespaceURLToURL(Attribute(Import, u"namespace"), u"");
      if (Location.empty()) continue;
      QueryOrRaise<IXMLDOMElement>(Import)->setAttribute(u"schemaLocation", Location);
      Changed = true;
    }
  const Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  // A "targetNamespace" written once where an attribute's name can stand
  // (after white space, or ';' of a character reference), where the
  // document element has one, is the document element's: no other element
  // has one. Without a document type declaration, whose attribute defaults
  // could give one to every element. Names and values that only hold the
  // word (the schema for schemas declares an attribute of that name) do
  // not count.
  const bool TargetNamespaceOnRootOnly = [&] {
    if (!Root || !Root->getAttributeNode(u"targetNamespace") || memmem(Narrow.data(), Narrow.size(), "<!DOCTYPE", 9))
      return false;
    size_t Count = 0;
    for (const char* At = Narrow.data(); Count < 2;) {
      const char* Found =
          static_cast<const char*>(memmem(At, size_t(Narrow.data() + Narrow.size() - At), "targetNamespace", 15));
      if (!Found) break;
      if (Found > Narrow.data() && std::string_view(" \t\r\n;").find(Found[-1]) != std::string_view::npos) ++Count;
      At = Found + 1;
    }
    return Count == 1;
  }();
  const std::vector<Ref<IXMLDOMNode>> InstanceTarget =
      Select(Document, u"/xs:schema[@targetNamespace='" + String(NamespaceXMLSchemaInstance) + u"']");
  if (InstanceTarget.size() == 1 || !Select(Document, u"/xs:schema[@targetNamespace='']").empty()) {
    Root->removeAttribute(u"targetNamespace");
    TargetNamespace.clear();
    Changed = true;
  }
  // An empty choice allows empty content, as an empty sequence does.
  // A choice whose tag is followed by a child element's tag (white space
  // between is not kept) is not empty.
  const auto HasChildElement = [](std::string_view Tag, std::string_view After) {
    if (!Tag.empty() && Tag.back() == '/') return false;
    const size_t First = After.find_first_not_of(" \t\r\n");
    if (First == std::string_view::npos || After[First] != '<' || First + 1 >= After.size()) return false;
    const char C = After[First + 1];
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || C == ':' || C == '\x80';
  };
  if (HoldsElement(u"choice") && !EveryTagPasses(u"choice", HasChildElement))
    for (const Ref<IXMLDOMNode>& Choice : Select(Document, u"/descendant::xs:choice[not(node())]")) {
      Choice->Get_parentNode()->replaceChild(
          Document->createNode(TyDOMVariant(Integer(NODE_ELEMENT)),
                               Choice->Get_nodeName().substr(0, Choice->Get_nodeName().find(u':') + 1) + u"sequence",
                               NamespaceXMLSchema),
          Choice);
      Changed = true;
    }
  if (HoldsElement(u"whiteSpace"))
    for (const Ref<IXMLDOMNode>& WhiteSpace : Select(Document, u"/descendant::xs:whiteSpace[parent::xs:restriction]")) {
      WhiteSpace->Get_parentNode()->removeChild(WhiteSpace);
      Changed = true;
    }
  // XML Schema 1.1 attributes and elements are left out.
  for (const auto& [Element, Name] : XMLSchema11Attributes) {
    if (!HoldsElement(Element) || !HoldsAttribute(Name)) continue;
    if (Name == u"targetNamespace" && TargetNamespaceOnRootOnly) continue;
    for (const Ref<IXMLDOMNode>& Node :
         Select(Document, u"/descendant::xs:" + String(Element) + u"[@" + String(Name) + u"]")) {
      try {
        QueryOrRaise<IXMLDOMElement>(Node)->removeAttribute(Name);
        Changed = true;
      } catch (const std::exception&) {
        // An attribute that cannot go stays: the syntax is built with it.
      }
    }
  }
  for (StringView Element : XMLSchema11Elements) {
    if (!HoldsElement(Element)) continue;
    for (const Ref<IXMLDOMNode>& Node : Select(Document, u"/descendant::xs:" + String(Element)))
      if (const Ref<IXMLDOMNode> Parent = Node->Get_parentNode()) {
        Parent->removeChild(Node);
        Changed = true;
      }
  }
  return Changed;
}

namespace {

// Reads the main document without building its tree, in one pass of the
// engine's reader, and finds what the conversion takes from its tree: the
// target namespace and the namespace declarations of its element. It also
// tells whether the document needs its tree after all: when the repair
// may change it (every construct the repair looks for is noted, a choice
// as soon as it has no child element), when it holds annotations (their
// white space only texts, which the tree drops, reach the compiler's
// annotation texts), or when the reading fails (the tree's load then
// reports the error).
class TyMainDocumentScan final : public CyObject, public virtual ISAXContentHandler {
 public:
  bool NeedsDocument = false;
  bool HasRoot = false;
  String TargetNamespace;
  std::map<String, String> Prefixes;

  HRESULT putDocumentLocator(const Ref<ISAXLocator>&) override { return S_OK; }
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startPrefixMapping(StringView Prefix, StringView URI) override {
    // Of two declarations for one URI the later one counts, as where they
    // are read from the tree.
    if (!HasRoot) Prefixes[String(URI)] = String(Prefix);
    return S_OK;
  }
  HRESULT endPrefixMapping(StringView) override { return S_OK; }
  HRESULT startElement(StringView NamespaceURI, StringView LocalName, StringView,
                       const Ref<ISAXAttributes>& Attributes) override {
    if (!_Open.empty()) _Open.back() = false;
    _Open.push_back(false);
    if (!HasRoot) {
      HasRoot = true;
      Root(Attributes);
    }
    if (NamespaceURI == XMLSchemaNamespaceURI) Schema(LocalName, Attributes);
    // Nothing more to find once the tree is needed: the reading ends here.
    return NeedsDocument ? E_FAIL : S_OK;
  }
  HRESULT endElement(StringView, StringView, StringView) override {
    if (_Open.back()) NeedsDocument = true;
    _Open.pop_back();
    return NeedsDocument ? E_FAIL : S_OK;
  }
  HRESULT characters(StringView) override { return S_OK; }
  HRESULT ignorableWhitespace(StringView) override { return S_OK; }
  HRESULT processingInstruction(StringView, StringView) override { return S_OK; }
  HRESULT skippedEntity(StringView) override { return S_OK; }

 private:
  // The value of the attribute of that local name and no namespace; false
  // when the element has none.
  static bool Find(const Ref<ISAXAttributes>& Attributes, StringView Name, String* Value = nullptr) {
    const Integer Count = Attributes ? Attributes->getLength() : 0;
    for (Integer I = 0; I < Count; ++I) {
      StringView URI, Local, QName;
      String URIText, LocalText;
      if (!Attributes->getNameViews(I, URI, Local, QName)) {
        URIText = Attributes->getURI(I);
        LocalText = Attributes->getLocalName(I);
        URI = URIText;
        Local = LocalText;
      }
      if (!URI.empty() || Local != Name) continue;
      if (Value) *Value = Attributes->getValue(I);
      return true;
    }
    return false;
  }
  void Root(const Ref<ISAXAttributes>& Attributes) {
    String Value;
    if (!Find(Attributes, u"targetNamespace", &Value)) return;
    // The repair takes out a target namespace that is empty or the
    // instance namespace.
    if (Value.empty() || Value == NamespaceXMLSchemaInstance) NeedsDocument = true;
    TargetNamespace = NormalizeTargetNamespace(Value);
  }
  void Schema(StringView Name, const Ref<ISAXAttributes>& Attributes) {
    // What the repair changes, and annotations.
    static constexpr StringView Taken[] = {u"annotation", u"whiteSpace"};
    if (std::find(std::begin(Taken), std::end(Taken), Name) != std::end(Taken) ||
        std::find(std::begin(XMLSchema11Elements), std::end(XMLSchema11Elements), Name) !=
            std::end(XMLSchema11Elements)) {
      NeedsDocument = true;
    } else if (Name == u"choice") {
      _Open.back() = true;
    } else if (Name == u"import") {
      if (Find(Attributes, u"namespace") && !Find(Attributes, u"schemaLocation")) NeedsDocument = true;
    } else {
      for (const auto& [Element, Attribute] : XMLSchema11Attributes)
        if (Element == Name && Find(Attributes, Attribute)) NeedsDocument = true;
    }
  }
  // Per open element: a choice that has no child element yet.
  std::vector<bool> _Open;
};

// The document's text when its bytes are UTF-8 (after an optional
// byte-order mark, with an XML declaration of version 1.0 naming no other
// encoding, or none); nothing otherwise.
std::optional<String> UTF8DocumentText(std::string_view Bytes) {
  if (Bytes.substr(0, 3) == "\xEF\xBB\xBF") Bytes.remove_prefix(3);
  if (Bytes.substr(0, 5) == "<?xml") {
    const size_t End = Bytes.find("?>");
    if (End == std::string_view::npos) return std::nullopt;
    const std::string_view Declaration = Bytes.substr(0, End);
    const auto Pseudo = [&](std::string_view Name) -> std::optional<std::string_view> {
      const size_t At = Declaration.find(Name);
      if (At == std::string_view::npos) return std::string_view();
      size_t I = At + Name.size();
      while (I < Declaration.size() && (Declaration[I] == ' ' || Declaration[I] == '=')) ++I;
      if (I >= Declaration.size() || (Declaration[I] != '"' && Declaration[I] != '\'')) return std::nullopt;
      const size_t Close = Declaration.find(Declaration[I], I + 1);
      if (Close == std::string_view::npos) return std::nullopt;
      return Declaration.substr(I + 1, Close - I - 1);
    };
    const auto Version = Pseudo("version"), Encoding = Pseudo("encoding");
    if (!Version || *Version != "1.0" || !Encoding) return std::nullopt;
    if (!Encoding->empty() && !(Encoding->size() == 5 && strncasecmp(Encoding->data(), "utf-8", 5) == 0))
      return std::nullopt;
  } else if (Bytes.empty() || Bytes[0] != '<') {
    return std::nullopt;
  }
  try {
    return UTF8ToCharStrict(Bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool TxXSD2Syntax::ReadMainDocument(Ref<IyRewindableInputStream>& In, StringView URL, String& TargetNamespace,
                                    String& Text) {
  std::string Bytes;
  if (const Ref<IyInMemoryInputStream> M = Query<IyInMemoryInputStream>(In)) {
    // Taking the bytes leaves the stream where it is.
    try {
      Bytes = M->RestInMemory();
    } catch (const std::exception&) {
      return false;
    }
  } else {
    try {
      char Buffer[65536];
      for (Int64 Got; (Got = In->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, size_t(Got));
    } catch (const std::exception&) {
      // The usual reading meets the failure again.
      In->Rewind();
      return false;
    }
    // The usual reading takes the same bytes.
    In = New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size()));
  }
  // A document type declaration may add attributes and entities that only
  // the tree shows.
  if (memmem(Bytes.data(), Bytes.size(), "<!DOCTYPE", 9)) return false;
  std::optional<String> Decoded = UTF8DocumentText(Bytes);
  if (!Decoded) return false;
  const Ref<TyMainDocumentScan> Scan = New<TyMainDocumentScan>();
  try {
    const Ref<ISAXXMLReader> Reader = XMLEngine()->CreateSAXXMLReader();
    Reader->putFeature(u"http://xml.org/sax/features/external-general-entities", false);
    Reader->putFeature(u"http://xml.org/sax/features/external-parameter-entities", false);
    Reader->putFeature(u"ignore-character-data", true);
    Reader->putBaseURL(URL);
    Reader->putContentHandler(Ref<ISAXContentHandler>(Scan));
    Reader->parse(Ref<IyObject>(New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size()))));
  } catch (const std::exception&) {
    return false;
  }
  if (Scan->NeedsDocument || !Scan->HasRoot) return false;
  TargetNamespace = Scan->TargetNamespace;
  Text = std::move(*Decoded);
  _MainURL = URL;
  _MainPrefixes = std::move(Scan->Prefixes);
  return true;
}

bool TxXSD2Syntax::TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                                const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) {
  XMLError = nullptr;
  const String Display = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL);
  const auto NotFound = [&] {
    return CyXMLError::Create_DDD(URL, u"Cannot find XML Schema \"%s\".\r\nPlease make sure the URL is correct.",
                                  {Display});
  };
  const auto NotLoaded = [&] {
    return CyXMLError::Create_DDD(
        URL, u"Cannot load XML Schema \"%s\".\r\nPlease make sure the computer is connected to the Internet.",
        {Display});
  };
  Ref<IyRewindableInputStream> In;
  try {
    In = OpenGrammarSource(New<CyURL>(URL));
  } catch (const QuillFileNotFoundException&) {
    XMLError = NotFound();
    return false;
  } catch (const std::exception&) {
    XMLError = NotLoaded();
    return false;
  }
  try {
    String TargetNamespace, Text;
    // A document the repair leaves as it is, without annotations, goes to
    // the compiler as its own text, with no tree built, written out and
    // freed. A compilation that fails is made again from the tree, whose
    // text is what the errors' places refer to.
    const bool WithoutTree = ReadMainDocument(In, URL, TargetNamespace, Text);
    if (WithoutTree) {
      DoOpen(TargetNamespace, URL);
      TySchemaModelError Failure;
      const Ref<CyURLs> URLs = New<CyURLs>();
      if (const Ref<IySchemaModel> Model = Compile(URL, Text, URLs, Failure, true))
        return Translate(Model, URLs, Version, URL, TargetNamespace, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL);
    }
    {
      const Ref<IXMLDOMDocument2> Document = XMLEngine()->CreateDocument(false);
      Document->Set_async(false);
      Document->Set_preserveWhiteSpace(false);
      Document->Set_resolveExternals(false);
      Document->Set_validateOnParse(false);
      if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Document, URL, In)) {
        XMLError = CyXMLError::Create_FFF(URL, Document->Get_parseError());
        return false;
      }
      TargetNamespace = NormalizeTargetNamespace(Attribute(Document->Get_documentElement(), u"targetNamespace"));
      // The text the compiler reads: made again only when the repair
      // changed the document.
      Text = Document->Get_xml();
      MainDocumentPrefixes(Document, URL, Text);
      if (RepairSchemaDocument(Document, TargetNamespace, Text)) Text = Document->Get_xml();
    }
    if (!WithoutTree) DoOpen(TargetNamespace, URL);
    TySchemaModelError Failure;
    const Ref<CyURLs> URLs = New<CyURLs>();
    const Ref<IySchemaModel> Model = Compile(URL, Text, URLs, Failure, false);
    switch (Failure.Failure) {
      case smfNone:
        break;
      case smfNotFound:
        XMLError = NotFound();
        return false;
      case smfLoadFailed:
        XMLError = NotLoaded();
        return false;
      case smfInvalid:
        XMLError = CyXMLError::Create_CCC(Failure.URL.empty() ? String(URL) : Failure.URL, Failure.Line,
                                          Failure.Linepos, Failure.Reason, 0);
        return false;
    }
    if (!Model) throw QuillException(u"The XML Schema compiler answered no schema.");
    return Translate(Model, URLs, Version, URL, TargetNamespace, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL);
  } catch (const std::exception& E) {
    XMLError = CyXMLError::Create_DDD(URL, u"Unspecified XSD2Syntax error.\r\n%s", {MessageOf(E)});
    return false;
  }
}

Ref<IySchemaModel> TxXSD2Syntax::Compile(StringView URL, StringView Text, const Ref<CyURLs>& URLs,
                                         TySchemaModelError& Failure, bool Attempt) {
  // Every document the compiler reads is recorded.
  URLs->Insert(New<CyURL>(URL));
  const Ref<IyRedirectorListener> Listener =
      New<CyRedirectorListener>(New<CyFastNativeUIntDictionary>(), Ref<IyURLs>(URLs));
  const Ref<IyRedirectorListeners> Listeners = RedirectorInstance()->getListeners();
  Ref<IySchemaModel> Model;
  Listeners->Add(Listener);
  try {
    CyNoPeekMessageW::BeginNoPeekMessageW();
    try {
      Model = SchemaModelLoader().Load(URL, Text, Failure);
    } catch (...) {
      CyNoPeekMessageW::EndNoPeekMessageW();
      throw;
    }
    CyNoPeekMessageW::EndNoPeekMessageW();
  } catch (const std::exception&) {
    Listeners->Remove(Listener);
    // An attempt that fails in any way is made again the usual way.
    if (Attempt) return nullptr;
    throw;
  } catch (...) {
    Listeners->Remove(Listener);
    throw;
  }
  Listeners->Remove(Listener);
  return Attempt && Failure.Failure != smfNone ? nullptr : Model;
}

bool TxXSD2Syntax::Translate(const Ref<IySchemaModel>& Model, const Ref<CyURLs>& URLs, StringView Version,
                             StringView URL, StringView TargetNamespace, const Ref<IyBlob>& XMLSyntaxBlob,
                             const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL) {
  _XMLSyntaxWriter =
      New<TxXMLSyntaxWriter>(XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, Version, TargetNamespace, URL, u"", swXMLSchema);
  const Ref<IxXMLSyntaxWriter> Writer = _XMLSyntaxWriter;
  _XMLSyntaxWriterAttributeAnnotation = New<TxXMLSyntaxWriterAttributeAnnotation>(Writer);
  _XMLSyntaxWriterAttributeTypeAnnotation = New<TxXMLSyntaxWriterAttributeTypeAnnotation>(Writer);
  _XMLSyntaxWriterElementAnnotation = New<TxXMLSyntaxWriterElementAnnotation>(Writer);
  _XMLSyntaxWriterElementTypeAnnotation = New<TxXMLSyntaxWriterElementTypeAnnotation>(Writer);
  _GlobalTypes.clear();
  _NamelessNumbers.clear();
  _AttributeUses.clear();
  _Enumerations.clear();
  _ElementReferences.clear();
  for (Integer I = 0; I < Model->getLength(); ++I)
    if (const Ref<IySchema> Schema = Model->getSchema(Model->getNamespaceURI(I))) TranslateSchema(Schema);
  _AttributeUses.clear();
  _Enumerations.clear();
  _ElementReferences.clear();
  for (Integer I = 0; I < URLs->getCount(); ++I) _XMLSyntaxWriter->CreateSchema(URLs->getURLs(I)->getToStr());
  DoClose(TargetNamespace, URL);
  _XMLSyntaxWriter->Flush();
  return true;
}

// ------------------------------------------------------------- translation
namespace {

[[noreturn]] void UnknownKind(const Ref<IySchemaItem>& Item) {
  char Hex[16];
  std::snprintf(Hex, sizeof Hex, "%04X", unsigned(Item->getItemType()));
  throw QuillException(u"The XML Schema holds a component of an unknown kind (0x%s).", {UTF8ToCharStrict(Hex)});
}

bool IsXMLSchemaBuiltIn(const Ref<IySchemaItem>& Item) {
  return Item->getNamespaceURI() == XMLSchemaNamespaceURI && IsXSDDatatype(Item->getName());
}

// Each name read once from the model (every read copies it).
String ItemName(const Ref<IySchemaItem>& Item) {
  String Name = Item->getName();
  if (Name.empty()) return {};
  const String NamespaceURI = Item->getNamespaceURI();
  if (NamespaceURI.empty()) return Name;
  if (NamespaceURI == XMLSchemaNamespaceURI && IsXSDDatatype(Name)) return BuiltInUniversalName(Name);
  return MakeClarkName(NamespaceURI, Name);
}

Ref<IySchemaType> FirstBaseType(const Ref<IySchemaType>& Type) {
  const TySchemaItems Bases = Type->getBaseTypes();
  return Bases.empty() ? nullptr : QueryOrRaise<IySchemaType>(Bases.front());
}

bool HasNoFacet(const Ref<IySchemaType>& T) {
  return T->getLength() == -1 && T->getMinLength() == -1 && T->getMaxLength() == -1 && T->getTotalDigits() == -1 &&
         T->getFractionDigits() == -1 && T->getMinExclusive().empty() && T->getMinInclusive().empty() &&
         T->getMaxExclusive().empty() && T->getMaxInclusive().empty() && T->getPatterns().empty();
}

// The values a simple type allows when it is an enumeration: its own, those
// of a list's item or a union's members, boolean's four, or those of an
// unfaceted restriction's base; minLength and maxLength drop the values
// they exclude.
std::set<String> EnumerationValues(const Ref<IySchemaType>& Type, Integer Depth = 0) {
  if (Depth > 256) throw QuillException(u"The XML Schema's type derivations are nested too deeply.");
  std::set<String> Values;
  const auto AddOwn = [&] {
    for (const String& V : Type->getEnumeration())
      if (!V.empty()) Values.insert(V);
  };
  const Integer Variety = Type->getVariety();
  if (Variety == svList || Variety == svUnion) {
    for (const Ref<IySchemaItem>& Base : Type->getBaseTypes())
      for (const String& V : EnumerationValues(QueryOrRaise<IySchemaType>(Base), Depth + 1)) Values.insert(V);
    AddOwn();
  } else if (Variety != svAtomic || !Type->getEnumeration().empty()) {
    AddOwn();
  } else if (Type->getNamespaceURI() == XMLSchemaNamespaceURI) {
    if (Type->getName() == u"boolean") Values = {u"true", u"false", u"1", u"0"};
    return Values;
  } else {
    const Ref<IySchemaType> Base = HasNoFacet(Type) ? FirstBaseType(Type) : nullptr;
    return Base ? EnumerationValues(Base, Depth + 1) : Values;
  }
  const Integer MinLength = Type->getMinLength(), MaxLength = Type->getMaxLength();
  std::erase_if(Values, [&](const String& V) {
    return (MinLength != -1 && Integer(V.size()) < MinLength) || (MaxLength != -1 && Integer(V.size()) > MaxLength);
  });
  return Values;
}

// The built-in datatype a restriction comes from: the first XML Schema type
// up its chain of first base types ("string" past a type without base).
bool FindDatatype(Ref<IySchemaType> Type, String& Datatype) {
  for (Integer Depth = 0; Type->getNamespaceURI() != XMLSchemaNamespaceURI; ++Depth) {
    const Ref<IySchemaType> Base = Depth > 256 ? nullptr : FirstBaseType(Type);
    if (!Base) {
      Datatype = BuiltInUniversalName(u"string");
      return true;
    }
    Type = Base;
  }
  Datatype = BuiltInUniversalName(Type->getName());
  return !Type->getName().empty();
}

String Number(Integer N) { return N == -1 ? String() : IntToStr(N); }

Ref<IyFastStringDictionary> Sorted(const std::set<String>& Values) {
  const Ref<CyFastStringDictionary> D = New<CyFastStringDictionary>();
  for (const String& V : Values) D->Insert(V);
  return D;
}

}  // namespace

void TxXSD2Syntax::TranslateSchema(const Ref<IySchema>& Schema) {
  _XMLSyntaxWriter->CreateNamespace(Schema->getTargetNamespace());
  const std::vector<String> Locations = Schema->getSchemaLocations();
  if (!Locations.empty() && _MainPrefixes && Locations.front() == _MainURL) {
    for (const auto& [URI, Prefix] : *_MainPrefixes) _XMLSyntaxWriter->CreateNamespacePrefix(URI, Prefix);
  } else if (!Locations.empty() && !Locations.front().empty()) {
    const Ref<CyXSD2SyntaxPrefixCollector> Prefixes = New<CyXSD2SyntaxPrefixCollector>(Locations.front());
    for (Integer I = 0; I < Prefixes->getCount(); ++I)
      _XMLSyntaxWriter->CreateNamespacePrefix(Prefixes->getNamespaceURIs(I), Prefixes->getPrefixes(I));
  }
  for (const Ref<IySchemaItem>& A : Schema->getAttributes()) TranslateAttribute(_XMLSyntaxWriter->getAttributes(), A);
  for (const Ref<IySchemaItem>& Item : Schema->getElements()) {
    const Ref<IySchemaElement> E = QueryOrRaise<IySchemaElement>(Item);
    if (E->getIsAbstract()) {
      _XMLSyntaxWriter->AddAbstractElement(ItemName(E));
      continue;
    }
    TranslateElement(_XMLSyntaxWriter->getElements(), E);
    if (const Ref<IySchemaElement> Head = E->getSubstitutionGroup()) {
      _XMLSyntaxWriter->AddElementSubstitute(ItemName(Head), ItemName(E));
      if (!Head->getIsAbstract()) _XMLSyntaxWriter->AddElementSubstitute(ItemName(Head), ItemName(Head));
    }
  }
  for (const Ref<IySchemaItem>& T : Schema->getTypes()) TranslateGlobalType(QueryOrRaise<IySchemaType>(T));
}

void TxXSD2Syntax::MainDocumentPrefixes(const Ref<IXMLDOMDocument2>& Document, StringView URL, StringView Text) {
  _MainURL = URL;
  _MainPrefixes.reset();
  // A document type declaration may give the document element namespace
  // declarations by default, which the prefix collector's reading reports.
  const Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  if (!Root || Text.find(u"<!DOCTYPE") != StringView::npos) return;
  // The declarations come first among the attributes, in document order;
  // of two for one URI the later one counts, as in the collector.
  std::map<String, String> Prefixes;
  const Ref<IXMLDOMNamedNodeMap> Attributes = Root->Get_attributes();
  const Integer Count = Attributes ? Attributes->Get_length() : 0;
  for (Integer I = 0; I < Count; ++I) {
    const Ref<IXMLDOMNode> A = Attributes->Get_item(I);
    const String Name = A ? A->Get_nodeName() : String();
    if (Name == u"xmlns") Prefixes[DOMVariantToStr(A->Get_nodeValue())] = String();
    else if (Name.starts_with(u"xmlns:")) Prefixes[DOMVariantToStr(A->Get_nodeValue())] = Name.substr(6);
  }
  _MainPrefixes = std::move(Prefixes);
}

void TxXSD2Syntax::TranslateGlobalType(const Ref<IySchemaType>& Type) {
  if (IsXMLSchemaBuiltIn(Type) || !_GlobalTypes.insert(Type->getIdentity()).second) return;
  TranslateType(_XMLSyntaxWriter->getTypes(), Type);
}

void TxXSD2Syntax::TranslateType(const TyNode& Context, const Ref<IySchemaType>& Type) {
  if (Type->getItemType() == sikComplexType) {
    const Ref<IySchemaComplexType> Complex = QueryOrRaise<IySchemaComplexType>(Type);
    const Integer Content = Complex->getContentType();
    const TyNode Node = _XMLSyntaxWriter->CreateComplexType(Context, Content == sctEmpty || Content == sctTextOnly,
                                                            Content == sctMixed, ItemName(Type), false);
    TranslateComplexContent(Node, Complex);
  } else if (Type->getItemType() == sikSimpleType) {
    TranslateSimpleType(Context, Type);
  } else {
    UnknownKind(Type);
  }
}

Integer TxXSD2Syntax::NamelessNumber(const Ref<IySchemaItem>& Type) {
  return _NamelessNumbers.try_emplace(Type->getIdentity(), Integer(_NamelessNumbers.size()) + 1).first->second;
}

String TxXSD2Syntax::TranslateNamelessComplexType(const Ref<IySchemaComplexType>& Type, StringView NamespaceURI) {
  const String Number_ = IntToStr(NamelessNumber(Type));
  const String Name = NamespaceURI.empty() ? u"complexType_NAMELESS_" + Number_
                                           : u"{" + String(NamespaceURI) + u"}complexType_NAMELESS_" + Number_;
  if (!_GlobalTypes.insert(Type->getIdentity()).second) return Name;
  const Integer Content = Type->getContentType();
  const TyNode Node = _XMLSyntaxWriter->CreateComplexType(
      _XMLSyntaxWriter->getTypes(), Content == sctEmpty || Content == sctTextOnly, Content == sctMixed, Name, true);
  TranslateComplexContent(Node, Type);
  return Name;
}

void TxXSD2Syntax::TranslateComplexContent(const TyNode& Node, const Ref<IySchemaComplexType>& Type) {
  // The writer's complex type holds "attributes", then "model" with
  // "complex" and "simple".
  const TyNode Attributes = Node->Get_firstChild();
  const TyNode Model = Attributes ? Attributes->Get_nextSibling() : nullptr;
  const TyNode Complex = Model ? Model->Get_firstChild() : nullptr;
  const TyNode Simple = Complex ? Complex->Get_nextSibling() : nullptr;
  if (!Simple) throw QuillException(u"The syntax writer made a complex type without its sections.");
  for (const Ref<IySchemaItem>& A : Type->getAttributes()) TranslateAttribute(Attributes, A);
  switch (Type->getContentType()) {
    case sctEmpty:
      break;
    case sctTextOnly:
      TranslateSimpleType(Simple, Type);
      break;
    case sctElementOnly:
    case sctMixed:
      if (const Ref<IySchemaModelGroup> Group = Type->getContentModel()) TranslateModelGroup(Complex, Group);
      break;
    default:
      throw QuillException(u"The XML Schema holds a content type the syntax does not know.");
  }
}

IxXMLSyntaxWriter::TyNode TxXSD2Syntax::Occurrence(const TyNode& Context, const Ref<IySchemaParticle>& Particle) {
  return Occurrence(Context, Particle->getMinOccurs(), Particle->getMaxOccurs());
}

IxXMLSyntaxWriter::TyNode TxXSD2Syntax::Occurrence(const TyNode& Context, Integer Min, Integer Max) {
  if (Min == 0 && Max == 1) return _XMLSyntaxWriter->CreateGroup(Context, u"optional");
  if (Min == 1 && Max == 1) return Context;
  return _XMLSyntaxWriter->CreateRepetition(Context, Min, Max);
}

void TxXSD2Syntax::TranslateModelGroup(const TyNode& Context, const Ref<IySchemaModelGroup>& Group) {
  TyNode Node;
  switch (Group->getItemType()) {
    case sikAll:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"interleave");
      break;
    case sikChoice:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"choice");
      break;
    case sikSequence:
      Node = _XMLSyntaxWriter->CreateGroup(Occurrence(Context, Group), u"sequence");
      break;
    case sikEmptyParticle:
      Node = Context;
      break;
    case sikAny:
      return;
    default:
      UnknownKind(Group);
  }
  for (const Ref<IySchemaItem>& P : Group->getParticles()) {
    const Integer Kind = P->getItemType();
    if ((Kind & SchemaModelGroupMask) == SchemaModelGroupMask)
      TranslateModelGroup(Node, QueryOrRaise<IySchemaModelGroup>(P));
    else if (Kind == sikElement) TranslateElementParticle(Node, P);
    else if (Kind == sikAny) TranslateWildcard(Node, QueryOrRaise<IySchemaAny>(P));
    else if (Kind != sikAnyAttribute) UnknownKind(P);
  }
}

void TxXSD2Syntax::TranslateElementParticle(const TyNode& Context, const Ref<IySchemaItem>& Particle) {
  const NativeUInt Identity = Particle->getIdentity();
  if (const auto Known = _ElementReferences.find(Identity); Known != _ElementReferences.end()) {
    const TyElementReference& R = Known->second;
    _XMLSyntaxWriter->CreateElementRef(Occurrence(Context, R.Min, R.Max), R.Name);
    return;
  }
  const Ref<IySchemaElement> Element = QueryOrRaise<IySchemaElement>(Particle);
  if (Element->getIsReference())
    _ElementReferences.emplace(Identity,
                               TyElementReference{Element->getMinOccurs(), Element->getMaxOccurs(), ItemName(Element)});
  TranslateElement(Context, Element);
}

void TxXSD2Syntax::TranslateWildcard(const TyNode& Context, const Ref<IySchemaAny>& Any) {
  const std::vector<String> Namespaces = Any->getNamespaces();
  const Ref<IySchema> Schema = Any->getSchema();
  const String Target = Schema ? Schema->getTargetNamespace() : String();
  IxXMLSyntaxWriter::TyStrings Exclude, Include;
  if (Namespaces.size() == 1 && Namespaces[0] == u"##any") {
    Include = {u"##any"};
  } else if (Namespaces.size() == 1 && Namespaces[0] == u"##other") {
    Exclude = {Target.empty() ? String(u"##local") : Target};
    Include = {u"##any"};
  } else {
    for (const String& N : Namespaces) {
      if (N == u"##targetNamespace") {
        if (!Target.empty()) Include.push_back(Target);
      } else {
        Include.push_back(N);
      }
    }
  }
  _XMLSyntaxWriter->CreateAny(Occurrence(Context, Any), Exclude, Include);
}

void TxXSD2Syntax::WriteAnnotations(const Ref<IySchemaItem>& Item, const Ref<IySchemaType>& Type, bool IsElement) {
  Item->WriteAnnotation(IsElement ? Ref<ISAXContentHandler>(_XMLSyntaxWriterElementAnnotation)
                                  : Ref<ISAXContentHandler>(_XMLSyntaxWriterAttributeAnnotation));
  const Ref<ISAXContentHandler> TypeHandler = IsElement
                                                  ? Ref<ISAXContentHandler>(_XMLSyntaxWriterElementTypeAnnotation)
                                                  : Ref<ISAXContentHandler>(_XMLSyntaxWriterAttributeTypeAnnotation);
  if (Type) {
    Type->WriteAnnotation(TypeHandler);
  } else {
    TypeHandler->startDocument();
    TypeHandler->endDocument();
  }
}

void TxXSD2Syntax::TranslateFixedValue(const TyNode& Node, StringView TypeName, StringView Value) {
  // One value, also when it holds the separator of enumeration lists.
  _XMLSyntaxWriter->CreateSimpleTypeEnumerated(Node, TypeName, Sorted({String(Value)}));
}

void TxXSD2Syntax::TranslateElement(const TyNode& Context, const Ref<IySchemaElement>& Element) {
  if (Element->getIsReference()) {
    _XMLSyntaxWriter->CreateElementRef(Occurrence(Context, Element), ItemName(Element));
    return;
  }
  const Ref<IySchemaType> Type = Element->getType();
  const String Name = ItemName(Element);
  const String Fixed = Element->getFixedValue();
  if (!Fixed.empty()) {
    WriteAnnotations(Element, Type, true);
    const TyNode Node = _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Fixed);
    TranslateFixedValue(Node, u"", Fixed);
    return;
  }
  const String Default = yString::Normalize(Element->getDefaultValue());
  if (!Type) {
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Default);
  } else if (!Type->getName().empty()) {
    TranslateGlobalType(Type);
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, ItemName(Type), Default);
  } else if (Type->getItemType() == sikComplexType) {
    const String TypeName =
        TranslateNamelessComplexType(QueryOrRaise<IySchemaComplexType>(Type), Element->getNamespaceURI());
    WriteAnnotations(Element, Type, true);
    _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, TypeName, Default);
  } else {
    WriteAnnotations(Element, Type, true);
    const TyNode Node = _XMLSyntaxWriter->CreateElement(Occurrence(Context, Element), Name, u"", Default);
    TranslateType(Node, Type);
  }
}

void TxXSD2Syntax::TranslateAttribute(const TyNode& Context, const Ref<IySchemaItem>& Item) {
  const auto [At, First] = _AttributeUses.try_emplace(Item->getIdentity());
  TyAttributeUse& U = At->second;
  Ref<IySchemaType> Type;
  if (First) {
    try {
      const Ref<IySchemaAttribute> Attribute = QueryOrRaise<IySchemaAttribute>(Item);
      Type = Attribute->getType();
      U.Name = ItemName(Attribute);
      U.Fixed = Attribute->getFixedValue();
      if (!U.Fixed.empty()) {
        U.FixedTypeName = Attribute->getIsReference() && Type ? ItemName(Type) : String();
      } else {
        switch (Attribute->getUse()) {
          case suOptional:
            U.Use = u"optional";
            break;
          case suRequired:
            U.Use = u"mandatory";
            break;
          case suProhibited:
            U.Prohibited = true;
            return;
          default:
            throw QuillException(u"The XML Schema holds an attribute use the syntax does not know.");
        }
        U.TypeName = Type ? ItemName(Type) : String();
        U.Default = yString::Normalize(Attribute->getDefaultValue());
        if (Type && Type->getName().empty()) U.NamelessType = Type;
      }
      // The collectors hand their texts to the writer's pending fields as
      // well; every use writes them again below.
      WriteAnnotations(Attribute, Type, false);
      U.Annotations[0] = _XMLSyntaxWriterAttributeAnnotation->getAnnotation();
      U.Annotations[1] = _XMLSyntaxWriterAttributeAnnotation->getDocumentation();
      U.Annotations[2] = _XMLSyntaxWriterAttributeTypeAnnotation->getAnnotation();
      U.Annotations[3] = _XMLSyntaxWriterAttributeTypeAnnotation->getDocumentation();
    } catch (...) {
      _AttributeUses.erase(At);
      throw;
    }
  }
  if (U.Prohibited) return;
  _XMLSyntaxWriter->WriteAttributeAnnotation(U.Annotations[0]);
  _XMLSyntaxWriter->WriteAttributeDocumentation(U.Annotations[1]);
  _XMLSyntaxWriter->WriteAttributeTypeAnnotation(U.Annotations[2]);
  _XMLSyntaxWriter->WriteAttributeTypeDocumentation(U.Annotations[3]);
  if (!U.Fixed.empty()) {
    const TyNode Node = _XMLSyntaxWriter->CreateAttribute(Context, U.Name, u"fixed", u"", U.Fixed);
    TranslateFixedValue(Node, U.FixedTypeName, U.Fixed);
    return;
  }
  const TyNode Node = _XMLSyntaxWriter->CreateAttribute(Context, U.Name, U.Use, U.TypeName, U.Default);
  // A named type is translated once, on the first use.
  if (U.NamelessType) TranslateSimpleType(Node, U.NamelessType);
  else if (Type) TranslateGlobalType(Type);
}

void TxXSD2Syntax::TranslateSimpleType(const TyNode& Context, const Ref<IySchemaType>& Type) {
  const String Name = ItemName(Type);
  if (const Ref<IyFastStringDictionary>& Values = Enumerations(Type)) {
    _XMLSyntaxWriter->CreateSimpleTypeEnumerated(Context, Name, Values);
    return;
  }
  switch (Type->getDerivedBy()) {
    case sdExtension:
      if (const Ref<IySchemaType> Base = FirstBaseType(Type)) TranslateSimpleType(Context, Base);
      else _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
      break;
    case sdRestriction: {
      String Datatype;
      if (!FindDatatype(Type, Datatype)) {
        _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
        break;
      }
      std::set<String> Patterns;
      for (const String& P : Type->getPatterns()) Patterns.insert(P);
      _XMLSyntaxWriter->CreateSimpleTypeDatatypeRef(
          Context, Name, Datatype, IntToStr(Type->getLength()), IntToStr(Type->getMinLength()),
          IntToStr(Type->getMaxLength()), Type->getMinExclusive(), Type->getMinInclusive(), Type->getMaxExclusive(),
          Type->getMaxInclusive(), Number(Type->getFractionDigits()), Number(Type->getTotalDigits()), Sorted(Patterns));
      break;
    }
    case sdList: {
      const TyNode Node = _XMLSyntaxWriter->CreateSimpleTypeList(Context, Name);
      if (const Ref<IySchemaType> Item = FirstBaseType(Type)) TranslateSimpleType(Node, Item);
      break;
    }
    case sdUnion: {
      const TyNode Node = _XMLSyntaxWriter->CreateSimpleTypeUnion(Context, Name);
      for (const Ref<IySchemaItem>& M : Type->getBaseTypes()) {
        const Ref<IySchemaType> Member = QueryOrRaise<IySchemaType>(M);
        if (!Member->getName().empty()) _XMLSyntaxWriter->CreateSimpleTypeUnionMember(Node, ItemName(Member));
        else TranslateSimpleType(_XMLSyntaxWriter->CreateSimpleTypeUnionMember(Node, u""), Member);
      }
      break;
    }
    default:
      _XMLSyntaxWriter->CreateSimpleTypeUnknown(Context, Name);
  }
}

const Ref<IyFastStringDictionary>& TxXSD2Syntax::Enumerations(const Ref<IySchemaType>& Type) {
  const NativeUInt Identity = Type->getIdentity();
  if (const auto Known = _Enumerations.find(Identity); Known != _Enumerations.end()) return Known->second;
  const std::set<String> Values = EnumerationValues(Type);
  return _Enumerations.emplace(Identity, Values.empty() ? nullptr : Sorted(Values)).first->second;
}

void TxXSD2Syntax::DoOpen(StringView NamespaceURI, StringView URL) {
  if (_OnOpen) _OnOpen(this, NamespaceURI, URL);
}

void TxXSD2Syntax::DoClose(StringView NamespaceURI, StringView URL) {
  if (_OnClose) _OnClose(this, NamespaceURI, URL);
}
