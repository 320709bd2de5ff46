#include "XMLFront/XMLParserIterator_y.h"

#include "System/Exceptions_y.h"
#include "XML/XMLParser_xT.h"

namespace {

constexpr StringView XMLParserIteratorUnit = u"Source\\XML\\XMLParserIterator_y";
constexpr Integer AssertNextLine = 340;
constexpr Integer AssertNextLastBefore = 351;
constexpr Integer AssertNextLast = 374;
constexpr Integer AssertPrevLine = 560;
constexpr Integer AssertPrevLastBefore = 579;
constexpr Integer AssertPrevFirst = 592;
constexpr Integer AssertPrevLast = 609;
constexpr Integer AssertPrevFirstAfter = 623;

}  // namespace

String CyXMLParserIteratorItem::getParserGroup0AsString() { return XMLParserGroupStr(_ParserGroup0); }

String CyXMLParserIteratorItem::getParserSymbol0AsString() { return XMLParserSymbolStr(_ParserSymbol0); }

CyXMLParserIteratorBase::CyXMLParserIteratorBase(const Ref<IxTextItems>& TextItems)
    : _TextItems(TextItems), _XMLParser(New<TxXMLParser>()) {}

void CyXMLParserIteratorBase::Fill() {
  _ItemLinepos0List->Clear(0);
  _ItemLinepos1List->Clear(0);
  _ItemParserDeltaUpList->Clear(0);
  _ItemParserDeltaDownList->Clear(0);
  _ItemParserExtra0List->Clear(0);
  _ItemParserGroup0List->Clear(0);
  _ItemParserSymbol0List->Clear(0);
  _TextItems->ScanStatesUpTo(_Line, _XMLParser);
  const PxItem Item = _TextItems->getItems(_Line);
  _XMLParser->First(Item->TextUTF16.P ? Item->TextUTF16.P : u"", _Line == _TextItems->getCount(),
                    static_cast<NativeUInt>(Item->StackG), static_cast<NativeUInt>(Item->StackS));
  while (!_XMLParser->getIsDone()) {
    _ItemLinepos0List->InsertAtEnd(_XMLParser->getOffset0());
    _ItemLinepos1List->InsertAtEnd(_XMLParser->getOffset1());
    _ItemParserDeltaUpList->InsertAtEnd(_XMLParser->getDeltaUp());
    _ItemParserDeltaDownList->InsertAtEnd(_XMLParser->getDeltaDown());
    _ItemParserExtra0List->InsertAtEnd(_XMLParser->getExtra0());
    _ItemParserGroup0List->InsertAtEnd(_XMLParser->getGroup0());
    _ItemParserSymbol0List->InsertAtEnd(_XMLParser->getSymbol0());
    _XMLParser->Next();
  }
}

Ref<CyXMLParserIteratorItem> CyXMLParserIteratorBase::MakeItem() const {
  const Integer K = _Offset;
  return New<CyXMLParserIteratorItem>(_Line, _ItemLinepos0List->getValues(K), _ItemLinepos1List->getValues(K),
                                      _ItemParserDeltaUpList->getValues(K), _ItemParserDeltaDownList->getValues(K),
                                      _ItemParserExtra0List->getValues(K), _ItemParserGroup0List->getValues(K),
                                      _ItemParserSymbol0List->getValues(K));
}

// --- Forwards ------------------------------------------------------------------

CyXMLParserNextIterator::CyXMLParserNextIterator(const Ref<IxTextItems>& TextItems, Integer Line, Integer Linepos1,
                                                 TyXMLParserIteratorNextCompare Compare)
    : CyXMLParserIteratorBase(TextItems) {
  yAssert(Line >= 1 && Line <= TextItems->getCount(), XMLParserIteratorUnit, AssertNextLine);
  _Line = Line;
  _Offset = -1;
  Linepos1Offset__OBSOLETE__NOT_YET_TESTED__(Linepos1, Compare);
}

CyXMLParserNextIterator::CyXMLParserNextIterator(const Ref<IxTextItems>& TextItems)
    : CyXMLParserIteratorBase(TextItems) {
  _Line = 0;
  _Offset = -1;
  Next();
}

