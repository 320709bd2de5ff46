#include "XMLFront/XMLRootElementExpert_y.h"

#include "System/Exceptions_y.h"
#include "XML/XMLParser_xT.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

namespace {

bool IsSeparator(Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; }

bool IsClose(Integer Symbol) { return Symbol == S::CLOSE || Symbol == S::CLOSE + S::MISSING; }

bool IsValueOpen(Integer Symbol) {
  return Symbol == S::STRING1_V_OPEN || Symbol == S::STRING2_V_OPEN || Symbol == S::STRING1_V_OPEN + S::MISSING ||
         Symbol == S::STRING2_V_OPEN + S::MISSING;
}

bool IsValueClose(Integer Symbol) {
  return Symbol == S::STRING1_V_CLOSE || Symbol == S::STRING2_V_CLOSE || Symbol == S::STRING1_V_CLOSE + S::MISSING ||
         Symbol == S::STRING2_V_CLOSE + S::MISSING;
}

bool HasAttributes(Integer Group) {
  return Group == G::XML || Group == G::XMLModel || Group == G::XMLStylesheet || Group == G::ELEMENT_OPEN;
}

}  // namespace

CyXMLRootElementExpert::CyXMLRootElementExpert(const Ref<IxTextItems>& EditorTextItems)
    : _EditorTextItems(EditorTextItems) {
  Parse();
}

void CyXMLRootElementExpert::Clear() {
  _Nodes.clear();
  _XMLDeclaration = _XMLModel = _XMLStylesheet = _RootElement = nullptr;
  _XMLDeclarationEncoding.clear();
  _XMLDeclarationVersion.clear();
  _XMLModelHRef.clear();
  _XMLModelSchemaTypeNS.clear();
  _XMLStylesheetHRef.clear();
  _RootElementPrefix.clear();
  _RootElementNamespace.clear();
  _SchemaLocation = nullptr;
  _SchemaLocations.clear();
}

String CyXMLRootElementExpert::TextBetween(Integer HeadLine, Integer HeadLinepos, Integer TailLine,
                                           Integer TailLinepos) {
  auto Line = [&](Integer L) { return _EditorTextItems->getItems(L)->TextUTF16.getAsView(); };
  auto Part = [](StringView T, Integer From, Integer To) {  // 1-based, To exclusive, clamped
    const size_t B = static_cast<size_t>(std::max(From, 1) - 1), E = static_cast<size_t>(std::max(To, 1) - 1);
    return B >= T.size() || E <= B ? StringView() : T.substr(B, std::min(E, T.size()) - B);
  };
  if (HeadLine == TailLine) return String(Part(Line(HeadLine), HeadLinepos, TailLinepos));
  String R(Part(Line(HeadLine), HeadLinepos, static_cast<Integer>(Line(HeadLine).size()) + 1));
  for (Integer L = HeadLine + 1; L < TailLine; ++L) R.append(u"\r\n").append(Line(L));
  R.append(u"\r\n").append(Part(Line(TailLine), 1, TailLinepos));
  return R;
}

