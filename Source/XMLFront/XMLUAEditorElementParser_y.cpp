/*
 * Turns one tag on the editor's lines into a node that carries its name, attributes and column
 * spans. For start tags, ParseStartTag feeds scanner tokens line by line to a TyStartTagBuilder,
 * which fills the node until a closing delimiter arrives; the thin Parse methods differ only in
 * the scanner group and node type they pass. End tags bypass the scanner: their characters are
 * read backwards from the given column. The start-tag parsers reposition the shared scanner, so a
 * caller must not rely on its position afterwards.
 */
#include "XMLFront/XMLUAEditorElementParser_y.h"

#include "XML/XMLNode_xT.h"

namespace {

namespace S = XMLParserSymbol;

constexpr TxXMLNodeHitType Name = hitStructureOpenTag;    // a tag, or an attribute's name
constexpr TxXMLNodeHitType Value = hitStructureCloseTag;  // an end tag, or an attribute's value

// The symbol without its missing flag.
Integer Plain(Integer Symbol) { return Symbol >= S::MISSING ? Symbol - S::MISSING : Symbol; }

// Builds one start tag from the tokens the scanner hands it.
class TyStartTagBuilder {
 public:
  TyStartTagBuilder(bool UseAttributes, TxXMLType Type_) : _UseAttributes(UseAttributes), _Type(Type_) {}

  // A value in quotes is still open at the start of line L: the line break
  // belongs to it.
  void ContinueValue(Integer L) {
    // Null until the tag's first attribute, and throughout when attributes are not wanted, so a
    // line break then changes nothing.
    if (!_Attribute) return;
    _Attribute->AddToValue(u"\r\n");
    // The value now reaches column 1 of the new line, so the tails hold even if that line is
    // empty.
    _Attribute->setCaseCTail(Value, 1);
    _Attribute->setCaseLTail(Value, L);
    _Attribute->setCaseIntCTail(Value, 1);
    _Attribute->setCaseIntLTail(Value, L);
  }

  // Takes the current token; true when it ended the tag.
  bool Take(IxXMLParser& P, Integer L) {
    const Integer Symbol = P.getSymbol0(), Sb = P.getOffset0(), E = P.getOffset1();
    bool Ended = false;
    switch (Symbol) {
      case S::OPEN:
        _Node = New<TxXMLNode>();
        _Node->setType_(_Type);
        _Attribute = nullptr;
        _Node->UpdateHeadInfo(Name, Sb, L, E, L, E, L);
        // Until a name token comes, the name's tail sits right after the opening delimiter: "<" at
        // column 5 gives tail 6.
        _Node->setIDCTail(Name, E);
        _Node->setIDLTail(Name, L);
        break;
      case S::TAG:
        _Node->setName(Text(P));
        _Node->UpdateHeadInfoTailInfo(Name, Sb, L, E, L);
        break;
      case S::CLOSE:
      // A missing ">" ends the tag like a real one; only CLOSE carries the flag here.
      case S::CLOSE + S::MISSING:
      case S::CLOSE_SLASH:
        _Node->UpdateTailInfo(Name, E, L, Sb, L);
        Ended = true;
        break;
      default:
        break;
    }
    if (_UseAttributes && !Ended) TakeAttributeToken(P, Symbol, Sb, E, L);
    return Ended;
  }

  Ref<IxXMLNode> Node() const { return _Node; }

 private:
  static String Text(IxXMLParser& P) { return String(P.getText(), static_cast<size_t>(P.getCount())); }

  void NewAttribute(StringView AName) {
    const Ref<IxXMLAttributes> List = _Node->getAttributes();
    List->InsertAtEnd();
    _Attribute = List->getLast();
    _Attribute->setName(AName);
  }
  bool HasAttributes() { return _Node->getAttributes()->getCount() > 0; }

