// The tree grid's painting, mouse, keys and messages.
#include <algorithm>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"

namespace {
// Rectangles that do not meet give an inverted result: the spans 0 to 10 and 20 to 30 give Left 20
// and Right 10. IsEmptyRect counts such a result as empty.
TRect Intersect(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}
bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
}  // namespace

// --- Painting ----------------------------------------------------------------------------

void TVirtualStringTree::InvalidateNode(PVirtualNode Node) {
  // Null is accepted, so callers can pass _HotNode or _FocusedNode unchecked.
  if (!Node || Node == _Root || !HandleAllocated()) return;
  if (!FullyVisible(Node)) return;
  TRect R = GetDisplayRect(Node, NoColumn, false);
  // Widened to the whole client width, because the background, the hot effect and a full-row
  // selection reach beyond the node's own cell.
  R.Left = 0;
  R.Right = ClientRect().Right;
  const TRect C = ClientRect();
  R = Intersect(R, C);
  if (!IsEmptyRect(R)) InvalidateRect(Handle(), &R, 0);
}

// Draws a box with a horizontal stroke (minus) and, for a collapsed node, adds the vertical one
// that makes it a plus. ButtonX and ButtonY count from the top-left corner of R, and the strokes
// keep 2 pixels away from the box's edges.
void TVirtualStringTree::PaintNodeButton(TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, const TRect& R,
                                         Integer ButtonX, Integer ButtonY) {
  (void)Column;
  const TSize B = ButtonSize();
  const Integer X = R.Left + ButtonX, Y = R.Top + ButtonY;
  Canvas.Brush().setColor(Color());
  Canvas.Pen().setColor(_Colors[vtcTreeLineColor]);
  Canvas.Rectangle(X, Y, X + B.cx, Y + B.cy);
  Canvas.Pen().setColor(Font().getColor());
  const Integer MY = Y + B.cy / 2, MX = X + B.cx / 2;
  Canvas.MoveTo(X + 2, MY);
  Canvas.LineTo(X + B.cx - 2, MY);
  if (!(Node->States & vsExpanded)) {
    Canvas.MoveTo(MX, Y + 2);
    Canvas.LineTo(MX, Y + B.cy - 2);
  }
}

// Paints each visible column that reaches into the client area, then a filler without a column up
// to the right edge. With hoOwnerDraw, the query handler reports in Owned which elements it draws
// itself, and the default painting leaves those out.
void TVirtualStringTree::PaintHeader(TCanvas& Canvas) {
  const Integer H = _Header.Height();
  const TRect Client = ClientRect();
  auto PaintOne = [&](TVirtualTreeColumn* Col, TRect R) {
    THeaderPaintInfo Info;
    Info.TargetCanvas = &Canvas;
    Info.Column = Col;
    Info.PaintRectangle = R;
    Info.TextRectangle = TRect{R.Left + 4, R.Top, R.Right - 4, R.Bottom};
    Info.ShowSortGlyph = Col && (_Header.Options() & hoShowSortGlyphs) && Col->Index == _Header.SortColumn();
    THeaderPaintElements Owned = 0;
    if ((_Header.Options() & hoOwnerDraw) && OnHeaderDrawQueryElements) {
      OnHeaderDrawQueryElements(&_Header, Info, Owned);
      // Called before the default painting, so that default text and sort glyph come to lie over a
      // background the handler has drawn.
      if (Owned && OnAdvancedHeaderDraw) OnAdvancedHeaderDraw(&_Header, Info, Owned);
    }
    if (!(Owned & hpeBackground)) {
      Canvas.Brush().setColor(_Colors[vtcHeaderColor]);
      Canvas.FillRect(R);
      Canvas.Pen().setColor(_Colors[vtcTreeLineColor]);
      Canvas.MoveTo(R.Left, R.Bottom - 1);
      Canvas.LineTo(R.Right, R.Bottom - 1);
      if (Col) {
        Canvas.MoveTo(R.Right - 1, R.Top + 2);
        Canvas.LineTo(R.Right - 1, R.Bottom - 3);
      }
    }
    if (Col && !(Owned & hpeText)) {
      Canvas.Font().Assign(Font());
      Canvas.Font().setColor(_Colors[vtcHeaderFontColor]);
      // A clear brush lets the header's background show behind the text. It is set back to solid
      // afterwards for the fills that follow.
      Canvas.Brush().setStyle(TBrushStyle::bsClear);
      const Integer TH = Canvas.TextHeight(u"Wg");
      Canvas.TextRect(Info.TextRectangle, Info.TextRectangle.Left, R.Top + (H - TH) / 2, Col->Text);
      Canvas.Brush().setStyle(TBrushStyle::bsSolid);
    }
    if (Info.ShowSortGlyph && !(Owned & hpeSortGlyph)) {
      const Integer X = R.Right - 12, Y = R.Top + H / 2;
      Canvas.Pen().setColor(_Colors[vtcHeaderFontColor]);
      // Four lines of 1, 3, 5 and 7 pixels form the triangle. Ascending, it starts at its tip in
      // row Y - 2 and widens downwards; descending, it starts at Y + 1 and widens upwards.
      for (Integer I = 0; I < 4; ++I) {
        const Integer Row = _Header.SortDirection() == sdAscending ? Y - 2 + I : Y + 1 - I;
        Canvas.MoveTo(X - I, Row);
        Canvas.LineTo(X + I + 1, Row);
      }
    }
  };
  Integer Right = -_OffsetX;
  for (TColumnIndex I = 0; I < _Header.ColumnCount(); ++I) {
    auto& Col = _Header.Columns(I);
    if (!Col.Visible) continue;
    const TRect R{Col.Left - _OffsetX, 0, Col.Left - _OffsetX + Col.Width, H};
    // Noted before the visibility test, so the filler starts after the last column even when that
    // column is scrolled out on the left; the filler's left edge is then raised to 0.
    Right = R.Right;
    if (R.Right > 0 && R.Left < Client.Right) PaintOne(&Col, R);
  }
  if (Right < Client.Right) PaintOne(nullptr, TRect{std::max(Right, 0), 0, Client.Right, H});
}