void CyXMLRootElementExpert::Parse() {
  Clear();
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  NativeUInt StackG = XMLParserStartStackG, StackS = XMLParserStartStackS;
  const auto Count = static_cast<Integer>(_EditorTextItems->getCount());
  bool Stop = false;
  for (Integer L = 1; L <= Count && !Stop; ++L) {
    const PxItem Item = _EditorTextItems->getItems(L);
    Parser->First(Item->TextUTF16.P ? Item->TextUTF16.P : u"", L == Count, StackG, StackS);
    for (; !Parser->getIsDone() && !Stop; Parser->Next()) {
      const Integer Group = Parser->getGroup0(), Symbol = Parser->getSymbol0();
      const Integer Head = Parser->getOffset0(), Tail = Parser->getOffset1();
      auto Token = [&] { return String(Parser->getText(), static_cast<size_t>(Parser->getCount())); };
      TyNode* Last = _Nodes.empty() ? nullptr : &_Nodes.back();
      TyAttribute* LastAttribute = Last && !Last->Attributes.empty() ? &Last->Attributes.back() : nullptr;
      // A run of character data begins with its first body token (the
      // scanner gives no token for the opening of a run).
      const bool TextBegins =
          Group == G::TEXT && Symbol == S::BODY && !(Last && Last->Type_ == ntText && Last->Tail0Line < 0);
      if (Symbol == S::OPEN || TextBegins) {
        TyNodeType Type;
        switch (Group) {
          case G::COMMENT:
            Type = ntComment;
            break;
          case G::DOCTYPE:
            Type = ntDocType;
            break;
          case G::PI:
            Type = ntPI;
            break;
          case G::TEXT:
            Type = ntText;
            break;
          case G::XML:
            Type = ntXMLDeclaration;
            break;
          case G::XMLModel:
            Type = ntXMLModel;
            break;
          case G::XMLStylesheet:
            Type = ntXMLStylesheet;
            break;
          case G::ELEMENT_OPEN:
            Type = ntRootElement;
            break;
          default:
            continue;
        }
        TyNode N;
        N.Index = static_cast<Integer>(_Nodes.size());
        N.Head0Line = N.Head1Line = L;
        N.Head0Linepos = Head;
        N.Head1Linepos = Tail;
        N.Type_ = Type;
        _Nodes.push_back(std::move(N));
      } else if ((IsClose(Symbol) || (Group == G::ELEMENT_OPEN && Symbol == S::CLOSE_SLASH)) &&
                 (Group == G::COMMENT || Group == G::DOCTYPE || Group == G::PI || Group == G::TEXT ||
                  HasAttributes(Group))) {
        if (Last) {
          Last->Tail0Line = Last->Tail1Line = L;
          Last->Tail0Linepos = Head;
          Last->Tail1Linepos = Tail;
        }
        if (Group == G::ELEMENT_OPEN) Stop = true;
      } else if (Symbol == S::TAG && (Group == G::PI || Group == G::ELEMENT_OPEN)) {
        if (Last) Last->Tag = TyItem{L, Head, L, Tail, Token()};
      } else if (HasAttributes(Group) && Symbol == S::ATTRIBUTE_NAME) {
        if (Last) {
          TyAttribute A;
          A.Index = static_cast<Integer>(Last->Attributes.size());
          A.Head0Line = L;
          A.Head0Linepos = Head;
          A.Name = TyItem{L, Head, L, Tail, Token()};
          Last->Attributes.push_back(std::move(A));
        }
      } else if (HasAttributes(Group) && IsValueOpen(Symbol)) {
        if (LastAttribute) {
          LastAttribute->Value.HeadLine = L;
          LastAttribute->Value.HeadLinepos = Tail;
        }
      } else if (HasAttributes(Group) && IsValueClose(Symbol)) {
        if (LastAttribute && LastAttribute->Value.HeadLine >= 1) {
          TyItem& V = LastAttribute->Value;
          V.TailLine = L;
          V.TailLinepos = Head;
          V.Text = TextBetween(V.HeadLine, V.HeadLinepos, V.TailLine, V.TailLinepos);
          LastAttribute->Tail1Line = L;
          LastAttribute->Tail1Linepos = Tail;
        }
      }
    }
    StackG = Parser->getStackG1();
    StackS = Parser->getStackS1();
  }
  DeriveReferences();
}

void CyXMLRootElementExpert::DeriveReferences() {
  Integer Where;
  if (FindFirstNode(ntXMLDeclaration, Where)) {
    _XMLDeclaration = &_Nodes[static_cast<size_t>(Where)];
    _XMLDeclarationEncoding = getAttributeValue(_XMLDeclaration, u"encoding");
    _XMLDeclarationVersion = getAttributeValue(_XMLDeclaration, u"version");
  }
  if (FindFirstNode(ntXMLModel, Where)) {
    _XMLModel = &_Nodes[static_cast<size_t>(Where)];
    _XMLModelHRef = getAttributeValue(_XMLModel, u"href");
    _XMLModelSchemaTypeNS = getAttributeValue(_XMLModel, u"schematypens");
  }
  if (FindFirstNode(ntXMLStylesheet, Where)) {
    _XMLStylesheet = &_Nodes[static_cast<size_t>(Where)];
    _XMLStylesheetHRef = getAttributeValue(_XMLStylesheet, u"href");
  }
  if (!FindFirstNode(ntRootElement, Where)) throw QuillException(u"No root element.");
  _RootElement = &_Nodes[static_cast<size_t>(Where)];
  const String& Name = _RootElement->Tag.Text;
  const size_t Colon = Name.find(u':');
  if (Colon != String::npos && Name.find(u':', Colon + 1) != String::npos)
    throw QuillException(u"Illegal qualified name \"%s\".", {Name});
  if (Colon != String::npos) {
    _RootElementPrefix = Name.substr(0, Colon);
    const String Declaration = u"xmlns:" + _RootElementPrefix;
    if (!FindAttribute(_RootElement, Declaration, Where)) throw QuillException(u"Prefix, but not Namespace.");
    _RootElementNamespace = getAttributeValue(_RootElement, Declaration);
  } else {
    _RootElementNamespace = getAttributeValue(_RootElement, u"xmlns");
  }
  if (FindAttribute(_RootElement, u"xsi:schemaLocation", Where)) {
    _SchemaLocation = &_RootElement->Attributes[static_cast<size_t>(Where)];
    SplitSchemaLocation();
  }
}

