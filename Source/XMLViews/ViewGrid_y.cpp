/*
 * Gives a tree grid its look by setting colours directly and by installing paint handlers that ask
 * the owner for its colours at each paint. The handlers keep plain pointers, so the owner must
 * outlive the grid's painting. Each hook assigns the grid's event and thereby replaces a handler
 * set earlier.
 */
#include "XMLViews/ViewGrid_y.h"

#include <algorithm>

#include "System/ResourceStrings_y.h"

void SetViewGridColors(TWinControlVirtual* Owner, TVirtualStringTree* Tree) {
  Tree->SetColors(vtcBackGroundColor, Owner->getNormalBackgroundColor());
  Tree->SetColors(vtcHotColor, Owner->getHotBackgroundColor());
  Tree->SetColors(vtcFocusedSelectionColor, Owner->getFocusedSelectionBackgroundColor());
  Tree->SetColors(vtcFocusedSelectionBorderColor, Owner->getFocusedSelectionBackgroundColor());
  Tree->SetColors(vtcUnfocusedSelectionColor, Owner->getUnfocusedSelectionBackgroundColor());
  Tree->SetColors(vtcUnfocusedSelectionBorderColor, Owner->getUnfocusedSelectionBackgroundColor());
}

void HookViewGridLook(TWinControlVirtual* Owner, TVirtualStringTree* Tree) {
  // Set before each paint, so a change of the owner's colour group shows at the next repaint
  // without a new hook.
  Tree->OnBeforePaint = [Owner](TVirtualStringTree* T, TCanvas&) {
    T->SetColors(vtcGridLineColor, Owner->getColorManagerGroup()->getBtnFaceColor());
    T->SetColors(vtcTreeLineColor, Owner->getColorManagerGroup()->getBtnShadowColor());
  };
  Tree->OnPaintBackground = [Owner](TVirtualStringTree*, TCanvas& Canvas, TRect R, bool& Handled) {
    Canvas.Brush().setColor(Owner->getNormalBackgroundColor());
    Canvas.FillRect(R);
    Handled = true;
  };
  // Asks for the background alone, which is the element that the advanced draw handler below
  // paints.
  Tree->OnHeaderDrawQueryElements = [](TVTHeader*, THeaderPaintInfo&, THeaderPaintElements& Elements) {
    Elements = hpeBackground;
  };
  Tree->OnAdvancedHeaderDraw = [Owner, Tree](TVTHeader*, THeaderPaintInfo& Info, THeaderPaintElements Elements) {
    if (!(Elements & hpeBackground) || !Info.TargetCanvas) return;
    const Ref<IyColorManagerGroup> G = Owner->getColorManagerGroup();
    TCanvas& C = *Info.TargetCanvas;
    const TRect& R = Info.PaintRectangle;
    C.Brush().setColor(G->getBtnFaceColor());
    C.Pen().setColor(G->getBtnFaceColor());
    C.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
    // The band is drawn with the pen in the face colour, so the frame colour is set only now, for
    // the separator line.
    C.Pen().setColor(G->getWindowFrameColor());
    C.MoveTo(R.Right - 1, R.Top);
    C.LineTo(R.Right - 1, R.Bottom);
    Tree->SetColors(vtcHeaderFontColor, G->getBtnTextColor());
  };
}

TColor ViewGridRowBackground(TWinControlVirtual* Owner, TVirtualStringTree* Tree, PVirtualNode Node,
                             bool EditingCountsAsFocus) {
  // Selection is tested first, so a row that is both selected and hot shows the selection colour.
  if (Tree->Selected(Node))
    return Tree->Focused() || (EditingCountsAsFocus && Tree->IsEditing())
               ? Owner->getFocusedSelectionBackgroundColor()
               : Owner->getUnfocusedSelectionBackgroundColor();
  if (Tree->HotNode() == Node) return Owner->getHotBackgroundColor();
  return Owner->getNormalBackgroundColor();
}

void HookViewGridCellBackground(TWinControlVirtual* Owner, TVirtualStringTree* Tree, bool EditingCountsAsFocus) {
  Tree->OnBeforeCellPaint = [Owner, EditingCountsAsFocus](TVirtualStringTree* T, TCanvas& Canvas, PVirtualNode Node,
                                                          TColumnIndex, TVTCellPaintMode Mode, TRect CellRect, TRect&) {
    // The event also comes in modes other than painting; nothing may be drawn then.
    if (Mode != cpmPaint) return;
    Canvas.Brush().setColor(ViewGridRowBackground(Owner, T, Node, EditingCountsAsFocus));
    Canvas.FillRect(CellRect);
  };
}

void AddViewGridNameValueColumns(TWinControl* Owner, TVirtualStringTree* Tree, Integer NameWidth) {
  TVTHeader& H = Tree->Header();
  // A second call changes nothing, neither the widths nor the font.
  if (H.ColumnCount() > 0) return;
  // Auto-resize stays off until both columns exist and AutoSizeIndex points at the second one.
  H.SetOptions(H.Options() & ~hoAutoResize);
  H.AddColumn(LoadResText(u"Name"), NameWidth);
  H.AddColumn(LoadResText(u"Value"), 100);
  H.AutoSizeIndex = 1;
  Tree->Font().Assign(Owner->Font());
  H.SetOptions(H.Options() | hoAutoResize);
  H.ColumnsChanged();
}

void ApplyViewGridFont(TWinControlVirtual* Owner, TVirtualStringTree* Tree) {
  Tree->Font().Assign(Owner->Font());
  // A memory device context lets the text be measured without a window handle for the grid.
  HDC DC = CreateCompatibleDC(nullptr);
  TCanvas C(DC);
  C.Font().Assign(Owner->Font());
  const Integer Height = C.TextHeight(u"Xy");
  // The canvas must let go of the context before it is deleted.
  C.setHandle(nullptr);
  DeleteDC(DC);
  // With text 17 pixels high and no DPI scaling the header gets 20 + 4 = 24 pixels and a row 17 +
  // 2 = 19.
  Tree->Header().SetHeight(std::max(Owner->AdjustDPIValue(20), Height) + Owner->AdjustDPIValue(4));
  Tree->SetDefaultNodeHeight(std::max<Integer>(16, Height) + 2);
}

void FocusViewGridRow(TVirtualStringTree* Tree, Integer Index) {
  if (Index < 0) return;
  const PVirtualNode N = Tree->ChildAt(nullptr, static_cast<Cardinal>(Index));
  // An index past the last row finds no node and leaves focus and selection as they were.
  if (!N) return;
  Tree->SetFocusedNode(N);
  Tree->SetSelected(N, true);
}