// Paints one row in layers: the background and hot effect, then for each column the tree lines,
// button, image, text, grid line and focus frame. Later layers cover earlier ones, and the cell
// events fire between them, so moving a step changes what handlers can paint over. Top is in
// client coordinates and may lie above the visible rows.
void TVirtualStringTree::PaintRow(TCanvas& Canvas, PVirtualNode Node, Integer Top, const TRect& Clip) {
  const TRect Client = ClientRect();
  const Integer Bottom = Top + Node->NodeHeight;
  const bool Sel = (Node->States & vsSelected) && !(PaintOptions & toAlwaysHideSelection);
  const bool TreeFocused = Focused() || ContainsFocus();
  const TColor SelColor = TreeFocused ? _Colors[vtcFocusedSelectionColor] : _Colors[vtcUnfocusedSelectionColor];
  const TColor SelText = TreeFocused ? _Colors[vtcSelectionTextColor] : Font().getColor();
  const TColumnIndex Main = MainColumnIndex();
  // Without columns the loop still runs once, with Column set to NoColumn, so a plain tree is
  // painted as a single cell.
  const Integer Count = std::max<Integer>(_Header.ColumnCount(), 1);
  const bool FullRow = (SelectionOptions & toFullRowSelect) != 0;

  // Row background.
  TRect RowR{Client.Left, Top, Client.Right, Bottom};
  // Only a full-row selection is coloured here; otherwise the selection is filled behind the text
  // of the cell further down.
  Canvas.Brush().setColor(Sel && FullRow ? SelColor : Color());
  Canvas.FillRect(Intersect(RowR, Clip));
  if (_HotNode == Node && (PaintOptions & toHotTrack) && !Sel) {
    HTHEME T = (PaintOptions & toThemeAware) ? OpenThemeData(Handle(), u"EXPLORER::TREEVIEW") : nullptr;
    if (T) {
      DrawThemeBackground(T, Canvas.getHandle(), TVP_TREEITEM, TREIS_HOT, &RowR, &Clip);
      CloseThemeData(T);
    }
  }

  for (TColumnIndex K = 0; K < Count; ++K) {
    const TColumnIndex Column = _Header.ColumnCount() == 0 ? NoColumn : K;
    if (Column >= 0 && !_Header.Columns(Column).Visible) continue;
    const Integer Left = ColumnLeft(Column);
    const TRect CellRect{Left, Top, Left + ColumnWidth(Column), Bottom};
    // Cells outside Clip are passed over before any event, so handlers are not called for them.
    if (CellRect.Right <= Clip.Left || CellRect.Left >= Clip.Right) continue;
    TRect Content = CellRect;
    const bool IsMain = Column == Main;
    // The indent is in Content before OnBeforeCellPaint sees it. Image and text start from
    // Content.Left, whereas the tree lines and the button are placed from the cell's own left
    // edge.
    if (IsMain) Content.Left += NodeIndent(Node);
    if (OnBeforeCellPaint) OnBeforeCellPaint(this, Canvas, Node, Column, cpmPaint, CellRect, Content);

    if (IsMain && (PaintOptions & toShowTreeLines)) {
      // Dotted lines: the node's own elbow and the parents' verticals.
      Canvas.Pen().setColor(_Colors[vtcTreeLineColor]);
      Canvas.Pen().setStyle(TPenStyle::psDot);
      // The number of indent steps in front of the node. toShowRoot adds one, so that nodes at
      // level 0 get a line and a button too; at 0 neither is drawn.
      const Integer Level = GetNodeLevel(Node) + ((PaintOptions & toShowRoot) ? 1 : 0);
      const Integer MidY = Top + Node->NodeHeight / 2;
      if (Level > 0) {
        // The middle of the node's own step: with _Indent 18 and Level 2, X is Left + 18 + 9 =
        // Left + 27.
        const Integer X = Left + (Level - 1) * _Indent + _Indent / 2;
        const bool Last = Node->Index + 1 >= Node->Parent->ChildCount;
        const bool First = Node->Index == 0 && Node->Parent == _Root;
        // The vertical begins at the middle only for the very first top-level node and ends there
        // for a last sibling. The + 1 is needed because LineTo leaves out its end point.
        Canvas.MoveTo(X, First ? MidY : Top);
        Canvas.LineTo(X, Last ? MidY + 1 : Bottom);
        Canvas.MoveTo(X, MidY);
        Canvas.LineTo(X + _Indent / 2, MidY);
        Integer L = Level - 1;
        // An ancestor's vertical crosses this row only while that ancestor has a later sibling. L
        // goes down together with P, so each line meets the ancestor's own elbow: for a node at
        // Level 2, the parent's line is in step 1.
        for (PVirtualNode P = Node->Parent; P && P != _Root && L > 0; P = P->Parent, --L) {
          if (P->Index + 1 < P->Parent->ChildCount) {
            const Integer PX = Left + (L - 1) * _Indent + _Indent / 2;
            Canvas.MoveTo(PX, Top);
            Canvas.LineTo(PX, Bottom);
          }
        }
      }
      Canvas.Pen().setStyle(TPenStyle::psSolid);
    }
    if (IsMain && (PaintOptions & toShowButtons) && (Node->States & vsHasChildren)) {
      const Integer Level = GetNodeLevel(Node) + ((PaintOptions & toShowRoot) ? 1 : 0);
      if (Level > 0) {
        const TSize B = ButtonSize();
        // Centred in the same step as the elbow: with _Indent 18, a button 9 wide and Level 2, BX
        // is 18 + 4 = 22. The button comes after the lines, so its filled box covers them.
        const Integer BX = (Level - 1) * _Indent + (_Indent - B.cx) / 2;
        const Integer BY = (Node->NodeHeight - B.cy) / 2;
        PaintNodeButton(Canvas, Node, Column, TRect{Left, Top, CellRect.Right, Bottom}, BX, BY);
      }
    }
    Integer TextLeft = Content.Left;
    if (Images) {
      bool Ghosted = false;
      Integer Image = -1;
      if (OnGetImageIndex) OnGetImageIndex(this, Node, ikNormal, Column, Ghosted, Image);
      if (Image >= 0 && IsMain)
        Images->Draw(Canvas, TextLeft, Top + (Node->NodeHeight - Images->getHeight()) / 2, Image, !Ghosted);
      // Applied even when this node has no image, so the texts of all nodes line up behind the
      // image column.
      if (IsMain) TextLeft += Images->getWidth() + 2;
    }
    String Text;
    if (OnGetText) OnGetText(this, Node, Column, ttNormal, Text);
    // Reset for each cell, because the previous cell may have changed the font. The disabled
    // colour overrides the selection colour, and OnPaintText comes last and can override both.
    Canvas.Font().Assign(Font());
    const bool SelCell = Sel && (FullRow || IsMain || Column == _FocusedColumn);
    if (SelCell) Canvas.Font().setColor(SelText);
    if (Node->States & vsDisabled) Canvas.Font().setColor(_Colors[vtcDisabledColor]);
    if (OnPaintText) OnPaintText(this, Canvas, Node, Column, ttNormal);
    // Measured after OnPaintText, since a font changed there changes the width.
    Integer Extent = Canvas.TextWidth(Text);
    if (OnMeasureTextWidth) OnMeasureTextWidth(this, Canvas, Node, Column, Text, Extent);
    // The 8 pixels are 4 on each side of the text: an extent of 60 gives a box 68 wide, cut at the
    // cell's right edge. This box is the selection's fill and the focus frame when full-row
    // selection is off.
    TRect TextR{TextLeft, Top, std::min(CellRect.Right, TextLeft + Extent + 8), Bottom};
    if (SelCell && !FullRow) {
      Canvas.Brush().setColor(SelColor);
      Canvas.FillRect(Intersect(TextR, Clip));
    }
    bool DefaultDraw = true;
    const TRect TextCell{TextLeft + 4, Top, CellRect.Right - 2, Bottom};
    if (OnDrawText) OnDrawText(this, Canvas, Node, Column, Text, TextCell, DefaultDraw);
    if (DefaultDraw && !Text.empty()) {
      Canvas.Brush().setStyle(TBrushStyle::bsClear);
      const Integer TH = Canvas.TextHeight(Text);
      Integer X = TextCell.Left;
      if (Column >= 0 && _Header.Columns(Column).Alignment != taLeftJustify) {
        // With 100 pixels for a text of 60, Room is 40: right-aligned text moves by 40, centred
        // text by 20.
        const Integer Room = TextCell.Right - TextCell.Left - Extent;
        X += _Header.Columns(Column).Alignment == taRightJustify ? Room : Room / 2;
      }
      Canvas.TextRect(Intersect(TextCell, Clip), X, Top + (Node->NodeHeight - TH) / 2, Text);
      Canvas.Brush().setStyle(TBrushStyle::bsSolid);
    }
    if (PaintOptions & toShowVertGridLines) {
      Canvas.Pen().setColor(_Colors[vtcGridLineColor]);
      Canvas.MoveTo(CellRect.Right - 1, Top);
      Canvas.LineTo(CellRect.Right - 1, Bottom);
    }
    // No frame while an editor is open or the tree lacks the focus. With toExtendedFocus, only the
    // cell of the focused column can pass.
    if (Node == _FocusedNode && TreeFocused && !(PaintOptions & toHideFocusRect) && !_EditLink &&
        (Column == _FocusedColumn || !(SelectionOptions & toExtendedFocus)) &&
        (IsMain || FullRow || Column == _FocusedColumn)) {
      const TRect F = FullRow ? RowR : TextR;
      if (!FullRow || K == 0) DrawFocusRect(Canvas.getHandle(), &F);
    }
    if (OnAfterCellPaint) OnAfterCellPaint(this, Canvas, Node, Column, CellRect);
  }
  // Drawn after the loop, so the line lies over the cells' selection fills.
  if (PaintOptions & toShowHorzGridLines) {
    Canvas.Pen().setColor(_Colors[vtcGridLineColor]);
    Canvas.MoveTo(Client.Left, Bottom - 1);
    Canvas.LineTo(Client.Right, Bottom - 1);
  }
}

