#include "XMLFront/XMLUAEditorHelper_y.h"

#include "System/Exceptions_y.h"

namespace {

namespace G = XMLParserGroup;

constexpr StringView XMLUAEditorHelperUnit = u"Source\\Windows\\XMLUAEditorHelper_y";
constexpr Integer AssertGroupToType = 259;

// The groups that open a node the walk may take (the XML declaration is
// never taken).
bool IsCandidate(Integer Group) {
  switch (Group) {
    case G::CDATA:
    case G::COMMENT:
    case G::ELEMENT_OPEN:
    case G::PI:
    case G::REF_ENTITY:
    case G::TEXT:
    case G::XMLModel:
    case G::XMLStylesheet:
      return true;
    default:
      return false;
  }
}

Ref<IyXMLUAAxisLevel> NewLevel() { return New<CyFastObjectList<IyXMLUAFrontAxisItem>>(); }

}  // namespace

TxXMLType XMLParserGroupToXMLType(Integer Group) {
  switch (Group) {
    case G::CDATA:
      return xmlTypeCDATA;
    case G::COMMENT:
      return xmlTypeCOMMENT;
    case G::ELEMENT_OPEN:
      return xmlTypeELEMENT;
    case G::PI:
      return xmlTypePI;
    case G::REF_ENTITY:
      return xmlTypeREF_ENTITY;
    case G::TEXT:
      return xmlTypeTEXT;
    case G::XML:
      return xmlTypeXML_DECLARATION;
    case G::XMLModel:
      return xmlTypeXML_MODEL;
    case G::XMLStylesheet:
      return xmlTypeXML_STYLESHEET;
    default:
      RaiseAssertion(XMLUAEditorHelperUnit, AssertGroupToType);
  }
}

CyXMLUAEditorHelper::CyXMLUAEditorHelper(TyLevelControl LevelControl, const Ref<IxTextItems>& TextItems,
                                         bool UseCDATASiblings, bool UseCommentSiblings, bool UsePISiblings,
                                         bool UseRefEntitySiblings, bool UseTextSiblings,
                                         bool UseXMLDeclarationSiblings, const Ref<IxXMLParser>& XMLParser)
    : _LevelControl(LevelControl),
      _TextItems(TextItems),
      _UseCDATASiblings(UseCDATASiblings),
      _UseCommentSiblings(UseCommentSiblings),
      _UsePISiblings(UsePISiblings),
      _UseRefEntitySiblings(UseRefEntitySiblings),
      _UseTextSiblings(UseTextSiblings),
      _UseXMLDeclarationSiblings(UseXMLDeclarationSiblings),
      _XMLParser(XMLParser),
      _XMLParserFront(New<CyXMLFront>(XMLParser)) {}

bool CyXMLUAEditorHelper::TakesSibling(Integer Group) const {
  switch (Group) {
    case G::ELEMENT_OPEN:
      return true;
    case G::CDATA:
      return _UseCDATASiblings;
    case G::COMMENT:
      return _UseCommentSiblings;
    case G::PI:
      return _UsePISiblings;
    case G::REF_ENTITY:
      return _UseRefEntitySiblings;
    case G::TEXT:
      return _UseTextSiblings;
    case G::XMLModel:
      return _UseXMLModelSiblings;
    case G::XMLStylesheet:
      return _UseXMLStylesheetSiblings;
    default:
      return false;
  }
}

void CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrent_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                                      Ref<IyXMLUAAxis>& Axis) {
  Axis = New<CyFastObjectList<IyXMLUAAxisLevel>>();
  const Int64 Count = _TextItems->getCount();
  if (CurrentLine >= 1) _TextItems->ScanStatesUpTo(CurrentLine, _XMLParser);
  // A caret outside the text stands in no node.
  if (CurrentLine < 1 || CurrentLine > Count) return;
  Integer Level = -1, HighestLevel = -1;
  Integer Offset = CurrentCharOffset;
  for (Integer N = CurrentLine;; --N) {
    const PxItem Item = _TextItems->getItems(N);
    if (N != CurrentLine) Offset = Item->TextUTF16.Count + 1;
    // The lowest level a '+' of this line can have when the walk meets it.
    const Integer D = Level + Item->DeltaMin - Item->Delta + (N == CurrentLine ? 0 : 1);
    if (D > HighestLevel) Level -= Item->Delta;
    else if (!GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(Offset, N, Axis, Level, HighestLevel)) break;
    if (N == 1) break;
  }
  if (IsSingleLevel())
    while (Axis->getCount() > 1) Axis->RemoveAtBegin();
}

bool CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(Integer CurrentCharOffset,
                                                                                  Integer CurrentLine,
                                                                                  const Ref<IyXMLUAAxis>& Axis,
                                                                                  Integer& Level,
                                                                                  Integer& HighestLevel) {
  if (CurrentLine < 1 || CurrentLine > _TextItems->getCount()) return true;
  String LPlusMinus;
  Ref<IyFastIntegerList> LChars, LLines, LNodeTypes;
  Ref<IyFastStringList> LNodeNames;
  Ref<IyFastBooleanList> LNodeValues;
  _XMLParserFront->GetLPlusMinusAtCursor_FASTER_(_TextItems->getItems(CurrentLine),
                                                 _TextItems->getCount() == CurrentLine, CurrentCharOffset, CurrentLine,
                                                 LPlusMinus, LChars, LLines, LNodeNames, LNodeTypes, LNodeValues);
  return GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(LPlusMinus, LNodeNames, LNodeTypes, LNodeValues, Axis,
                                                                 Level, HighestLevel);
}

bool CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(
    StringView LPlusMinus, const Ref<IyFastStringList>& LNodeNames, const Ref<IyFastIntegerList>& LNodeTypes,
    const Ref<IyFastBooleanList>&, const Ref<IyXMLUAAxis>& Axis, Integer& Level, Integer& HighestLevel) {
  for (Integer K = static_cast<Integer>(LPlusMinus.size()) - 1; K >= 0; --K) {
    if (LPlusMinus[static_cast<size_t>(K)] == u'-') {
      ++Level;
      continue;
    }
    const Integer Group = LNodeTypes->getValues(K);
    if (Level <= HighestLevel && IsCandidate(Group)) {
      while (Level < 0) {
        Axis->InsertAtBegin(NewLevel());
        ++Level;
        ++HighestLevel;
      }
      while (Axis->getCount() <= Level) Axis->InsertAtEnd(NewLevel());
      const bool First = Axis->getCount() == 1 && Axis->getItems(0)->getCount() == 0;
      if (First || TakesSibling(Group)) {
        Axis->getItems(Level)->InsertAtEnd(
            New<CyXMLUAFrontAxisItem>(LNodeNames->getValues(K), XMLParserGroupToXMLType(Group)));
        if (_LevelControl == lcSingleLevelPreviousSiblingOnly && Axis->getItems(Axis->getCount() - 1)->getCount() >= 2)
          return false;
      }
    }
    --Level;
    // The walk has passed the start of an ancestor.
    if (Level == HighestLevel - 2) {
      --HighestLevel;
      if (IsSingleLevel()) return false;
    }
  }
  return true;
}
