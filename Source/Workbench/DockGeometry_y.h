// The values a docking frame lays its windows out with: the frame's axis,
// a window's size rule along one axis (minimum, preferred; -1 preferred:
// no preference) and the pair of them per window, the current sizes along
// the axis (one per dock host), the rectangles made of those sizes, and a
// direction-aware view onto a rectangle. Sizes are shared objects: a cloned
// size list holds the same sizes, so a change through the clone shows in
// the source. Indexes are 0-based and not checked. Main thread only.
#pragma once

#include <vector>

#include "System/Object_y.h"

enum TyDockHostDirection { dirHorizontal, dirVertical };

// The direction across a frame's axis.
inline TyDockHostDirection Perpendicular(TyDockHostDirection D) {
  return D == dirHorizontal ? dirVertical : dirHorizontal;
}

struct IyDockHostGeometry : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C1E2A57-8F0B-4C2D-9E61-5A7B0D4F2E13}");
  virtual Integer getMin() = 0;
  virtual Integer getPreferred() = 0;
};
Y_REGISTER_INTERFACE(IyDockHostGeometry);

class CyDockHostGeometry final : public CyObject, public virtual IyDockHostGeometry {
 public:
  CyDockHostGeometry(Integer Min, Integer Preferred) : _Min(Min), _Preferred(Preferred) {}
  Integer getMin() override { return _Min; }
  Integer getPreferred() override { return _Preferred; }
  String getToStr() override;  // "(min,preferred)"

 private:
  const Integer _Min, _Preferred;
};
inline Ref<IyDockHostGeometry> MakeGeometry(Integer Min, Integer Preferred) {
  return New<CyDockHostGeometry>(Min, Preferred);
}

struct IyDockHostGeometry2D : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7D52B0E4-1A39-4F86-B2C7-0E9F3A6D58B1}");
  virtual Ref<IyDockHostGeometry> getGeometryX() = 0;
  virtual Ref<IyDockHostGeometry> getGeometryY() = 0;
  // The X rule for dirHorizontal, the Y rule for dirVertical.
  virtual Ref<IyDockHostGeometry> getGeometry(TyDockHostDirection Direction) = 0;
};
Y_REGISTER_INTERFACE(IyDockHostGeometry2D);

class CyDockHostGeometry2D final : public CyObject, public virtual IyDockHostGeometry2D {
 public:
  CyDockHostGeometry2D(Ref<IyDockHostGeometry> X, Ref<IyDockHostGeometry> Y) : _X(std::move(X)), _Y(std::move(Y)) {}
  Ref<IyDockHostGeometry> getGeometryX() override { return _X; }
  Ref<IyDockHostGeometry> getGeometryY() override { return _Y; }
  Ref<IyDockHostGeometry> getGeometry(TyDockHostDirection D) override { return D == dirHorizontal ? _X : _Y; }
  String getToStr() override;  // "(0,200),(21,200)"

 private:
  const Ref<IyDockHostGeometry> _X, _Y;
};

// The rule list of a frame, one per host in frame order.
class CyDockHostGeometries final : public CyObject {
 public:
  void InsertBefore(Integer Index, Ref<IyDockHostGeometry> G) { _L.insert(_L.begin() + Index, std::move(G)); }
  void InsertAfter(Integer Index, Ref<IyDockHostGeometry> G) { _L.insert(_L.begin() + Index + 1, std::move(G)); }
  void InsertAtBegin(Ref<IyDockHostGeometry> G) { _L.insert(_L.begin(), std::move(G)); }
  void InsertAtEnd(Ref<IyDockHostGeometry> G) { _L.push_back(std::move(G)); }
  void Remove(Integer Index) { _L.erase(_L.begin() + Index); }
  Integer getCount() const { return static_cast<Integer>(_L.size()); }
  Ref<IyDockHostGeometry> getDockHostGeometries(Integer Index) { return _L[static_cast<size_t>(Index)]; }
  void setDockHostGeometries(Integer Index, Ref<IyDockHostGeometry> G) {
    _L[static_cast<size_t>(Index)] = std::move(G);
  }
  String getToStr() override;