// Paints the header, then the rows from the first one that touches Clip, then the empty space
// below the last row. WndProc calls it with the paint rectangle, or with the whole client area
// when it is given a device context.
void TVirtualStringTree::PaintTree(HDC DC, const TRect& ClipIn) {
  TCanvas Canvas(DC);
  Canvas.Font().Assign(Font());
  const TRect Client = ClientRect();
  const TRect Clip = Intersect(ClipIn, Client);
  if (OnBeforePaint) OnBeforePaint(this, Canvas);
  const Integer RTop = RowsTop();
  if (RTop > 0 && Clip.Top < RTop) PaintHeader(Canvas);
  // The rows are clipped to the area below the header, because the first row may begin above RTop
  // when it is partly scrolled out. The header has to be painted before this.
  const TyClipState Saved = SaveClip(DC);
  IntersectClipRect(DC, Client.Left, RTop, Client.Right, Client.Bottom);
  Int64 NodeTop = 0;
  // The clip's top as an offset into the tree: with _OffsetY 100, RTop 20 and Clip.Top 50 it is
  // 130. If the node there begins at 126, Y becomes 126 - 100 + 20 = 46, a little above the clip.
  const Int64 FirstOffset = std::max<Int64>(_OffsetY + std::max(0, Clip.Top - RTop), _OffsetY);
  PVirtualNode N = GetNodeAtOffset(FirstOffset, &NodeTop);
  Integer Y = static_cast<Integer>(NodeTop - _OffsetY) + RTop;
  while (N && Y < Clip.Bottom) {
    // Measuring can change the height of a row as it first shows. The scroll bars depend on the
    // heights, so they are updated, and Y advances by the measured height.
    const Integer Before = N->NodeHeight;
    MeasureNode(N);
    if (N->NodeHeight != Before) UpdateScrollBars();
    // A row above the clip or without height is not painted but still counts in Y.
    if (Y + N->NodeHeight > Clip.Top && N->NodeHeight > 0) PaintRow(Canvas, N, Y, Clip);
    Y += N->NodeHeight;
    // The next row is reached (and initialised) only when it shows.
    if (Y >= Clip.Bottom) break;
    N = GetNextVisible(N);
  }
  if (Y < Clip.Bottom) {
    // Without a node, Y can lie above the header's bottom; the maximum keeps the background from
    // starting there.
    const TRect Rest{Clip.Left, std::max(Y, RTop), Clip.Right, Clip.Bottom};
    bool Handled = false;
    if (OnPaintBackground) OnPaintBackground(this, Canvas, Rest, Handled);
    if (!Handled) {
      Canvas.Brush().setColor(Color());
      Canvas.FillRect(Rest);
    }
  }
  RestoreClip(DC, Saved);
  // The device context belongs to the caller, so the canvas lets go of it before it is destroyed.
  Canvas.setHandle(nullptr);
}

