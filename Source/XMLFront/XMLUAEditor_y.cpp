/*
 * Builds nodes, addresses and paths for a fixed caret straight from the editor's lines.
 * GetAxisCurrent and GetAxisAncestorsWithCurrent each look for heads with CyXMLFront and hand the
 * innermost one to CurrentFromHead, which looks for the tail where wanted and makes the node. The
 * sibling question runs a single-level axis from a node's head, while the address and the XPath
 * are both read from the levels that GetXMLUAAddressLevels counts. Throughout, -1 stands for a
 * position or kind that was not found, and results are freshly made nodes.
 */
#include "XMLFront/XMLUAEditor_y.h"

#include "XML/XMLNode_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditorElementParser_y.h"
#include "XMLFront/XMLUAEditorHelper_y.h"

namespace {

namespace G = XMLParserGroup;

Ref<IxXMLNode> NewNode(TxXMLType Type_, StringView Name) {
  const Ref<IxXMLNode> N = New<TxXMLNode>();
  N->setType_(Type_);
  N->setName(Name);
  return N;
}

// Stores the span under one hit. An end given as -1 is stored as it is, so a node may carry a head
// without a tail or the reverse.
void SetCase(const Ref<IxXMLNode>& N, TxXMLNodeHitType Hit, Integer HC, Integer HL, Integer TC, Integer TL) {
  N->setCaseCHead(Hit, HC);
  N->setCaseLHead(Hit, HL);
  N->setCaseCTail(Hit, TC);
  N->setCaseLTail(Hit, TL);
}

// These are the kinds a node address does not count, so a level that begins with one of them needs
// the text flag.
bool XMLUAEditorIsCharacterData(TxXMLType T) { return T == xmlTypeCDATA || T == xmlTypeREF_ENTITY || T == xmlTypeTEXT; }

String InstructionStep(StringView Target) { return u"/processing-instruction(\"" + String(Target) + u"\")"; }

}  // namespace

void CyXMLUAEditorFront::GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                        Integer MinHead, Integer MaxTail, Ref<IxXMLNode>& XMLCurrent) {
  XMLCurrent = nullptr;
  // Rejects an empty range. The defaults -1 and -1 pass, as does MinHead -1 with MaxTail 10, but
  // MinHead 5 with MaxTail -1 gives nil.
  if (MaxTail < MinHead) return;
  Integer HC = -1, HL = -1, HK = -1;
  String HN;
  bool HV = false;
  New<CyXMLFront>(_XMLParser)
      ->GetHeadOfCurrentElement(MinHead, AcceptTextRefCharRefEntity, _TextItems, _CharOffset, _Line, HC, HL, HN, HK,
                                HV);
  CurrentFromHead(AcceptTextRefCharRefEntity, HeadInfo, TailInfo, MinHead, MaxTail, HC, HL, HN, HK, XMLCurrent);
}