 private:
  std::vector<Ref<IyDockHostGeometry>> _L;
};

// One current size along a frame's axis; -999 until set.
class CyDockHostABC final : public CyObject {
 public:
  CyDockHostABC() = default;
  explicit CyDockHostABC(Integer WidthOrHeight) : _WidthOrHeight(WidthOrHeight) {}
  Integer getWidthOrHeight() const { return _WidthOrHeight; }
  void setWidthOrHeight(Integer Value) { _WidthOrHeight = Value; }
  String getToStr() override;

 private:
  Integer _WidthOrHeight = -999;
};

// The size list of a frame, one per host in frame order.
class CyDockHostABCs final : public CyObject {
 public:
  // A new list holding the same size objects.
  Ref<CyDockHostABCs> Clone();
  void InsertBefore(Integer Index, Ref<CyDockHostABC> A) { _L.insert(_L.begin() + Index, std::move(A)); }
  void InsertAfter(Integer Index, Ref<CyDockHostABC> A) { _L.insert(_L.begin() + Index + 1, std::move(A)); }
  void InsertAtBegin(Ref<CyDockHostABC> A) { _L.insert(_L.begin(), std::move(A)); }
  void InsertAtEnd(Ref<CyDockHostABC> A) { _L.push_back(std::move(A)); }
  void Remove(Integer Index) { _L.erase(_L.begin() + Index); }
  Integer getCount() const { return static_cast<Integer>(_L.size()); }
  Ref<CyDockHostABC> getDockHostABCs(Integer Index) { return _L[static_cast<size_t>(Index)]; }
  // Shorthands of the size at Index.
  Integer Size(Integer Index) { return _L[static_cast<size_t>(Index)]->getWidthOrHeight(); }
  void SetSize(Integer Index, Integer Value) { _L[static_cast<size_t>(Index)]->setWidthOrHeight(Value); }
  String getToStr() override;  // "0, 300, 5, "

 private:
  std::vector<Ref<CyDockHostABC>> _L;
};
// A size list of the values.
Ref<CyDockHostABCs> MakeABCs(std::initializer_list<Integer> Sizes);

// A rectangle in the frame's client coordinates.
class CyDockHostArea final : public CyObject {
 public:
  CyDockHostArea(Integer Left, Integer Top, Integer Width, Integer Height)
      : Left(Left), Top(Top), Width(Width), Height(Height) {}
  Integer getLeftOrTop(TyDockHostDirection D) const { return D == dirHorizontal ? Left : Top; }
  Integer getWidthOrHeight(TyDockHostDirection D) const { return D == dirHorizontal ? Width : Height; }
  Integer getRightOrBottom(TyDockHostDirection D) const { return getLeftOrTop(D) + getWidthOrHeight(D); }
  const Integer Left, Top, Width, Height;
};

// The areas of a size list laid end to end along the axis from 0, each
// as long across the axis as the frame.
class CyDockHostAreas final : public CyObject {
 public:
  CyDockHostAreas(CyDockHostABCs& Sizes, TyDockHostDirection Direction, Integer Width, Integer Height);
  Integer getCount() const { return static_cast<Integer>(_L.size()); }
  Ref<CyDockHostArea> getDockHostAreas(Integer Index) { return _L[static_cast<size_t>(Index)]; }
  String getToStr() override;  // each area's height, "%d, "

 private:
  std::vector<Ref<CyDockHostArea>> _L;
};

// A direction-aware view onto a rectangle the caller keeps alive.
class CyDockHostRect {
 public:
  explicit CyDockHostRect(TRect* P) : _P(P) {}
  Integer getLeftOrTop(TyDockHostDirection D) const { return D == dirHorizontal ? _P->Left : _P->Top; }
  void setLeftOrTop(TyDockHostDirection D, Integer V) { (D == dirHorizontal ? _P->Left : _P->Top) = V; }
  Integer getRightOrBottom(TyDockHostDirection D) const { return D == dirHorizontal ? _P->Right : _P->Bottom; }
  void setRightOrBottom(TyDockHostDirection D, Integer V) { (D == dirHorizontal ? _P->Right : _P->Bottom) = V; }

 private:
  TRect* _P;
};