// --- Mouse ---------------------------------------------------------------------------------

void TVirtualStringTree::SetHot(PVirtualNode Node, bool Button) {
  // Without this test every mouse move inside one row would repaint it. On a change both the old
  // and the new row are invalidated, so that the effect leaves one and appears on the other.
  if (Node == _HotNode && Button == _HotButton) return;
  InvalidateNode(_HotNode);
  _HotNode = Node;
  _HotButton = Button;
  InvalidateNode(_HotNode);
}

void TVirtualStringTree::MouseMove(Integer X, Integer Y) {
  const THitInfo H = GetHitTestInfoAt(X, Y);
  SetHot(H.HitNode, (H.HitPositions & hiOnItemButtonExact) != 0);
  // Asked anew on each move, so a handler that sets nothing gives the default cursor back.
  Integer Cursor = crDefault;
  if (OnGetCursor) OnGetCursor(this, Cursor);
  SetWindowCursor(Handle(), Cursor);
}

// Handles the cases from the outside in, each returning when it applies: header, double click,
// empty space, expand button. What is left is a press on a row, which changes the selection, then
// the focus, then raises OnNodeClick, and last may open the editor.
void TVirtualStringTree::MouseDown(Integer X, Integer Y, TShiftState Shift, bool Double) {
  if (CanFocus() && !Focused()) SetFocus();
  const THitInfo H = GetHitTestInfoAt(X, Y);
  if (H.HitPositions & hiOnHeader) {
    if (H.HitColumn != NoColumn && OnHeaderClick) OnHeaderClick(&_Header, H.HitColumn);
    return;
  }
  if (Double) {
    if (OnDblClick) OnDblClick(this);
    if (H.HitNode) {
      if (OnNodeDblClick) OnNodeDblClick(this, H);
      // Editing goes before toggling: with both options set, a double click on the item opens the
      // editor and the node keeps its state.
      if ((MiscOptions & toEditOnDblClick) && (H.HitPositions & hiOnItem) && !(H.HitPositions & hiOnItemButton)) {
        EditNode(H.HitNode, H.HitColumn);
        return;
      }
      if ((MiscOptions & toToggleOnDblClick) && !(H.HitPositions & hiOnItemButton)) ToggleNode(H.HitNode);
    }
    return;
  }
  if (!H.HitNode) {
    // A press on empty space ends an open edit but leaves selection and focus as they are.
    if (_EditLink) EndEditNode();
    return;
  }
  if (H.HitPositions & hiOnItemButton) {
    ToggleNode(H.HitNode);
    return;
  }
  // Says whether the press may select. With full-row selection, or outside the main column, it
  // always may; in the main column only the label and the icon count. A press on the indent still
  // moves the focus.
  const bool OnLabel = (H.HitPositions & (hiOnItemLabel | hiOnNormalIcon)) || (SelectionOptions & toFullRowSelect) ||
                       H.HitColumn != MainColumnIndex();
  // Has to be read before the selection and focus change below; otherwise the first click on a
  // cell would already open the editor.
  const bool WasFocusedCell = H.HitNode == _FocusedNode && H.HitColumn == _FocusedColumn && Selected(H.HitNode);
  // A press on a row but on no column keeps the focused column.
  const TColumnIndex Column = H.HitColumn == NoColumn && _Header.ColumnCount() > 0 ? _FocusedColumn : H.HitColumn;
  if (OnLabel) {
    // Ctrl toggles one node and moves the anchor to it. Shift selects from the anchor and leaves
    // it in place, so the next Shift click spans from the same start; without an anchor it acts as
    // a plain click.
    if ((SelectionOptions & toMultiSelect) && (Shift & ssCtrl)) {
      SetSelected(H.HitNode, !Selected(H.HitNode));
      _RangeAnchor = H.HitNode;
    } else if ((SelectionOptions & toMultiSelect) && (Shift & ssShift) && _RangeAnchor) {
      SelectRange(_RangeAnchor, H.HitNode);
    } else {
      // A plain click on the only selected node skips the clearing and selecting again.
      if (!Selected(H.HitNode) || SelectedCount() > 1) {
        ClearSelection();
        SetSelected(H.HitNode, true);
      }
      _RangeAnchor = H.HitNode;
    }
  }
  DoFocus(H.HitNode, Column, true);
  if (OnNodeClick) OnNodeClick(this, H);
  if ((MiscOptions & toEditOnClick) && WasFocusedCell && OnLabel) EditNode(H.HitNode, Column);
}

