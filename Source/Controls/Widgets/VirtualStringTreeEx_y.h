// The themed tree grid: expand buttons drawn with the tree-view glyphs of
// the theme renderer ("EXPLORER::TREEVIEW": closed and opened, hot when the
// mouse is exactly over the button), and a window theme that follows the
// program's light or dark look ("EXPLORER" or "DARKMODE_EXPLORER").
//
// The button drawing lives in one process-wide renderer
// (`GetVirtualTreeViewRenderer`), made on first use and released when the
// program ends, so other trees can share it.
//
// `_DarkModeLastSync` is the look for which the window theme was last set:
// it starts as the opposite of the current look, so the theme message that
// follows the window's creation (and every re-creation) sets the theme;
// afterwards a theme message sets it only when the look has changed, so a
// switch of the look reaches each tree once.
//
// Main thread only.
#pragma once

#include "Controls/ThemeRenderer_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "System/Object_y.h"

struct IyVirtualTreeViewRenderer : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{C3F1A2D4-8B67-4E90-A1C5-2D7E9F04B318}");
  // Size := the glyph's true size; the six bitmaps get that size, blank.
  virtual void PrepareButtonBitmaps(TVirtualStringTree* Tree, TVTButtonBitmap& Plus, TVTButtonBitmap& PlusHot,
                                    TVTButtonBitmap& PlusSelectedHot, TVTButtonBitmap& Minus, TVTButtonBitmap& MinusHot,
                                    TVTButtonBitmap& MinusSelectedHot, TSize& Size) = 0;
  // The button of Node in row R at ButtonX: hot when the tree's hit test at
  // the mouse names this node exactly on its button; vertically centred in
  // the node's row.
  virtual void PaintNodeButton(TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, const TRect& R,
                               Integer ButtonX) = 0;
  // The glyph of the state into R.
  virtual void PaintNodeButton(TCanvas& Canvas, const TRect& R, bool Expanded, bool Hot) = 0;
};
Y_REGISTER_INTERFACE(IyVirtualTreeViewRenderer);

class CyVirtualTreeViewRenderer : public CyObject, public virtual IyVirtualTreeViewRenderer {
 public:
  void PrepareButtonBitmaps(TVirtualStringTree* Tree, TVTButtonBitmap& Plus, TVTButtonBitmap& PlusHot,
                            TVTButtonBitmap& PlusSelectedHot, TVTButtonBitmap& Minus, TVTButtonBitmap& MinusHot,
                            TVTButtonBitmap& MinusSelectedHot, TSize& Size) override;
  void PaintNodeButton(TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, const TRect& R,
                       Integer ButtonX) override;
  void PaintNodeButton(TCanvas& Canvas, const TRect& R, bool Expanded, bool Hot) override;

 private:
  TSize GlyphSize();
};

Ref<IyVirtualTreeViewRenderer> GetVirtualTreeViewRenderer();
void ReleaseVirtualTreeViewRenderer();

class TVirtualStringTreeEx : public TVirtualStringTree {
 public:
  explicit TVirtualStringTreeEx(TWinControl* Owner);

  virtual void PrepareButtonBitmapsEvent(TVirtualStringTree* Sender, TVTButtonBitmap& Plus, TVTButtonBitmap& PlusHot,
                                         TVTButtonBitmap& PlusSelectedHot, TVTButtonBitmap& Minus,
                                         TVTButtonBitmap& MinusHot, TVTButtonBitmap& MinusSelectedHot, TSize& Size);
  void PaintNodeButton(TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, const TRect& R, Integer ButtonX,
                       Integer ButtonY) override;
  void WndProc(TMessage& Message) override;

  bool DarkModeLastSync() const { return _DarkModeLastSync; }
  // How often the window theme was set (one per look change).
  Integer WindowThemeSets() const { return _WindowThemeSets; }

 protected:
  void CreateWnd() override;

 private:
  bool _DarkModeLastSync;
  Integer _WindowThemeSets = 0;
};