// Makes the node from a head already found, so that callers with different walks share the same
// rules. The tail is looked for here, and the kind then decides which parser and which hit are
// used.
void CyXMLUAEditorFront::CurrentFromHead(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                         Integer MinHead, Integer MaxTail, Integer HC, Integer HL, const String& HN,
                                         Integer HK, Ref<IxXMLNode>& XMLCurrent) {
  XMLCurrent = nullptr;
  const Ref<IyXMLFront> Front = New<CyXMLFront>(_XMLParser);
  Integer TC = -1, TL = -1, TK = -1;
  String TN;
  bool TV = false;
  // Without a tail search the kind can come from the head alone, so an incomplete head ends the
  // matter; TC and TL stay -1.
  if (TailInfo == tiNone) {
    if (HC == -1 || HL == -1 || HK == -1) return;
  } else {
    // With no lower limit a missing head means there is no node. With a limit the head may merely
    // lie above it, so the search goes on and the tail can still tell the kind.
    if (MinHead == -1 && (HC == -1 || HL == -1 || HK == -1)) return;
    Front->GetTailOfCurrentElement(MaxTail, AcceptTextRefCharRefEntity, _TextItems, _CharOffset, _Line, TC, TL, TN, TK,
                                   TV);
    // The mirror case: a missing tail is accepted only when MaxTail set a limit that it may lie
    // beyond.
    if (MaxTail == -1 && (TC == -1 || TL == -1 || TK == -1)) return;
  }
  // The head's kind wins. An element known only by its end tag therefore arrives as ELEMENT_CLOSE,
  // which is why that case stands beside ELEMENT_OPEN.
  const Integer K = HK != -1 ? HK : TK;
  switch (K) {
    case G::CDATA:
    case G::COMMENT:
    case G::PI:
    case G::REF_ENTITY: {
      const Ref<IxXMLNode> N =
          NewNode(XMLParserGroupToXMLType(K), K == G::PI || K == G::REF_ENTITY ? StringView(HN) : StringView());
      SetCase(N, hitNoStructureNoText, HC, HL, TC, TL);
      // A reference's name lies between "&" and ";": known only from its head.
      if (K == G::REF_ENTITY && HC != -1) {
        // The inner head and the name's head both lie one column after the "&". For "&amp;" at
        // column 5 they are at 6.
        if (HeadInfo == hiDetailed) N->UpdateHeadInfo(hitNoStructureNoText, HC, HL, HC + 1, HL, HC + 1, HL);
        if (TailInfo == tiDetailed && N->getIDCHead(hitNoStructureNoText) != -1) {
          // The name's end is reckoned from its head, hence the test above. In the same example 6
          // + 3 gives 9, the column of ";". The head's line serves for both because a reference
          // cannot span lines.
          const Integer C = N->getIDCHead(hitNoStructureNoText) + static_cast<Integer>(HN.size());
          N->UpdateTailInfo(hitNoStructureNoText, TC, TL, C, HL, C, HL);
        }
      }
      XMLCurrent = N;
      return;
    }
    case G::TEXT: {
      const Ref<IxXMLNode> N = NewNode(xmlTypeTEXT, u"");
      SetCase(N, hitText, HC, HL, TC, TL);
      XMLCurrent = N;
      return;
    }
    case G::ELEMENT_OPEN:
    case G::ELEMENT_CLOSE: {
      Ref<IxXMLNode> Open, Close;
      if (HeadInfo == hiDetailed && HC != -1 && HL != -1)
        New<CyXMLUAEditorElementOpenParser>(_TextItems, _XMLParser)->Parse(HL, HC, true, Open);
      // A tail of another kind is no end tag and has no name to parse; its bare position is stored
      // further down.
      if (TailInfo == tiDetailed && TC != -1 && TL != -1 && TK == G::ELEMENT_CLOSE)
        New<CyXMLUAEditorElementCloseParser>(_TextItems, _XMLParser)->Parse(TL, TC, Close);
      Ref<IxXMLNode> N = Open;
      // No parsed start tag, because no detail was wanted or the head is unknown: the node gets
      // the scanner's name and the head position, possibly -1.
      if (!N) {
        N = NewNode(xmlTypeELEMENT, HN);
        N->setCaseCHead(hitStructureOpenTag, HC);
        N->setCaseLHead(hitStructureOpenTag, HL);
      }
      const TxXMLNodeHitType H = hitStructureCloseTag;
      // The end tag's spans are copied into the start tag's node, so one node answers for both
      // tags. Without a parsed end tag the hit is overwritten with -1 except for the tail, which
      // keeps TC and TL.
      if (Close) {
        N->UpdateHeadInfo(H, Close->getCaseCHead(H), Close->getCaseLHead(H), Close->getCaseIntCHead(H),
                          Close->getCaseIntLHead(H), Close->getIDCHead(H), Close->getIDLHead(H));
        N->UpdateTailInfo(H, Close->getCaseCTail(H), Close->getCaseLTail(H), Close->getCaseIntCTail(H),
                          Close->getCaseIntLTail(H), Close->getIDCTail(H), Close->getIDLTail(H));
      } else {
        N->UpdateHeadInfo(H, -1, -1, -1, -1, -1, -1);
        N->UpdateTailInfo(H, TC, TL, -1, -1, -1, -1);
      }
      XMLCurrent = N;
      return;
    }
    case G::XML:
    case G::XMLModel:
    case G::XMLStylesheet: {
      Ref<IxXMLNode> N;
      // A parsed instruction keeps the spans its parser gave it; HC, HL, TC and TL are stored only
      // in the plain node made below when there is none.
      if (HeadInfo == hiDetailed && HC != -1 && HL != -1) {
        if (K == G::XML) New<CyXMLUAEditorXMLDeclarationParser>(_TextItems, _XMLParser)->Parse(HL, HC, true, N);
        else if (K == G::XMLModel) New<CyXMLUAEditorXMLModelParser>(_TextItems, _XMLParser)->Parse(HL, HC, true, N);
        else New<CyXMLUAEditorXMLStylesheetParser>(_TextItems, _XMLParser)->Parse(HL, HC, true, N);
      }
      if (!N) {
        N = NewNode(XMLParserGroupToXMLType(K), u"");
        SetCase(N, hitNoStructureNoText, HC, HL, TC, TL);
      }
      XMLCurrent = N;
      return;
    }
    default:
      // No node kind: no node here.
      return;
  }
}

