#include "Editor/WrapValues_y.h"

#include <string>

#include "Drawing/DC_xT.h"

namespace {

String Decimal(Int64 N) {
  std::string A = std::to_string(N);
  return String(A.begin(), A.end());
}

// The signed difference of two numbers when the other object is of the
// same kind, else the identity order of plain objects.
template <class I, class Get>
Int64 CompareBy(CyObject& Self, Int64 Mine, const Ref<IyObject>& O, Get GetOther) {
  if (Ref<I> Other = Query<I>(O)) return Mine - GetOther(Other);
  return Self.CyObject::CompareToObject(O);
}

}  // namespace

String CyLine::getToStr() { return Decimal(_Line); }
Int64 CyLine::CompareToObject(const Ref<IyObject>& O) {
  return CompareBy<IyLine>(*this, _Line, O, [](const Ref<IyLine>& L) { return L->getLine(); });
}
String CyRow::getToStr() { return Decimal(_Row); }
Int64 CyRow::CompareToObject(const Ref<IyObject>& O) {
  return CompareBy<IyRow>(*this, _Row, O, [](const Ref<IyRow>& R) { return R->getRow(); });
}
Ref<IyOffset> CyOffset::Add(Int64 Delta) { return New<CyOffset>(_Offset + Delta); }
String CyOffset::getToStr() { return Decimal(_Offset); }
Int64 CyOffset::CompareToObject(const Ref<IyObject>& O) {
  return CompareBy<IyOffset>(*this, _Offset, O, [](const Ref<IyOffset>& F) { return F->getOffset(); });
}

String CyLineRow::getToStr() { return Decimal(_Line->getLine()) + u":" + Decimal(_Row->getRow()); }
Int64 CyLineRow::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyLineRow> Other = Query<IyLineRow>(O);
  if (!Other) return CyObject::CompareToObject(O);
  if (Int64 C = _Line->CompareToObject(Other->getLine())) return C;
  return _Row->CompareToObject(Other->getRow());
}

String CyLineRowOffset::getToStr() { return _LineRow->getToStr() + u":" + Decimal(_Offset->getOffset()); }
Int64 CyLineRowOffset::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyLineRowOffset> Other = Query<IyLineRowOffset>(O);
  if (!Other) return CyObject::CompareToObject(O);
  if (Int64 C = _LineRow->CompareToObject(Other->getLineRow())) return C;
  return _Offset->CompareToObject(Other->getOffset());
}

CyXY::CyXY(const Ref<IxDisplayPoint>& P) : _X(New<CyX>(P->getX())), _Y(New<CyY>(P->getY())) {}
CyXY::CyXY(const TPoint& P) : _X(New<CyX>(P.X)), _Y(New<CyY>(P.Y)) {}
CyXY::CyXY(const TPoint64& P) : _X(New<CyX>(P.X)), _Y(New<CyY>(P.Y)) {}
Ref<IxDisplayPoint> CyXY::getDisplayPoint() { return New<TxDisplayPoint>(_X->getX(), _Y->getY()); }
TPoint CyXY::getPoint() { return TPoint{static_cast<Integer>(_X->getX()), static_cast<Integer>(_Y->getY())}; }
TPoint64 CyXY::getPoint64() { return TPoint64{_X->getX(), _Y->getY()}; }

Ref<IyLineRow> MakeLineRow(Int64 Line, Int64 Row) { return New<CyLineRow>(New<CyLine>(Line), New<CyRow>(Row)); }
Ref<IyLineRowOffset> MakeLineRowOffset(Int64 Line, Int64 Row, Int64 Offset) {
  return New<CyLineRowOffset>(MakeLineRow(Line, Row), New<CyOffset>(Offset));
}
Ref<IyXY> MakeXY(Int64 X, Int64 Y) { return New<CyXY>(New<CyX>(X), New<CyY>(Y)); }

void CyWrapInfoCache::Clear() {
  _LastAccesses.fill(_LastAccess);
  _UniqueIDs.fill(-1);
  _Lines.fill(0);
}

bool CyWrapInfoCache::Retrieve(Int64 UniqueID, Ref<IyWrapInfo>& WrapInfo, Int64 Line) {
  const Int64 A = ++_LastAccess;
  // Most lookups ask again for the line asked last (a typed line is
  // measured, painted and its caret placed): that slot is tried first.
  if (_UniqueIDs[size_t(_Recent)] == UniqueID) {
    _LastAccesses[size_t(_Recent)] = A;
    _Lines[size_t(_Recent)] = Line;
    WrapInfo = _WrapInfos[size_t(_Recent)];
    return true;
  }
  // One pass finds the line's slot or, failing that, the least recently
  // used one (the lowest index among equals).
  Integer Victim = 0;
  Int64 Best = A;
  for (Integer I = 0; I < SlotCount; ++I) {
    if (_UniqueIDs[I] == UniqueID) {
      _LastAccesses[I] = A;
      _Lines[I] = Line;
      WrapInfo = _WrapInfos[I];
      _Recent = I;
      return true;
    }
    if (_LastAccesses[I] < Best) {
      Best = _LastAccesses[I];
      Victim = I;
    }
  }
  if (Line > 0 && _Lines[size_t(_Recent)] == Line) Victim = _Recent;
  _LastAccesses[Victim] = A;
  _UniqueIDs[Victim] = UniqueID;
  _Lines[Victim] = Line;
  _Recent = Victim;
  // The victim's layout is emptied and refilled in place when the cache is
  // its only holder (every typed character misses once: its line's ID is
  // new), sparing seven arrays freed and made again.
  Ref<CyWrapInfo>& Slot = _WrapInfos[Victim];
  if (Slot && Slot->RefCount() == 1) Slot->Reuse();
  else Slot = New<CyWrapInfo>();
  WrapInfo = Slot;
  return false;
}
