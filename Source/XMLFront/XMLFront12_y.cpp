/*
 * Finds the bounds of the node at a text position, given as line and linepos pairs that both count
 * from 1. GetHeadInfo asks the cursor front for the node's kind, then either takes the bounds from
 * the node or hands character data to GetHeadInfoText, which walks the tokens outwards both ways.
 * GetHeadInfoExtra builds on GetHeadInfo and asks again for elements. The outputs are reset before
 * the work starts, so an early return leaves nil positions and xmlTypeINVALID. Between calls only
 * the text items are kept.
 */
#include "XMLFront/XMLFront12_y.h"

#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLParserIterator_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace G = XMLParserGroup;

namespace {

Ref<IyXMLFrontPosition11> PositionOf(TPoint P) {
  if (P.X < 1 || P.Y < 1) return nullptr;
  return New<CyXMLFrontPosition11>(static_cast<Integer>(P.Y), static_cast<Integer>(P.X));
}

// The cursor front takes linepos before line, the reverse of CyXMLFrontPosition11. The result is
// nil when no node is filled in, so callers test it.
Ref<IxXMLNode> CurrentNode(const Ref<IxXMLParser>& Parser, const Ref<IxTextItems>& TextItems,
                           const Ref<IyXMLFrontPosition11>& At, THeadInfo HeadInfo, TTailInfo TailInfo) {
  Ref<IxXMLNode> Node;
  New<CyXMLUAEditorFront>(Parser, TextItems, At->getLinepos(), At->getLine())
      ->GetAxisCurrent(true, HeadInfo, TailInfo, Node);
  return Node;
}

// These kinds end a run of character data in both walks of GetHeadInfoText.
bool IsRunBoundary(Integer Group) {
  return Group == G::COMMENT || Group == G::ELEMENT_OPEN || Group == G::ELEMENT_CLOSE || Group == G::PI;
}

}  // namespace

void CyXMLFront12::GetHeadInfo(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                               Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType) {
  Head = nullptr;
  Tail = nullptr;
  NodeType = xmlTypeINVALID;
  const Integer L = XMLFrontPosition11->getLine(), C = XMLFrontPosition11->getLinepos();
  if (L < 1 || L > _TextItems->getCount()) return;
  // One scanner for the questions of this call.
  const Ref<IxXMLParser> Parser = New<TxXMLParser>();
  // At a line end before a line that starts between nodes: the line break
  // is character data.
  if (L < _TextItems->getCount() && C == _TextItems->getItems(L)->TextUTF16.Count + 1) {
    // The next line's StackG is read below, so its state must be brought up to date first. The
    // count test above ensures that line exists.
    _TextItems->ScanStatesUpTo(L + 1, Parser);
    if ((_TextItems->getItems(L + 1)->StackG & 0x1F) == G::NEUTRAL) {
      GetHeadInfoText(XMLFrontPosition11, Head, Tail, NodeType);
      return;
    }
  }
  // Asked in detail at once: an element, the common case, needs its start
  // tag parsed, and one walk to the head serves both questions.
  const Ref<IxXMLNode> Node = CurrentNode(Parser, _TextItems, XMLFrontPosition11, hiDetailed, tiNone);
  if (!Node) return;
  switch (Node->getType_()) {
    case xmlTypeCDATA:
    case xmlTypeREF_ENTITY:
    case xmlTypeTEXT:
      GetHeadInfoText(XMLFrontPosition11, Head, Tail, NodeType);
      return;
    case xmlTypeCOMMENT:
    case xmlTypePI:
    case xmlTypeXML_DECLARATION:
    case xmlTypeXML_MODEL:
    case xmlTypeXML_STYLESHEET: {
      // The first query asked for no tail (tiNone); this one does, because both ends are read.
      const Ref<IxXMLNode> N = CurrentNode(Parser, _TextItems, XMLFrontPosition11, hiBrief, tiBrief);
      if (!N) return;
      Head = PositionOf(N->getCaseHead(hitNoStructureNoText));
      Tail = PositionOf(N->getCaseTail(hitNoStructureNoText));
      NodeType = N->getType_();
      return;
    }
    case xmlTypeELEMENT:
      // Both ends come from the start tag, so Tail is not the end of the element here.
      Head = PositionOf(Node->getCaseHead(hitStructureOpenTag));
      Tail = PositionOf(Node->getCaseTail(hitStructureOpenTag));
      NodeType = Node->getType_();
      return;
    default:
      // A kind the editor keeps no place for (a document type declaration
      // while it is typed, for example): no node.
      return;
  }
}