// --- Keys ----------------------------------------------------------------------------------

void TVirtualStringTree::KeyDown(WORD Key, TShiftState Shift) {
  PVirtualNode F = _FocusedNode;
  PVirtualNode Target = nullptr;
  TColumnIndex Column = _FocusedColumn;
  const bool Multi = (SelectionOptions & toMultiSelect) != 0;
  // At least one default row, so the page keys still move when the rows' area is lower than that.
  const Int64 Page = std::max(RowsHeight(), _DefaultNodeHeight);
  switch (Key) {
    case VK_UP:
      Target = F ? GetPreviousVisible(F) : GetFirstVisible();
      // At the first or last row the focused node stays the target.
      if (!Target) Target = F;
      break;
    case VK_DOWN:
      Target = F ? GetNextVisible(F) : GetFirstVisible();
      if (!Target) Target = F;
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const Int64 Dir = Key == VK_NEXT ? 1 : -1;
      // View and focus move by the same distance. From 200 with a Page of 300, Page Down looks for
      // the node at 500 and takes the last one if there is none; Page Up is held at 0 and finds
      // the first.
      const Int64 From = F ? GetNodeOffset(F) : _OffsetY;
      SetOffsetY(_OffsetY + Dir * Page);
      Target = GetNodeAtOffset(std::max<Int64>(0, From + Dir * Page));
      if (!Target) Target = Dir > 0 ? GetLastVisible() : GetFirstVisible();
      break;
    }
    case VK_HOME:
      // With toExtendedFocus, Home and End move within the row, and Ctrl makes them move between
      // rows as they do without that option.
      if ((SelectionOptions & toExtendedFocus) && !(Shift & ssCtrl) && _Header.ColumnCount() > 0) {
        Target = F;
        Column = 0;
      } else {
        Target = GetFirstVisible();
      }
      break;
    case VK_END:
      if ((SelectionOptions & toExtendedFocus) && !(Shift & ssCtrl) && _Header.ColumnCount() > 0) {
        Target = F;
        Column = _Header.ColumnCount() - 1;
      } else {
        Target = GetLastVisible();
      }
      break;
    case VK_LEFT:
      if (!F) return;
      // Left tries in turn: one column back, collapse, go to the parent, and for a top-level node
      // one more column back. With main column 1, an expanded top-level node focused in column 2
      // goes to column 1, then collapses, then goes to column 0.
      if ((SelectionOptions & toExtendedFocus) && Column > 0 && Column != MainColumnIndex()) {
        Target = F;
        --Column;
      } else if ((F->States & vsExpanded) && (F->States & vsHasChildren)) {
        SetExpanded(F, false);
        return;
      } else if (F->Parent != _Root) {
        Target = F->Parent;
      } else if ((SelectionOptions & toExtendedFocus) && Column > 0) {
        Target = F;
        --Column;
      } else {
        return;
      }
      break;
    case VK_RIGHT:
      if (!F) return;
      // In the main column a collapsed node expands first; only the next press moves to the
      // following column or, failing that, to the first child.
      if (Column == MainColumnIndex() && HasChildren(F) && !(F->States & vsExpanded)) {
        SetExpanded(F, true);
        return;
      }
      if ((SelectionOptions & toExtendedFocus) && Column + 1 < _Header.ColumnCount()) {
        Target = F;
        ++Column;
      } else if (F->States & vsExpanded) {
        Target = GetFirstChild(F);
      } else {
        return;
      }
      break;
    case VK_ADD:
      if (F) SetExpanded(F, true);
      return;
    case VK_SUBTRACT:
      if (F) SetExpanded(F, false);
      return;
    case VK_MULTIPLY:
      if (F) FullExpand(F);
      return;
    case VK_SPACE:
      if (F && Multi && (Shift & ssCtrl)) SetSelected(F, !Selected(F));
      return;
    case VK_F1 + 1:  // F2
      if (F) EditNode(F, Column);
      return;
    default:
      return;
  }
  // Null when no node is visible, or when Home or End was to move the column with no node focused.
  if (!Target) return;
  // Shift selects from the anchor, which the first such key sets to the node the focus leaves.
  // Ctrl moves the focus alone, so that Ctrl+Space can then toggle single nodes. Without either
  // key, the target becomes the only selected node and the new anchor.
  if (Multi && (Shift & ssShift)) {
    if (!_RangeAnchor) _RangeAnchor = F ? F : Target;
    SelectRange(_RangeAnchor, Target);
  } else if (!(Multi && (Shift & ssCtrl))) {
    if (!Selected(Target) || SelectedCount() != 1) {
      ClearSelection();
      SetSelected(Target, true);
    }
    _RangeAnchor = Target;
  }
  DoFocus(Target, Column, true);
}