void CyXMLParserNextIterator::Linepos1Offset__OBSOLETE__NOT_YET_TESTED__(Integer Linepos1,
                                                                         TyXMLParserIteratorNextCompare Compare) {
  Fill();
  const Integer N = TokenCount();
  auto E = [&](Integer I) { return _ItemLinepos1List->getValues(I); };
  Integer K = -1;
  switch (Compare) {
    case cmp_NEXT_LastBefore_NOT_YET_TESTED_:
      for (Integer I = 0; I < N; ++I)
        if (E(I) < Linepos1) K = I;
      yAssert(K >= 0, XMLParserIteratorUnit, AssertNextLastBefore);
      break;
    case cmp_NEXT_First:
      K = 0;
      for (Integer I = 0; I < N; ++I)
        if (E(I) >= Linepos1) {
          K = I;
          break;
        }
      break;
    case cmp_NEXT_Last_NOT_YET_TESTED_:
      for (Integer I = 0; I < N; ++I)
        if (E(I) <= Linepos1) K = I;
      yAssert(K >= 0, XMLParserIteratorUnit, AssertNextLast);
      break;
    case cmp_NEXT_FirstAfter:
      K = N;
      for (Integer I = 0; I < N; ++I)
        if (E(I) > Linepos1) {
          K = I;
          break;
        }
      break;
    default:
      ShouldNeverHappen();
  }
  _Offset = K - 1;
  Next();
}

void CyXMLParserNextIterator::Next() {
  if (_Line > _TextItems->getCount()) return;  // done stays done
  ++_Offset;
  while (_Offset >= TokenCount()) {
    ++_Line;
    if (_Line > _TextItems->getCount()) {
      _Item = nullptr;
      return;
    }
    Fill();
    _Offset = 0;
  }
  _Item = MakeItem();
}

// --- Backwards -----------------------------------------------------------------

CyXMLParserPrevIterator::CyXMLParserPrevIterator(const Ref<IxTextItems>& TextItems, Integer Line, Integer Linepos0,
                                                 TyXMLParserIteratorPrevCompare Compare)
    : CyXMLParserIteratorBase(TextItems) {
  yAssert(Line >= 1 && Line <= TextItems->getCount(), XMLParserIteratorUnit, AssertPrevLine);
  _Line = Line;
  _Offset = -1;
  Linepos0Offset__OBSOLETE__NOT_YET_TESTED__(Linepos0, Compare);
}

CyXMLParserPrevIterator::CyXMLParserPrevIterator(const Ref<IxTextItems>& TextItems)
    : CyXMLParserIteratorBase(TextItems) {
  _Line = static_cast<Integer>(TextItems->getCount()) + 1;
  _Offset = 0;
  Prev();
}

void CyXMLParserPrevIterator::Linepos0Offset__OBSOLETE__NOT_YET_TESTED__(Integer Linepos0,
                                                                         TyXMLParserIteratorPrevCompare Compare) {
  Fill();
  const Integer N = TokenCount();
  auto S = [&](Integer I) { return _ItemLinepos0List->getValues(I); };
  Integer K = -1;
  bool Found = false;
  switch (Compare) {
    case cmp_PREV_LastBefore_NOT_YET_TESTED_:
      for (Integer I = 0; I < N; ++I)
        if (S(I) < Linepos0) K = I, Found = true;
      yAssert(Found, XMLParserIteratorUnit, AssertPrevLastBefore);
      break;
    case cmp_PREV_First_NOT_YET_TESTED_:
      for (Integer I = N - 1; I >= 0; --I)
        if (S(I) >= Linepos0) K = I, Found = true;
      yAssert(Found, XMLParserIteratorUnit, AssertPrevFirst);
      break;
    case cmp_PREV_Last_NOT_YET_TESTED_:
      if (N == 0) break;  // the lines before go on
      for (Integer I = 0; I < N; ++I)
        if (S(I) <= Linepos0) K = I, Found = true;
      yAssert(Found, XMLParserIteratorUnit, AssertPrevLast);
      break;
    case cmp_PREV_FirstAfter_NOT_YET_TESTED_:
      for (Integer I = N - 1; I >= 0; --I)
        if (S(I) > Linepos0) K = I, Found = true;
      yAssert(Found, XMLParserIteratorUnit, AssertPrevFirstAfter);
      break;
    default:
      ShouldNeverHappen();
  }
  _Offset = K + 1;
  Prev();
}

void CyXMLParserPrevIterator::Prev() {
  if (_Line < 1) return;  // done stays done
  --_Offset;
  while (_Offset < 0) {
    --_Line;
    if (_Line < 1) {
      _Item = nullptr;
      return;
    }
    Fill();
    _Offset = TokenCount() - 1;
  }
  _Item = MakeItem();
}
