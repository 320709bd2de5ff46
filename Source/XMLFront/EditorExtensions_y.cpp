/*
 * Finds nodes in the editor's text by parsing it, and turns a place in the text into a pint and
 * back. An XML address is resolved to a head and a tail, which can then be selected. A pint holds
 * a line, a position and a round: round -1 marks the tail of a node, while for text the pint
 * points at an earlier tag or node end and the round counts the closings from there.
 * EditorGetXMLMoodyPint and EditorFindXMLMoodyPint must therefore count by the same rules.
 */
#include "XMLFront/EditorExtensions_y.h"

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront12_y.h"
#include "XMLFront/XMLParserIterator_y.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

namespace {

bool IsCharacterData(Integer Type) { return Type == G::TEXT || Type == G::CDATA || Type == G::REF_ENTITY; }

}  // namespace

Integer EditorRowCountOfLines(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine) {
  if (LastLine < FirstLine) return 0;
  return static_cast<Integer>(TextItems->CalcRowCount(FirstLine, LastLine));
}

bool EditorSelectByXMLAddressWithText(const Ref<IyEditorSelectTop>& Editor,
                                      const Ref<IyXMLAddress>& XMLAddressWithText) {
  Integer HeadLinepos, HeadLine, TailLinepos, TailLine;
  if (!EditorFindElementByXMLAddressWithText(Editor->getTextItems(), XMLAddressWithText, HeadLinepos, HeadLine,
                                             TailLinepos, TailLine))
    return false;
  // SelectTop11 takes the line before the position, the reverse of the order in which the find
  // function returns them.
  Editor->SelectTop11(HeadLine, HeadLinepos, TailLine, TailLinepos);
  return true;
}

bool EditorFindElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                           const Ref<IyXMLAddress>& XMLAddressWithText, Integer& HeadLinepos,
                                           Integer& HeadLine, Integer& TailLinepos, Integer& TailLine) {
  // On a false result the outputs may be partly set, so callers must go by the return value.
  HeadLinepos = HeadLine = TailLinepos = TailLine = -1;
  const Ref<IyXMLFront> Front = New<CyXMLFront>(New<TxXMLParser>());
  String Name;
  Integer Type;
  bool Value;
  if (!Front->GetHeadOfElementByXMLAddressWithText(TextItems, XMLAddressWithText, HeadLinepos, HeadLine, Name, Type,
                                                   Value))
    return false;
  if (!IsCharacterData(Type)) {
    Front->GetTailOfCurrentElement(false, TextItems, HeadLinepos, HeadLine, TailLinepos, TailLine, Name, Type, Value);
    return HeadLinepos != -1 && HeadLine != -1 && TailLinepos != -1 && TailLine != -1;
  }
  // A run of character data ends at the first entry of another kind.
  const auto Count = static_cast<Integer>(TextItems->getCount());
  for (Integer L = HeadLine; L <= Count; ++L) {
    String PlusMinus;
    Ref<IyFastIntegerList> Chars, Lines, Types;
    Ref<IyFastBooleanList> Missings, Values;
    Ref<IyFastStringList> Names;
    // The head can stand in the middle of its line, so this call splits the line there. Just the
    // part from the cursor on is scanned; the results with an L in front are not read.
    if (L == HeadLine) {
      String LPlusMinus;
      Ref<IyFastIntegerList> LChars, LLines, LTypes;
      Ref<IyFastBooleanList> LMissings, LValues;
      Ref<IyFastStringList> LNames;
      Front->GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
          TextItems->getItems(L), L == Count, HeadLinepos, L, LPlusMinus, LChars, LLines, LMissings, LNames, LTypes,
          LValues, PlusMinus, Chars, Lines, Missings, Names, Types, Values);
    } else {
      Front->GetLPlusMinusRPlusMinus(TextItems->getItems(L), L == Count, L, PlusMinus, Chars, Lines, Missings, Names,
                                     Types, Values);
    }
    for (Integer I = 0; Types && I < Types->getCount(); ++I) {
      // The tail is the last character data entry before this one: with text entries at 5 and 9
      // and an element at 12, it is 9. If the lines run out before such an entry, the result is
      // false.
      if (!IsCharacterData(Types->getValues(I))) return true;
      TailLinepos = Chars->getValues(I);
      TailLine = Lines->getValues(I);
    }
  }
  return false;
}

