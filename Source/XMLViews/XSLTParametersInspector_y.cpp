/*
 * Shows a stylesheet's parameters as a two-column grid whose rows map by index onto one shared
 * parameter set. Open swaps that set and then the rows; the callbacks installed by HookEvents read
 * it, or write an edited value back, through the node's index. The XPath painter serves the cell
 * editor and DrawCellText the cells at rest, and both take their colours from PaintXPath31Text.
 * Open and RowCount need the tree that CreateWinControl makes.
 */
#include "XMLViews/XSLTParametersInspector_y.h"

#include "Coloring/ColorCategories_y.h"
#include "Coloring/XPath31TextColors_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "System/Exceptions_y.h"
#include "XML/XSLTElement_y.h"
#include "XMLProcessor/XSLTExperts_y.h"
#include "XMLViews/ViewGrid_y.h"

namespace {

constexpr StringView XSLTParametersInspectorUnit = u"Source\\Windows\\XSLTParametersInspector_y";
constexpr Integer AssertColumn = 1;
// The underline of an XPath error (BGR).
constexpr TColor InspectorErrorRed = static_cast<TColor>(0x0000FFu);

// The edit's painter of an XPath 3.1 value: token colours and the error
// range (drawn by the wavy-underline painter).
class CyXSLTParameterXPathPainter final : public CyObject, public virtual IyTextPainter {
 public:
  void PaintText(StringView Text, TyArrayOfColor& /*BGColors*/, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override {
    // BG is filled but not used: the background is left to the edit's own painter.
    std::vector<TColor> BG, FG;
    std::vector<TFontStyles> S;
    PaintXPath31Text(Text, true, BG, FG, S);
    // The shortest of the text and the two colour arrays ends the loop. Styles and S have no test
    // of their own, so they must be at least as long.
    for (size_t I = 0; I < Text.size() && I < FGColors.size() && I < FG.size(); ++I) {
      FGColors[I] = FG[I];
      // The XPath painter marks an error with the strike-out bit. That bit is traded for the wavy
      // underline style here; any other bit in S is dropped, and the other bits already in Styles
      // stay.
      Styles[I] =
          static_cast<TFontStyles>((Styles[I] & ~fsStrikeOut) | (S[I] & fsStrikeOut ? EditWErrorUnderlineStyle : 0));
    }
  }
};

// The one-line value editor: the XPath 3.1 painter between the edit's
// background and selection painters, then its error underline.
class CyXSLTParameterEditLink final : public CyEditWEditLink {
 public:
  using CyEditWEditLink::CyEditWEditLink;
  // The base call comes first because getEditW needs the edit it creates.
  void CreateWinControlW() override {
    CyEditWEditLink::CreateWinControlW();
    TEditW* E = getEditW();
    const Ref<IyTextPainters> P = E->getTextPainters();
    // Without this the painters already in the list would run beside the ones added below.
    P->Clear();
    P->Append(New<CyEditWBackgroundPainter>(E));
    P->Append(New<CyXSLTParameterXPathPainter>());
    // Comes after the XPath painter so that selected text can override the token colours.
    P->Append(New<CyEditWSelectionPainter>(E));
    P->Append(New<CyEditWWavyUnderlinePainter>(E));
  }
};

}  // namespace

TyXSLTParametersInspector::TyXSLTParametersInspector(TWinControl* Owner) : TWinControlWrapper(Owner) {}

TWinControl* TyXSLTParametersInspector::CreateWinControl() {
  _TreeView = new TVirtualStringTreeEx(this);
  _TreeView->SetParent(this);
  // Nodes carry no data; every callback finds its parameter by Node->Index.
  _TreeView->NodeDataSize = 0;
  _TreeView->Header().SetOptions(_TreeView->Header().Options() | hoOwnerDraw | hoVisible);
  // Allows editing in general; OnEditing then decides cell by cell.
  _TreeView->MiscOptions |= toEditable;
  _TreeView->PaintOptions = (_TreeView->PaintOptions | toHideFocusRect | toHotTrack | toAlwaysHideSelection) &
                            ~(toShowRoot | toShowTreeLines);
  // Extended focus lets the focus rest on the value column, which OnFocusChanged needs to start
  // the editor.
  _TreeView->SelectionOptions |= toExtendedFocus | toFullRowSelect | toRightClickSelect;
  SetViewGridColors(this, _TreeView);
  HookEvents();
  return _TreeView;
}

Integer TyXSLTParametersInspector::RowCount() { return static_cast<Integer>(_TreeView->RootNodeCount()); }

// False for any row outside the set and while there is no set, so callers need no range check.
bool TyXSLTParametersInspector::RowIsDefault(Integer Row) {
  return _XSLTParameters && Row >= 0 && Row < _XSLTParameters->getCount() && _XSLTParameters->getIsDefaultValues(Row);
}

String TyXSLTParametersInspector::CellText(Integer Row, TColumnIndex Column) {
  yAssert(Column == 0 || Column == 1, XSLTParametersInspectorUnit, AssertColumn);
  // Reached for rows that outlive their parameters: after Close the nodes remain and show empty
  // text.
  if (!_XSLTParameters || Row < 0 || Row >= _XSLTParameters->getCount()) return String();
  if (Column == 0) return _XSLTParameters->getClarkNames(Row);
  return RowIsDefault(Row) ? _XSLTParameters->getDefaultValues(Row) : _XSLTParameters->getValues(Row);
}

void TyXSLTParametersInspector::Open(const Ref<IyURL>& XSLTURL, StringView OldParameters) {
  TVirtualStringTreeEx* T = _TreeView;
  T->BeginUpdate();
  try {
    // An open editor belongs to a row of the old set. Cancelling drops its text, so it cannot be
    // committed to a row of the new set.
    if (T->IsEditing()) T->CancelEditNode();
    // Filled as a local and stored in the member only when complete, so an exception on the way
    // leaves the old set in place.
    const Ref<IyXSLTParameters> Parameters = New<CyXSLTParameters>();
    _XSLTURL = XSLTURL;
    if (XSLTURL) {
      const Ref<IyXSLTElements> Declarations = New<CyXSLTElements>();
      try {
        // After a failure, whatever Declarations already holds is still added below.
        New<CyXSLTExpertInFiles>()->CollectParameterClarkNames(XSLTURL, Declarations);
      } catch (const std::exception&) {
        // A stylesheet that cannot be read declares nothing.
      }
      Parameters->AddForcedFromXSLT(Declarations);
    }
    const Ref<IyXSLTParameters> Old = New<CyXSLTParameters>(OldParameters);
    for (Integer I = 0; I < Old->getCount(); ++I)
      Parameters->AddNotForcedFromScenario(Old->getClarkNames(I), Old->getValues(I));
    // Must precede the new node count, since the text callbacks read this member for the new
    // nodes.
    _XSLTParameters = Parameters;
    AddViewGridNameValueColumns(this, T, Width() / 2);
    T->Clear();
    T->SetRootNodeCount(static_cast<Cardinal>(Parameters->getCount()));
  } catch (...) {
    // Balances BeginUpdate before rethrowing; otherwise the tree would stay frozen.
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
}

void TyXSLTParametersInspector::Close() {
  // The tree is tested because Close may be called before the window exists.
  if (_TreeView && _TreeView->IsEditing()) _TreeView->CancelEditNode();
  _XSLTParameters = nullptr;
  _XSLTURL = nullptr;
}

void TyXSLTParametersInspector::DrawCellText(TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column,
                                             const TRect& CellRect) {
  const Integer Row = static_cast<Integer>(Node->Index);
  const String Text = CellText(Row, Column);
  const Ref<IyXMLColoring> XC = GetXMLColoring();
  // Centres the line vertically: a cell from 0 to 20 with a text height of 14 gives Y = 3.
  const Integer Y = CellRect.Top + (CellRect.Bottom - CellRect.Top - Canvas.TextHeight(u"X")) / 2;
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  // Default rows leave early, so a select expression at rest is not tokenised.
  if (RowIsDefault(Row)) {
    Canvas.Font().setStyle(fsItalic);
    Canvas.Font().setColor(XC->getText()->getForegroundColor());
    Canvas.TextOut(CellRect.Left, Y, Text);
    return;
  }
  Canvas.Font().setStyle(0);
  if (Column == 0) {
    Canvas.Font().setColor(XC->getStartTagAttributeValue()->getForegroundColor());
    Canvas.TextOut(CellRect.Left, Y, Text);
    return;
  }
  // The value as an XPath expression: runs of equal colour and style, the
  // error range underlined in red.
  std::vector<TColor> BG, FG;
  std::vector<TFontStyles> Styles;
  PaintXPath31Text(Text, true, BG, FG, Styles);
  Integer X = CellRect.Left;
  // The last pixel row of the text line: Y = 3 and height 14 give 16.
  const Integer Underline = Y + Canvas.TextHeight(u"X") - 1;
  // End starts one past Start, so each pass consumes at least one character; empty text draws
  // nothing.
  for (size_t Start = 0; Start < Text.size();) {
    size_t End = Start + 1;
    while (End < Text.size() && FG[End] == FG[Start] && Styles[End] == Styles[Start]) ++End;
    const StringView Run = StringView(Text).substr(Start, End - Start);
    const bool Error = (Styles[Start] & fsStrikeOut) != 0;
    Canvas.Font().setColor(FG[Start]);
    // Strike-out is only the error marker here and must not reach the font.
    Canvas.Font().setStyle(Styles[Start] & ~fsStrikeOut);
    Canvas.TextOut(X, Y, Run);
    // Measured after the font style is set, because bold or italic changes the width by which X
    // advances.
    const Integer W = Canvas.TextWidth(Run);
    if (Error) {
      Canvas.Pen().setColor(InspectorErrorRed);
      Canvas.MoveTo(X, Underline);
      Canvas.LineTo(X + W, Underline);
    }
    X += W;
    Start = End;
  }
}

void TyXSLTParametersInspector::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  T->OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    Text = CellText(static_cast<Integer>(Node->Index), Column);
  };
  HookViewGridLook(this, T);
  HookViewGridCellBackground(this, T, true);
  T->OnDrawText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, const String&,
                         const TRect& CellRect, bool& DefaultDraw) {
    // Stops the tree from drawing its own text over the coloured runs.
    DefaultDraw = false;
    DrawCellText(Canvas, Node, Column, CellRect);
  };
  T->OnEditing = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, bool& Allowed) {
    // Node is tested before its index is read, and the index against the set because rows can
    // outlast it.
    Allowed = Column == 1 && !_ReadOnly && Node && _XSLTParameters &&
              static_cast<Integer>(Node->Index) < _XSLTParameters->getCount();
  };
  T->OnFocusChanged = [this](TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) {
    // The focus test keeps the editor closed when the focused cell changes while the grid lacks
    // the keyboard focus.
    if (Tree->Focused() && Column == 1 && Node && !Tree->IsEditing()) Tree->EditNode(Node, 1);
    if (OnFocusChanged) OnFocusChanged(this);
  };
  T->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
    const Ref<CyXSLTParameterEditLink> L = NewEditLink<CyXSLTParameterEditLink>(getColorGroup(), false, true);
    Link = L;
  };
  T->OnNewText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, const String& NewText) {
    // OnEditing refuses column 0, so a new name can never arrive here.
    if (Column == 0) throw CyShouldNeverHappenException();
    const Integer Row = static_cast<Integer>(Node->Index);
    if (!_XSLTParameters || Row >= _XSLTParameters->getCount()) return;
    _XSLTParameters->setValues(Row, NewText);
    // Repaints the whole tree, as a row that becomes or stops being a default changes the look of
    // both its cells.
    _TreeView->Invalidate();
  };
  T->OnDblClick = [this](TVirtualStringTree*) {
    if (OnLeftButtonDoubleClick) OnLeftButtonDoubleClick(this);
  };
}

void TyXSLTParametersInspector::FontChangedEvent() {
  if (!_TreeView) return;
  _TreeView->BeginUpdate();
  try {
    ApplyViewGridFont(this, _TreeView);
    // Rebuilds the rows from the current values, so edits survive a font change. Without a URL the
    // set is left as it is.
    if (_XSLTParameters && _XSLTURL) Open(_XSLTURL, _XSLTParameters->getDataUnfiltered());
  } catch (...) {
    _TreeView->EndUpdate();
    throw;
  }
  _TreeView->EndUpdate();
}
