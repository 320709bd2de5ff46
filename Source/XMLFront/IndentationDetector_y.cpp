#include "XMLFront/IndentationDetector_y.h"

#include <algorithm>
#include <vector>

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

// The step of a histogram of growths and the lines that support it: a
// step supports every growth that is a multiple of it (a line two levels
// deeper than the one before, or a run aligned deeper, still shows the
// document's step). The step is the largest growth supported by at least
// nine tenths of the lines the best-supported one has, so that a file
// indented by two whose deeper runs grow by six, say, gives two, and one
// indented by four with a few alignments of two gives four. 0 and 0 for an
// empty histogram.
void StepOf(const Ref<IyFastIntegerAssoc>& Histogram, Integer& Key, Integer& Count) {
  Key = 0;
  Count = 0;
  const Integer N = Histogram->getCount();
  std::vector<Integer> Support(static_cast<size_t>(N), 0);
  Integer Best = 0;
  for (Integer I = 0; I < N; ++I) {
    const Integer Step = Histogram->getIDs(I);
    for (Integer J = 0; J < N; ++J)
      if (Step > 0 && Histogram->getIDs(J) % Step == 0)
        Support[static_cast<size_t>(I)] += Histogram->getValuesByIndex(J);
    Best = std::max(Best, Support[static_cast<size_t>(I)]);
  }
  for (Integer I = 0; I < N; ++I) {
    const Integer Lines = Support[static_cast<size_t>(I)];
    if (Lines * 10 >= Best * 9 && Histogram->getIDs(I) > Key) {
      Key = Histogram->getIDs(I);
      Count = Lines;
    }
  }
}

}  // namespace

bool CyIndentationDetector::SolveIndentation(const Ref<IyFastIntegerAssoc>& DeltaNrOfSpacesCount,
                                             const Ref<IyFastIntegerAssoc>& DeltaNrOfTabsCount, bool& IndentUsingSpaces,
                                             Integer& IndentWidth) {
  Integer SpaceDelta, SpaceCount, TabDelta, TabCount;
  StepOf(DeltaNrOfSpacesCount, SpaceDelta, SpaceCount);
  StepOf(DeltaNrOfTabsCount, TabDelta, TabCount);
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