void EditorGetXMLMoodyPint(const Ref<IxTextItems>& TextItems, const Ref<IyXMLMoodyLocation>& XMLMoodyLocation,
                           Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  XMLMoodyPint = nullptr;
  if (!XMLMoodyLocation) return;
  Ref<IyXMLFrontPosition11> Head, Tail;
  TxXMLType Type;
  New<CyXMLFront12>(TextItems)->GetHeadInfo(
      New<CyXMLFrontPosition11>(XMLMoodyLocation->getLine(), XMLMoodyLocation->getLinepos()), Head, Tail, Type);
  if (!Head) return;
  switch (Type) {
    case xmlTypeCOMMENT:
    case xmlTypeELEMENT:
    case xmlTypePI:
    case xmlTypeXML_DECLARATION:
    case xmlTypeXML_MODEL:
    case xmlTypeXML_STYLESHEET:
      if (Tail) XMLMoodyPint = New<CyXMLMoodyPint>(Tail->getLine(), Tail->getLinepos(), -1);
      return;
    case xmlTypeTEXT:
      break;
    default:
      return;
  }
  // Goes back from the text to the nearest end of a start tag, empty element, comment or
  // instruction, counting the end tags it passes. For text after an element a that holds plain
  // text, one end tag is passed and the start tag of a gives round 1. If a holds an empty element
  // b and then text, the walk stops at b with round 2.
  Integer Closed = 0;
  for (auto It =
           New<CyXMLParserPrevIterator>(TextItems, Head->getLine(), Head->getLinepos(), cmp_PREV_Last_NOT_YET_TESTED_);
       !It->getIsDone(); It->Prev()) {
    const Ref<IyXMLParserPrevIteratorItem> T = It->getItem();
    const Integer Group = T->getParserGroup0(), Symbol = T->getParserSymbol0();
    Integer Round;
    if (IsCharacterData(Group)) continue;
    if (Group == G::ELEMENT_CLOSE) {
      // Other tokens of the end tag are passed over, so that one tag is not counted twice.
      if (Symbol == S::CLOSE) ++Closed;
      continue;
    }
    // A start tag closes no node and adds nothing. The ends below add one because
    // EditorFindXMLMoodyPint counts such ends too.
    if (Group == G::ELEMENT_OPEN && Symbol == S::CLOSE) Round = Closed;
    else if (Group == G::ELEMENT_OPEN && Symbol == S::CLOSE_SLASH) Round = Closed + 1;
    else if ((Group == G::COMMENT || Group == G::PI || Group == G::XMLModel || Group == G::XMLStylesheet) &&
             Symbol == S::CLOSE)
      Round = Closed + 1;
    else return;  // not a sequence of well-formed text: no pint
    XMLMoodyPint = New<CyXMLMoodyPint>(T->getLine(), T->getLinepos1(), Round);
    return;
  }
}

void EditorFindXMLMoodyPint(const Ref<IxTextItems>& TextItems, const Ref<IyXMLMoodyPint>& XMLMoodyPint,
                            Ref<IyXMLMoodyLocation>& XMLMoodyLocation) {
  XMLMoodyLocation = nullptr;
  if (!XMLMoodyPint || XMLMoodyPint->getLine() == 0) return;
  const Integer Line = XMLMoodyPint->getLine(), Linepos = XMLMoodyPint->getLinepos(), Round = XMLMoodyPint->getRound();
  if (Line < 1 || Line > TextItems->getCount() || Linepos < 1) return;
  if (Round == -1) {
    // Looks one column before the stored tail: 9 becomes 8, and 1 stays 1 because positions start
    // at 1.
    const Ref<IyXMLFrontPosition11> Head =
        New<CyXMLFront11>(TextItems)->GetHeadOfNode(New<CyXMLFrontPosition11>(Line, std::max(1, Linepos - 1)));
    if (Head) XMLMoodyLocation = New<CyXMLMoodyLocation>(Head->getLine(), Head->getLinepos());
    return;
  }
  Integer Counter = 0;
  for (auto It = New<CyXMLParserNextIterator>(TextItems, Line, Linepos, cmp_NEXT_First); !It->getIsDone(); It->Next()) {
    const Ref<IyXMLParserNextIteratorItem> T = It->getItem();
    const Integer Group = T->getParserGroup0(), Symbol = T->getParserSymbol0();
    const bool Counts = ((Group == G::COMMENT || Group == G::PI || Group == G::XMLModel || Group == G::XMLStylesheet) &&
                         Symbol == S::CLOSE) ||
                        (Group == G::ELEMENT_OPEN && Symbol == S::CLOSE_SLASH);
    if (Counts) {
      // Tests before counting: when this end completes the round, the location is its own
      // position. Round 0 cannot match here, as Counter starts at 0 and just grows.
      if (Counter + 1 == Round) {
        XMLMoodyLocation = New<CyXMLMoodyLocation>(T->getLine(), T->getLinepos1());
        return;
      }
      ++Counter;
    } else if (Group == G::ELEMENT_CLOSE) {
      if (Symbol == S::CLOSE) ++Counter;
    } else if (Group == G::TEXT) {
      if (Symbol == S::BODY && T->getParserDeltaUp() && Counter == Round) {
        Integer L = T->getLine(), P = T->getLinepos0();
        if (P == 1 && L > 1) {
          --L;
          P = TextItems->getItems(L)->TextUTF16.Count + 1;
        }
        XMLMoodyLocation = New<CyXMLMoodyLocation>(L, P);
        return;
      }
    } else if (!(Group == G::CDATA || Group == G::DOCTYPE || Group == G::REF_ENTITY || Group == G::XML ||
                 Group == G::ELEMENT_OPEN || Group == G::COMMENT || Group == G::PI || Group == G::XMLModel ||
                 Group == G::XMLStylesheet)) {
      return;  // not a sequence of well-formed text: no node
    }
  }
}