// --- Messages ------------------------------------------------------------------------------

namespace {

// The popup menu of C or of its nearest parent that has one (a tree inside
// a wrapper control shows the wrapper's); nil when none has one.
TPopupMenu* NearestPopupMenu(TWinControl* C) {
  for (; C; C = C->Parent())
    if (TPopupMenu* Menu = C->PopupMenu()) return Menu;
  return nullptr;
}

// Where a keyboard request opens the context menu (client coordinates):
// below the start of the focused row, brought into view; the top-left
// corner without one.
TPoint KeyboardMenuPoint(TVirtualStringTree& Tree) {
  PVirtualNode F = Tree.FocusedNode();
  if (!F || !Tree.FullyVisible(F)) return TPoint{0, 0};
  // Scrolling has to come before GetDisplayRect, which would otherwise give the row's old place.
  Tree.ScrollIntoView(F, false);
  const TRect Client = Tree.ClientRect();
  const TRect R = Tree.GetDisplayRect(F, NoColumn, false);
  // std::clamp requires its lower bound not to exceed the upper one. The inner maximum ensures
  // this for an empty client area, where Right - 1 would be -1 with Left at 0.
  return TPoint{std::clamp(R.Left, Client.Left, std::max(Client.Left, Client.Right - 1)),
                std::clamp(R.Bottom, Client.Top, std::max(Client.Top, Client.Bottom - 1))};
}

}  // namespace