  void TakeAttributeToken(IxXMLParser& P, Integer Symbol, Integer Sb, Integer E, Integer L) {
    if (!_Node) return;
    // Quote and value tokens count even when flagged missing, while names and "=" must really be
    // in the text.
    switch (Plain(Symbol)) {
      case S::ATTRIBUTE_NAME:
        if (Symbol != S::ATTRIBUTE_NAME) return;
        NewAttribute(Text(P));
        _Attribute->UpdateHeadInfo(Name, Sb, L, Sb, L, Sb, L);
        _Attribute->UpdateTailInfo(Name, E, L, E, L, E, L);
        return;
      case S::EQUALS:
        if (Symbol != S::EQUALS) return;
        // An "=" without a name before it starts an attribute of its own.
        if (!HasAttributes() || _Attribute->getQValue() != 0) {
          NewAttribute(Text(P));
          _Attribute->UpdateHeadInfo(Name, Sb, L, Sb, L, Sb, L);
          _Attribute->UpdateTailInfo(Name, Sb, L, Sb, L, Sb, L);
        }
        return;
      case S::STRING1_V_OPEN:
      case S::STRING2_V_OPEN:
        if (!HasAttributes()) return;
        _Attribute->setQValue(Plain(Symbol) == S::STRING1_V_OPEN ? 1 : 2);
        _Attribute->UpdateHeadInfo(Value, Sb, L, E, L, E, L);
        return;
      case S::STRING1_V:
      case S::STRING2_V:
        if (!HasAttributes()) return;
        // Only the first piece sets the value. For "x", a line break, then "y", ContinueValue has
        // already added the break when "y" arrives, so "y" is appended after it.
        if (_Attribute->getValueIsEmpty()) {
          _Attribute->setValue(Text(P));
          _Attribute->setQValue(Plain(Symbol) == S::STRING1_V ? 1 : 2);
          _Attribute->setIDCHead(Value, Sb);
          _Attribute->setIDLHead(Value, L);
          _Attribute->setIDCTail(Value, E);
          _Attribute->setIDLTail(Value, L);
        } else {
          _Attribute->AddToValue(Text(P));
          _Attribute->UpdateTailInfo(Value, Sb, L, E, L);
        }
        return;
      case S::STRING1_V_CLOSE:
      case S::STRING2_V_CLOSE:
        if (!HasAttributes()) return;
        _Attribute->UpdateTailInfo(Value, E, L, Sb, L, Sb, L);
        return;
      default:
        return;
    }
  }

  bool _UseAttributes;
  TxXMLType _Type;
  Ref<IxXMLNode> _Node;
  // The last attribute in the node's list; later "=", quote and value tokens apply to it.
  Ref<IxXMLNode> _Attribute;
};

}  // namespace

Ref<IxXMLNode> CyXMLUAEditorTagParser::ParseStartTag(Integer Line, Integer Linepos, bool UseAttributes, Integer Group,
                                                     TxXMLType Type_) {
  const Int64 Count = _TextItems->getCount();
  if (Line < 1 || Line > Count) return nullptr;
  TyStartTagBuilder Builder(UseAttributes, Type_);
  bool Started = false;
  for (Integer L = Line; L <= Count; ++L) {
    // A tag that goes on past the scanned lines (a large document whose
    // scan is pending) reads their start states: they are brought up to
    // date line by line as the tag goes on, never beyond its end.
    _TextItems->ScanStatesUpTo(L, _XMLParser);
    const PxItem Item = _TextItems->getItems(L);
    if (Started) {
      // Only the masked cell of the stored state is compared; it tells whether the line begins
      // inside a quoted value.
      const Integer StartSymbol = static_cast<Integer>(static_cast<NativeUInt>(Item->StackS) & XMLParserCell);
      if (StartSymbol == S::STRING1_V || StartSymbol == S::STRING2_V) Builder.ContinueValue(L);
    }
    // Restarting from the line's stored stacks lets a tag be resumed on its second and later
    // lines.
    _XMLParser->First(Item->TextUTF16.getAsText(), L == Count, static_cast<NativeUInt>(Item->StackG),
                      static_cast<NativeUInt>(Item->StackS));
    for (; !_XMLParser->getIsDone(); _XMLParser->Next()) {
      // Linepos must equal the opening token's first column; tokens before it are skipped.
      if (!Started && L == Line && _XMLParser->getSymbol0() == S::OPEN && _XMLParser->getOffset0() == Linepos)
        Started = true;
      if (!Started) continue;
      // Checked before Take, so an opening token of the wrong group is refused too, and a
      // half-built node is dropped.
      if (_XMLParser->getGroup0() != Group) return nullptr;
      if (Builder.Take(*_XMLParser, L)) return Builder.Node();
    }
    // The tag must start on its own line: past it, nothing can start it.
    if (!Started) return nullptr;
  }
  return nullptr;
}

