#include "XMLFront/IndentationDetector_y.h"

#include <algorithm>

#include "XML/XMLNode_xI.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"

bool CyIndentationDetector::DetectIndentation(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser,
                                              bool& IndentUsingSpaces, Integer& IndentWidth) {
  Ref<IyFastIntegerAssoc> Spaces = New<CyFastIntegerAssoc>(), Tabs = New<CyFastIntegerAssoc>();
  const auto Count = static_cast<Integer>(std::min<Int64>(MaxLines, TextList->getCount()));
  TextList->ScanStatesUpTo(Count, XMLParser);
  Integer PreviousSpaces = 0, PreviousTabs = 0;
  auto Add = [](const Ref<IyFastIntegerAssoc>& Histogram, Integer Delta) {
    Histogram->setValuesByID(Delta, Histogram->getIsMember(Delta) ? Histogram->getValuesByID(Delta) + 1 : 1);
  };
  for (Integer L = 1; L <= Count; ++L) {
    Integer S = 0, T = 0;
    if (!DetectIndentationOnSingleLine(*TextList->getItems(L), S, T)) continue;
    if (S - PreviousSpaces > 0) Add(Spaces, S - PreviousSpaces);
    if (T - PreviousTabs > 0) Add(Tabs, T - PreviousTabs);
    PreviousSpaces = S;
    PreviousTabs = T;
  }
  return SolveIndentation(Spaces, Tabs, IndentUsingSpaces, IndentWidth);
}

bool CyIndentationDetector::DetectIndentationOnSingleLine(const TxItem& TextItem, Integer& NrOfSpacesOnSingleLine,
                                                          Integer& NrOfTabsOnSingleLine) {
  // The group on top of the scanner's state stack at the line's start.
  const Integer Group = static_cast<Integer>(TextItem.StackG & 0x1F);
  if (Group != XMLParserGroup::NEUTRAL && Group != XMLParserGroup::TEXT) return false;
  const StringView Text = TextItem.TextUTF16.getAsView();
  Integer Spaces = 0, Tabs = 0;
  size_t I = 0;
  for (; I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t'); ++I) (Text[I] == u' ' ? Spaces : Tabs)++;
  if (I == Text.size() || Text[I] != u'<') return false;
  if (I + 1 < Text.size() && Text[I + 1] == u'/') return false;
  NrOfSpacesOnSingleLine = Spaces;
  NrOfTabsOnSingleLine = Tabs;
  return true;
}

namespace {

// The most frequent key of a histogram (the smallest on a tie) and its count;
// 0 and 0 for an empty one.
void MostFrequent(const Ref<IyFastIntegerAssoc>& Histogram, Integer& Key, Integer& Count) {
  Key = 0;
  Count = 0;
  for (Integer I = 0; I < Histogram->getCount(); ++I) {
    if (Histogram->getValuesByIndex(I) > Count) {
      Key = Histogram->getIDs(I);
      Count = Histogram->getValuesByIndex(I);
    }
  }
}

}  // namespace

bool CyIndentationDetector::SolveIndentation(const Ref<IyFastIntegerAssoc>& DeltaNrOfSpacesCount,
                                             const Ref<IyFastIntegerAssoc>& DeltaNrOfTabsCount, bool& IndentUsingSpaces,
                                             Integer& IndentWidth) {
  Integer SpaceDelta, SpaceCount, TabDelta, TabCount;
  MostFrequent(DeltaNrOfSpacesCount, SpaceDelta, SpaceCount);
  MostFrequent(DeltaNrOfTabsCount, TabDelta, TabCount);
  if (SpaceCount > TabCount) {
    IndentUsingSpaces = true;
    IndentWidth = SpaceDelta;
    return true;
  }
  if (SpaceCount < TabCount) {
    IndentUsingSpaces = false;
    return true;
  }
  return false;
}

bool CyXMLCodeCompletionHelper::CursorIsWithinAttributeValue(const Ref<IxXMLParser>& XMLParser,
                                                             const Ref<IxTextItems>& TextItems, Integer CharOffset,
                                                             Integer Line) {
  if (!XMLParser || !TextItems) return false;
  Ref<IxXMLNode> Current;
  New<CyXMLUAEditorFront>(XMLParser, TextItems, CharOffset, Line)->GetAxisCurrent(false, hiDetailed, tiNone, Current);
  if (!Current) return false;
  Ref<IxXMLNode> Attribute;
  return Current->Analyse(CharOffset, Line, Attribute) == xmlOpenAttributeValue;
}

bool CyXMLCodeCompletionHelper::CursorIsWithinElementOpenOrEntity(const Ref<IxXMLParser>& XMLParser,
                                                                  const Ref<IxTextItems>& TextItems, Integer CharOffset,
                                                                  Integer Line) {
  if (!XMLParser || !TextItems || Line < 1 || Line > TextItems->getCount()) return false;
  TextItems->ScanStatesUpTo(Line, XMLParser);
  String PlusMinus;
  Ref<IyFastIntegerList> Chars, Lines, NodeTypes;
  Ref<IyFastStringList> NodeNames;
  Ref<IyFastBooleanList> NodeValues;
  New<CyXMLFront>(XMLParser)->GetLPlusMinusAtCursor_FASTER_(TextItems->getItems(Line), TextItems->getCount() == Line,
                                                            CharOffset, Line, PlusMinus, Chars, Lines, NodeNames,
                                                            NodeTypes, NodeValues);
  if (!NodeTypes || NodeTypes->getCount() == 0) return false;
  const Integer Last = NodeTypes->getValues(NodeTypes->getCount() - 1);
  return Last == XMLParserGroup::ELEMENT_OPEN || Last == XMLParserGroup::REF_ENTITY;
}