void CyXMLFront12::GetHeadInfoExtra(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11,
                                    Ref<IyXMLFrontPosition11>& Head, Ref<IyXMLFrontPosition11>& HeadExtra,
                                    Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType) {
  HeadExtra = nullptr;
  GetHeadInfo(XMLFrontPosition11, Head, Tail, NodeType);
  if (NodeType != xmlTypeELEMENT) return;
  const Ref<IxXMLNode> N = CurrentNode(New<TxXMLParser>(), _TextItems, XMLFrontPosition11, hiDetailed, tiBrief);
  // Without a node, GetHeadInfo's answer stands: Tail ends the start tag and HeadExtra is nil.
  if (!N) return;
  Head = PositionOf(N->getCaseHead(hitStructureOpenTag));
  HeadExtra = PositionOf(N->getCaseTail(hitStructureOpenTag));
  Tail = PositionOf(N->getCaseTail(hitStructureCloseTag));
  NodeType = N->getType_();
}

void CyXMLFront12::GetHeadInfoText(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                                   Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType) {
  Head = nullptr;
  Tail = nullptr;
  NodeType = xmlTypeINVALID;
  const Integer L = XMLFrontPosition11->getLine(), C = XMLFrontPosition11->getLinepos();
  if (L < 1 || L > _TextItems->getCount() || C < 1) return;

  // Starting at the position itself gives a valid head even if the walk accepts no token.
  Integer HeadLine = L, HeadLinepos = C;
  for (auto It = New<CyXMLParserPrevIterator>(_TextItems, L, C, cmp_PREV_Last_NOT_YET_TESTED_); !It->getIsDone();
       It->Prev()) {
    const Ref<IyXMLParserPrevIteratorItem> T = It->getItem();
    const Integer Group = T->getParserGroup0();
    if (Group == G::CDATA || Group == G::REF_ENTITY || Group == G::TEXT) {
      HeadLine = T->getLine();
      HeadLinepos = T->getLinepos0();
    } else if (IsRunBoundary(Group)) {
      break;
    } else {
      return;  // not in character data
    }
  }
  // A run that starts a line takes in the line break before it.
  while (HeadLinepos == 1 && HeadLine > 1) {
    --HeadLine;
    HeadLinepos = _TextItems->getItems(HeadLine)->TextUTF16.Count + 1;
  }

  Integer TailLine = L, TailLinepos = C;
  for (auto It = New<CyXMLParserNextIterator>(_TextItems, L, C, cmp_NEXT_FirstAfter); !It->getIsDone(); It->Next()) {
    const Ref<IyXMLParserNextIteratorItem> T = It->getItem();
    const Integer Group = T->getParserGroup0();
    if (Group == G::CDATA || Group == G::TEXT) {
      TailLine = T->getLine();
      TailLinepos = T->getLinepos0();
    } else if (IsRunBoundary(Group)) {
      break;
    }
  }
  Head = New<CyXMLFrontPosition11>(HeadLine, HeadLinepos);
  Tail = New<CyXMLFrontPosition11>(TailLine, TailLinepos);
  // The whole run is reported as text, even when it consists of a CDATA section or reference.
  NodeType = xmlTypeTEXT;
}
