/*
 * Builds size lists, lays them out as rectangles and gives the layout values their text forms.
 */
#include "Workbench/DockGeometry_y.h"

#include "System/Format_y.h"

String CyDockHostGeometry::getToStr() { return FormatText(u"(%d,%d)", {_Min, _Preferred}); }

String CyDockHostGeometry2D::getToStr() { return _X->getToStr() + u"," + _Y->getToStr(); }

String CyDockHostGeometries::getToStr() {
  String S;
  // No separator is added, so two rules read "(0,200)(21,200)".
  for (auto& G : _L) S += G->getToStr();
  return S;
}

String CyDockHostABC::getToStr() { return FormatText(u"%d", {_WidthOrHeight}); }

Ref<CyDockHostABCs> CyDockHostABCs::Clone() {
  Ref<CyDockHostABCs> C = New<CyDockHostABCs>();
  // Only the references are copied: inserting or removing in the clone leaves the source list
  // alone, while SetSize on either shows in both.
  C->_L = _L;
  return C;
}

String CyDockHostABCs::getToStr() {
  String S;
  for (auto& A : _L) S += FormatText(u"%d, ", {A->getWidthOrHeight()});
  return S;
}

Ref<CyDockHostABCs> MakeABCs(std::initializer_list<Integer> Sizes) {
  Ref<CyDockHostABCs> L = New<CyDockHostABCs>();
  for (Integer S : Sizes) L->InsertAtEnd(New<CyDockHostABC>(S));
  return L;
}

CyDockHostAreas::CyDockHostAreas(CyDockHostABCs& Sizes, TyDockHostDirection Direction, Integer Width, Integer Height) {
  Integer Offset = 0;
  // Offset is the sum of the sizes so far: horizontally, sizes 100, 5 and 200 give Left 0, 100 and
  // 105.
  for (Integer I = 0; I < Sizes.getCount(); ++I) {
    const Integer S = Sizes.Size(I);
    _L.push_back(Direction == dirHorizontal ? New<CyDockHostArea>(Offset, 0, S, Height)
                                            : New<CyDockHostArea>(0, Offset, Width, S));
    Offset += S;
  }
}

String CyDockHostAreas::getToStr() {
  String S;
  for (auto& A : _L) S += FormatText(u"%d, ", {A->Height});
  return S;
}