// Gives the current node at the end of a chain of its ancestors, with XMLRoot as the top. The
// ancestors carry type, name and start position, but no tail and no parsed tag.
void CyXMLUAEditorFront::GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo,
                                                     TTailInfo TailInfo, Integer MinHead, Integer MaxTail,
                                                     Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLCurrent) {
  XMLRoot = nullptr;
  XMLCurrent = nullptr;
  if (MaxTail < MinHead) return;
  // One walk from the caret up to the outermost head: its innermost entry
  // is the head GetAxisCurrent's own walk (which stops at that entry)
  // finds, the entries before it the ancestors. In the root's content of a
  // large document each walk passes every line above the caret.
  Ref<IyFastIntegerList> Chars, Lines, NodeTypes;
  Ref<IyFastStringList> NodeNames;
  Ref<IyFastBooleanList> NodeValues;
  New<CyXMLFront>(_XMLParser)
      ->GetPathHeadToCursor_FASTER_(MinHead, AcceptTextRefCharRefEntity, _TextItems, _CharOffset, _Line, -1, Chars,
                                    Lines, NodeNames, NodeTypes, NodeValues);
  const Integer Count = Chars->getCount();
  if (Count == 0) {
    // No head in range. If MinHead set a limit, the tail may still yield a current node, which
    // then becomes its own root.
    CurrentFromHead(AcceptTextRefCharRefEntity, HeadInfo, TailInfo, MinHead, MaxTail, -1, -1, String(), -1, XMLCurrent);
  } else {
    // The list runs from the outermost head to the innermost, so the last entry is the current
    // node's.
    CurrentFromHead(AcceptTextRefCharRefEntity, HeadInfo, TailInfo, MinHead, MaxTail, Chars->getValues(Count - 1),
                    Lines->getValues(Count - 1), NodeNames->getValues(Count - 1), NodeTypes->getValues(Count - 1),
                    XMLCurrent);
  }
  // Without a current node the ancestors found are dropped too, and both answers stay nil.
  if (!XMLCurrent) return;
  Ref<IxXMLNode> Last;
  // Stops before the last entry: of a, b and c, the first two become ancestors and c is
  // XMLCurrent. The kind must be a node-opening group, or the conversion raises EAssertionFailed.
  for (Integer K = 0; K + 1 < Chars->getCount(); ++K) {
    const Ref<IxXMLNode> N = NewNode(XMLParserGroupToXMLType(NodeTypes->getValues(K)), NodeNames->getValues(K));
    N->setCaseCHead(hitStructureOpenTag, Chars->getValues(K));
    N->setCaseLHead(hitStructureOpenTag, Lines->getValues(K));
    if (Last) Last->getElements()->InsertAtEnd(N);
    else XMLRoot = N;
    Last = N;
  }
  if (Last) Last->getElements()->InsertAtEnd(XMLCurrent);
  else XMLRoot = XMLCurrent;
}