void CyXMLUAEditorElementOpenParser::Parse(Integer Line, Integer Linepos, bool UseAttributes,
                                           Ref<IxXMLNode>& ElementOpen) {
  ElementOpen = ParseStartTag(Line, Linepos, UseAttributes, XMLParserGroup::ELEMENT_OPEN, xmlTypeELEMENT);
}

void CyXMLUAEditorXMLDeclarationParser::Parse(Integer Line, Integer Linepos, bool UseAttributes,
                                              Ref<IxXMLNode>& XMLDeclaration) {
  // The group decides which instruction is accepted: another kind of instruction at this position
  // gives nil.
  XMLDeclaration = ParseStartTag(Line, Linepos, UseAttributes, XMLParserGroup::XML, xmlTypeXML_DECLARATION);
}

void CyXMLUAEditorXMLModelParser::Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLModel) {
  XMLModel = ParseStartTag(Line, Linepos, UseAttributes, XMLParserGroup::XMLModel, xmlTypeXML_MODEL);
}

void CyXMLUAEditorXMLStylesheetParser::Parse(Integer Line, Integer Linepos, bool UseAttributes,
                                             Ref<IxXMLNode>& XMLStylesheet) {
  XMLStylesheet = ParseStartTag(Line, Linepos, UseAttributes, XMLParserGroup::XMLStylesheet, xmlTypeXML_STYLESHEET);
}

void CyXMLUAEditorElementCloseParser::Parse(Integer Line, Integer Linepos, Ref<IxXMLNode>& ElementClose) {
  const Ref<IxXMLNode> N = New<TxXMLNode>();
  N->setType_(xmlTypeELEMENT);
  // Handed over before any reading, so each return below leaves the caller a node.
  ElementClose = N;
  const Int64 Count = _TextItems->getCount();
  N->setCaseCTail(Value, Linepos);
  N->setCaseLTail(Value, Line);
  // Outside the text there is nothing to read: the node keeps only its tail.
  if (Line < 1 || Line > Count) return;
  // P is the 1-based column of the last character to read. For "</ab>" with Linepos 6 it is 5,
  // then 4 once the ">" is dropped; reading b, a, "/", "<" gives the name "ab", the inside from 3
  // to 5 and the head at 1.
  Integer P = Linepos - 1;
  {
    const TyTextUTF16& T = _TextItems->getItems(Line)->TextUTF16;
    // A Linepos past the line's end is pulled back to its last character, which keeps the index
    // below in range.
    if (P > T.Count) P = T.Count;
    if (P >= 1 && T.P[P - 1] == u'>') --P;
  }
  String NodeName;
  auto SetInnerTails = [&](Integer C, Integer L) {
    // -1 marks a tail not yet set, so only the first non-blank character met from the right sets
    // it; in "</ab >" the inside still ends at 5.
    if (N->getCaseIntCTail(Value) == -1) N->setCaseIntCTail(Value, C);
    if (N->getCaseIntLTail(Value) == -1) N->setCaseIntLTail(Value, L);
    if (N->getIDCTail(Value) == -1) N->setIDCTail(Value, C);
    if (N->getIDLTail(Value) == -1) N->setIDLTail(Value, L);
  };
  for (Integer L = Line; L >= 1; --L) {
    const TyTextUTF16& T = _TextItems->getItems(L)->TextUTF16;
    // Lines above the first are read from their last character; empty ones are passed over.
    for (Integer C = (L == Line ? P : T.Count); C >= 1; --C) {
      const Char Ch = T.P[C - 1];
      if (Ch == u'\t' || Ch == u' ') continue;
      if (Ch == u'<') {
        N->setCaseCHead(Value, C);
        N->setCaseLHead(Value, L);
        N->setName(NodeName);
        return;
      }
      if (Ch == u'/') {
        // The inside starts after the slash. Reading goes on, so a further "/" to the left would
        // move this head.
        N->setCaseIntCHead(Value, C + 1);
        N->setCaseIntLHead(Value, L);
        N->setIDCHead(Value, C + 1);
        N->setIDLHead(Value, L);
      } else {
        // Characters arrive last to first, hence the insertion at the front.
        NodeName.insert(NodeName.begin(), Ch);
      }
      SetInnerTails(C + 1, L);
    }
  }
  N->setName(NodeName);
}