void CyXMLRootElementExpert::SplitSchemaLocation() {
  const TyItem& Value = _SchemaLocation->Value;
  const String& T = Value.Text;
  size_t I = 0;
  Integer Line = Value.HeadLine, Linepos = Value.HeadLinepos;
  auto Advance = [&] {
    if (T[I] == u'\n') {
      ++Line;
      Linepos = 1;
    } else {
      ++Linepos;
    }
    ++I;
  };
  auto SkipSeparators = [&] {
    while (I < T.size() && IsSeparator(T[I])) Advance();
  };
  auto ReadToken = [&](TyItem& Item) {
    Item.HeadLine = Item.TailLine = Line;
    Item.HeadLinepos = Linepos;
    const size_t B = I;
    while (I < T.size() && !IsSeparator(T[I])) Advance();
    Item.Text = T.substr(B, I - B);
    Item.TailLinepos = Linepos;
  };
  while (I < T.size()) {
    TySchemaLocation Pair;
    Pair.Index = static_cast<Integer>(_SchemaLocations.size());
    _SchemaLocations.push_back(Pair);
    SkipSeparators();
    if (I >= T.size()) break;
    ReadToken(_SchemaLocations.back().Namespace);
    SkipSeparators();
    if (I >= T.size()) break;
    ReadToken(_SchemaLocations.back().URL);
  }
  if (!_SchemaLocations.empty()) {
    const TySchemaLocation& Last = _SchemaLocations.back();
    if (Last.Namespace.Text.empty()) _SchemaLocations.pop_back();
    else if (Last.URL.Text.empty()) throw QuillException(u"Namespace without a URL.");
  }
}

bool CyXMLRootElementExpert::FindFirstNode(TyNodeType Type_, Integer& Where) {
  for (const TyNode& N : _Nodes) {
    if (N.Type_ == Type_) {
      Where = N.Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindLastNode(TyNodeType Type_, Integer& Where) {
  for (auto N = _Nodes.rbegin(); N != _Nodes.rend(); ++N) {
    if (N->Type_ == Type_) {
      Where = N->Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindAttribute(PyNode Node, StringView Name, Integer& Where) {
  if (!Node) return false;
  for (const TyAttribute& A : Node->Attributes) {
    if (A.Name.Text == Name) {
      Where = A.Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindXMLSchema(StringView Namespace, Integer& Where) {
  for (const TySchemaLocation& P : _SchemaLocations) {
    if (P.Namespace.Text == Namespace) {
      Where = P.Index;
      return true;
    }
  }
  return false;
}

String CyXMLRootElementExpert::getAttributeValue(PyNode Node, StringView Name) {
  Integer Where;
  return FindAttribute(Node, Name, Where) ? Node->Attributes[static_cast<size_t>(Where)].Value.Text : String();
}

String CyXMLRootElementExpert::getNoNamespaceSchemaLocation() {
  return getAttributeValue(_RootElement, u"xsi:noNamespaceSchemaLocation");
}

String CyXMLRootElementExpert::getSchemaLocations(StringView Namespace) {
  Integer Where;
  return FindXMLSchema(Namespace, Where) ? _SchemaLocations[static_cast<size_t>(Where)].URL.Text : String();
}