// Starts from the head of the node given, not from the caret, so it also serves an ancestor from
// the chain above.
void CyXMLUAEditorFront::GetAxisPrecedingSibling(const Ref<IxXMLNode>& XMLCurrent,
                                                 Ref<IxXMLNode>& XMLPrecedingSibling) {
  XMLPrecedingSibling = nullptr;
  if (!XMLCurrent) return;
  Integer C = XMLCurrent->getCHead(), L = XMLCurrent->getLHead();
  // A parsed prolog instruction keeps its head with the tag's spans.
  if (C == -1 || L == -1) {
    C = XMLCurrent->getCaseCHead(hitStructureOpenTag);
    L = XMLCurrent->getCaseLHead(hitStructureOpenTag);
  }
  if (C == -1 || L == -1) return;
  Ref<IyXMLUAAxis> Axis;
  // With the options off, text and comments between siblings are passed over: from b in "<a/><!--
  // x --><b/>" the answer is a.
  New<CyXMLUAEditorHelper>(lcSingleLevelPreviousSiblingOnly, _TextItems, false, false, false, false, false, false,
                           _XMLParser)
      ->GetAxisPrecedingElementsWithCurrent_FASTER_(C, L, Axis);
  // A sibling exists only if the single level holds two nodes: the one met first and, at index 1,
  // the one before it.
  if (Axis->getCount() != 1 || Axis->getItems(0)->getCount() != 2) return;
  const Ref<IyXMLUAFrontAxisItem> Item = Axis->getItems(0)->getItems(1);
  // The answer carries type and name but no positions.
  XMLPrecedingSibling = NewNode(Item->getType_(), Item->getQName());
}

// One number per level from the top. For a caret in the text of c in "<a><b/><c>x" the levels
// count 1, 2 and 0, and the last one, beginning with text, sets IsTextNode.
void CyXMLUAEditorFront::GetXMLAddressWithoutText(Ref<IyXMLAddress>& XMLAddressWithoutText) {
  std::vector<TyXMLUAAddressLevel> Levels;
  GetXMLUAAddressLevels(_TextItems, _XMLParser, _CharOffset, _Line, Levels);
  const Ref<IyFastIntegerList> Address = New<CyFastIntegerList>();
  for (const TyXMLUAAddressLevel& L : Levels) Address->InsertAtEnd(L.Addressed);
  const bool IsTextNode =
      !Levels.empty() && Levels.back().First && XMLUAEditorIsCharacterData(Levels.back().First->getType_());
  XMLAddressWithoutText = New<CyXMLAddress>(Address, true, IsTextNode, false);
}

void CyXMLUAEditorFront::GetXPath(const Ref<IyXMLPrefixMappings>& PrefixMappings, StringView PrefixDefaultNamespace,
                                  String& XPath) {
  std::vector<TyXMLUAAddressLevel> Levels;
  GetXMLUAAddressLevels(_TextItems, _XMLParser, _CharOffset, _Line, Levels);
  XPath.clear();
  // The default namespace is the one mapped to the empty prefix; nil mappings count as having
  // none.
  const bool DefaultNamespace = PrefixMappings && !PrefixMappings->getNamespaceURIByPrefix(u"").empty();
  for (const TyXMLUAAddressLevel& L : Levels) {
    const Ref<IyXMLUAFrontAxisItem>& Item = L.First;
    // A level that was opened but left empty adds no step.
    if (!Item) continue;
    switch (Item->getType_()) {
      case xmlTypeCOMMENT:
        XPath += u"/comment()";
        break;
      case xmlTypeELEMENT:
        // With a default namespace and "d" as its prefix, book becomes "/d:book" while x:book
        // stays "/x:book"; without either, it is "/book".
        if (!Item->getPrefix().empty() || !DefaultNamespace || PrefixDefaultNamespace.empty())
          XPath += u"/" + Item->getQName();
        else XPath += u"/" + String(PrefixDefaultNamespace) + u":" + Item->getQName();
        break;
      case xmlTypePI:
        XPath += InstructionStep(Item->getQName());
        break;
      case xmlTypeXML_MODEL:
        XPath += InstructionStep(u"xml-model");
        break;
      case xmlTypeXML_STYLESHEET:
        XPath += InstructionStep(u"xml-stylesheet");
        break;
      // Character data adds no step, so a caret in the text of b inside a gives "/a/b".
      default:
        break;
    }
  }
  Ref<IxXMLNode> Current;
  // Attributes stand in the start tag, so the head is parsed in detail and the tail is not looked
  // for. If no node is found, the path built so far stands.
  GetAxisCurrent(false, hiDetailed, tiNone, -1, -1, Current);
  if (!Current) return;
  Ref<IxXMLNode> Attribute;
  Current->Analyse(_CharOffset, _Line, Attribute);
  if (Attribute) XPath += u"/@" + Attribute->getName();
}