void TVirtualStringTree::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: {
      TPaintStruct PS;
      HDC Own = BeginPaint(Handle(), PS);
      // A device context in WParam receives the whole client area, not just the invalid part.
      // BeginPaint and EndPaint still run as a pair around it.
      HDC DC = M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own;
      PaintTree(DC, M.WParam ? ClientRect() : PS.Paint);
      EndPaint(Handle(), PS);
      return;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased: PaintTree fills every part itself, and erasing first
      // would flicker.
      M.Result = 1;
      return;
    case WM_GETDLGCODE:
      // Claims the arrow keys and characters, which dialog navigation would otherwise take before
      // KeyDown sees them.
      M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_KEYDOWN:
      KeyDown(static_cast<WORD>(M.WParam), KeyboardStateToShiftState());
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(SignedLo(M.LParam), SignedHi(M.LParam), KeyboardStateToShiftState(), M.Msg == WM_LBUTTONDBLCLK);
      return;
    case WM_RBUTTONDOWN: {
      // A shift state of 0 makes this a plain click whatever keys are held, so a selection of
      // several nodes shrinks to the one pressed.
      if (SelectionOptions & toRightClickSelect) MouseDown(SignedLo(M.LParam), SignedHi(M.LParam), 0, false);
      TWinControl::WndProc(M);
      return;
    }
    case WM_CONTEXTMENU: {
      // The menu of the tree or of its nearest parent that has one, at the
      // pointer (the right button's press selected the row there); a
      // keyboard request (-1, -1) opens it below the start of the focused
      // row. The tree takes the focus first, so the menu's commands see it
      // focused.
      TPopupMenu* Menu = NearestPopupMenu(this);
      if (!Menu) {
        TWinControl::WndProc(M);
        return;
      }
      if (CanFocus() && !Focused()) SetFocus();
      // Read as signed values, since screen coordinates can be negative with several monitors.
      TPoint P{SignedLo(M.LParam), SignedHi(M.LParam)};
      if (P.X == -1 && P.Y == -1) P = ClientToScreen(KeyboardMenuPoint(*this));
      M.Result = 1;
      Menu->Popup(P.X, P.Y);
      return;
    }
    case WM_MOUSEMOVE:
      MouseMove(SignedLo(M.LParam), SignedHi(M.LParam));
      return;
    case CM_MOUSELEAVE:
      SetHot(nullptr, false);
      return;
    case WM_MOUSEWHEEL:
    case CM_MOUSEWHEEL: {
      // The delta is signed, and 120 is one notch. With 3 lines and rows of 18, Step is 54, so
      // -120 scrolls 54 down. Multiplying before dividing keeps the small deltas of fine wheels:
      // 30 still gives 13. A negative line count means a page per notch.
      const Integer Delta = static_cast<int16_t>(HiWord(M.WParam));
      const Integer Lines = WheelScrollLines();
      const Int64 Step = Lines < 0 ? RowsHeight() : static_cast<Int64>(Lines) * _DefaultNodeHeight;
      SetOffsetY(_OffsetY - static_cast<Int64>(Delta) * Step / 120);
      M.Result = 1;
      return;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      ScrollMessage(M.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LoWord(M.WParam));
      return;
    case WM_SIZE:
      TWinControl::WndProc(M);
      _Header.ColumnsChanged();
      UpdateScrollBars();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TWinControl::WndProc(M);
      // The selection's colours and the focus frame depend on the focus, so each selected row and
      // the focused one are repainted.
      for (PVirtualNode N : _Selection) InvalidateNode(N);
      InvalidateNode(_FocusedNode);
      return;
    default:
      TWinControl::WndProc(M);
  }
}
