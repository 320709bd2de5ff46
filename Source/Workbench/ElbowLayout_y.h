// The sizes of the dock hosts of one docking frame along its axis, when a
// window docks into a gap, when one leaves and when the frame is resized.
// Numbers only: a size list and a rule list with one entry per host in
// frame order. Hosts alternate: even indexes are gaps (0 px at the edges,
// 5 px between windows, DPI-scaled), odd indexes hold one window each; an
// empty frame has one host.
//
// Dock, Undock and Stretch work on a clone of the size list (sharing its
// size objects) and return it; Dock and Undock insert into and remove from
// the rule list in place. A rule whose preferred size lies below its
// minimum (an old layout, a small frame's cross-axis rule) counts as its
// minimum, so no proportional share divides by a zero or negative span.
//
// The layout works on clones of the frame's size list that share its size
// objects; the frame builds both lists fresh for every call. A preferred size
// below the minimum is taken as the minimum.
#pragma once

#include "Workbench/DockGeometry_y.h"

class CyElbowLayout : public CyObject {
 public:
  // Dpi 0: pixel constants scale to the DPI of the application's main form
  // (its first form); another value pins them to that DPI.
  explicit CyElbowLayout(Integer Dpi = 0) : _Dpi(Dpi) {}
  virtual Integer AdjustDPIFontHeight(Integer FontHeight);
  virtual Integer AntiAdjustDPIFontHeight(Integer FontHeight);
  // A value at 96 DPI scaled (halves away from zero).
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer AntiAdjustDPIValue(Integer Value);
  // The sizes after a window with rule R docks into the gap at Index of a
  // frame WidthOrHeight long.
  virtual Ref<CyDockHostABCs> Dock(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer Index,
                                   const Ref<IyDockHostGeometry>& R, Integer WidthOrHeight);
  // The sizes after the window host at Index leaves.
  virtual Ref<CyDockHostABCs> Undock(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer Index,
                                     Integer WidthOrHeight);
  // The sizes that fit the rules into WidthOrHeight. Lists of different
  // lengths raise "Assertion failure" (unit ElbowLayout_y).
  virtual Ref<CyDockHostABCs> Stretch(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer WidthOrHeight);

 private:
  Integer Dpi();
  Integer _Dpi;
};
