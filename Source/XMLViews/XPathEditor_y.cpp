/*
 * Implements a one-line expression box as a wrapper around a single-line editor. Geometry flows
 * outwards: the inner editor works out its box height and text offset, SizeEvent sizes the wrapper
 * from them, and PlaceEditor puts the editor below a strip that the wrapper paints itself. Caret
 * and selection setters go through Clamp and MoveSelection, while the error setters store a value
 * and rebuild the marker. CreateWinControl must have run before the text, selection or error
 * methods are used.
 */
#include "XMLViews/XPathEditor_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/EditorSearch_xI.h"
#include "Editor/XMLCompletion_xI.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"

namespace {

using Cmd = TxEditorCommand;

constexpr uint16_t XPathEditorTabKey = 9;

}  // namespace

// --- TxEditorSingleLine --------------------------------------------------------

Integer TxEditorSingleLine::getCanvasCharHeightExtra() {
  constexpr Integer AssertColorGroup = 1;
  switch (getColorGroup()) {
    case colGroupA:
      return 0;
    case colGroupB:
      return AdjustDPIValue(2);
    default:
      yAssert(false, u"XPathEditor_y", AssertColorGroup);
      return 0;
  }
}

void TxEditorSingleLine::KeyDownEvent(uint16_t CharCode, TxShiftState Keys) {
  // Tab with Ctrl or Alt held is left to the base editor.
  if (CharCode == XPathEditorTabKey && (Keys & (ssCtrl | ssAlt)) == 0) {
    // The placeholders of inserted calls: plain text, no whole-word rule.
    const TxSearchOptions Options =
        (Keys & ssShift) ? TxSearchOptions(soWrapAround) : TxSearchOptions(soForward | soWrapAround);
    TxEditorSearchReport Report;
    Search(u"#", Options, Report);
    return;
  }
  TxEditor::KeyDownEvent(CharCode, Keys);
}

void TxEditorSingleLine::KeyPressEvent(Char Ch, TxShiftState Keys) {
  // Tab arrives a second time as a character after the key-down. Without this return it could
  // replace the "#" that the search has just selected.
  if (Ch == XPathEditorTabKey) return;
  TxEditor::KeyPressEvent(Ch, Keys);
}

void TxEditorSingleLine::UpdateVisualScrollBars(const Ref<IyXY>& XY) {
  TxEditor::UpdateVisualScrollBars(XY);
  const Integer CharHeight = getCharHeight();
  // At 96 dpi with a character height of 16, group B and no Ctl3D, the height is 16 + 2 + 6 - 2 =
  // 22 and the top is (22 - 16) / 2 = 3. The final 2 is not scaled with the DPI.
  const Integer Height = CharHeight + getCanvasCharHeightExtra() + AdjustDPIValue(getCtl3D() ? 8 : 6) - 2;
  const Integer Top = (Height - CharHeight) / 2;
  // Reporting only real changes also stops a loop: the handler resizes the controls, which can
  // lead to another scroll-bar update.
  if (Height == _BoxHeight && Top == _BoxTop) return;
  _BoxHeight = Height, _BoxTop = Top;
  if (OnGeometryChanged) OnGeometryChanged(this);
}

// --- TyXPathEditor -----------------------------------------------------------

TWinControl* TyXPathEditor::CreateWinControl() {
  _Editor = new TxEditorSingleLine(this);
  _Editor->SetParent(this);
  _Editor->setBorderStyle(bsNone);
  _Editor->setCtl3D(false);
  _Editor->setHideHotHighlight(true);
  _Editor->setAlwaysUseFocusedSelectionColor(false);
  _Editor->setHideSelection(false);
  _Editor->setPreloadSyntax(false);
  _Editor->setScrollBars(TxControlScrollBars::ssNone);
  _Editor->OnFocusChanged = [this](TxControl* Sender) { FocusChangeEvent(Sender); };
  _Editor->OnGeometryChanged = [this](TxEditorSingleLine* Sender) { SizeEvent(Sender); };
  _Editor->OnTextChanged = [this](TxEditor* Sender) { TextChangedEvent(Sender); };
  return _Editor;
}

void TyXPathEditor::CreateWnd() {
  TWinControlWrapper::CreateWnd();
  _Editor->setHighlightingOptions(hoHighlightText);
  _Editor->setXMLCompletionOptions(XMLCompletionOptionBit(TxXMLCompletionOption::coXMLCompletionEnabled));
  _Editor->setIndentationOptions(0);
  _Editor->setMarginOptions(0);
  _Editor->setTextOptions(0);
  _Editor->setXMLFormattingOptions({});
  _Editor->setXMLLayoutOptions({});
  // The wrapper carries the border; the inner editor was created without one.
  setBorderStyle(bsSingle);
}

Ref<IyThemeRendererThemeDetails> TyXPathEditor::getNCThemeDetails() {
  // Disabled is tested first, so it wins over focus. The null test covers a request made before
  // the inner editor exists.
  const TThemedEdit Part = !GetEnabled()                   ? teEditBorderNoScrollDisabled
                           : _Editor && _Editor->Focused() ? teEditBorderNoScrollFocused
                                                           : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

// std::clamp needs an ordered range, which holds because getLastOffset never answers less than 1.
Integer TyXPathEditor::Clamp(Integer Value) { return std::clamp(Value, getFirstOffset(), getLastOffset()); }

void TyXPathEditor::MoveSelection(Integer Caret, Integer Sidekick) {
  // The arguments are line and column of the caret, then line and column of the sidekick; both
  // lines are 1.
  _Editor->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo11, {Int64(1), Int64(Caret), Int64(1), Int64(Sidekick)}));
}

Integer TyXPathEditor::getLastOffset() {
  const Ref<IxTextListRD> Lines = _Editor->getMarkupDocument()->getTextList();
  if (Lines->getCount() < 1) return 1;
  // The offset after the last character counts as well: "a/b" has 3 characters and gives 4.
  return static_cast<Integer>(Lines->getItems(1)->TextUTF16.getAsView().size()) + 1;
}

Integer TyXPathEditor::getOffsetCaret() { return _Editor->getCharOffset(); }

Integer TyXPathEditor::getOffsetCaretSidekick() { return _Editor->getCharOffset2(); }

void TyXPathEditor::setOffsetCaret(Integer Value) { MoveSelection(Clamp(Value), getOffsetCaretSidekick()); }

void TyXPathEditor::setOffsetCaretSidekick(Integer Value) { MoveSelection(getOffsetCaret(), Clamp(Value)); }

// Either end may come first, hence the minimum. With the caret at 5 and the sidekick at 2, the
// start is 1 and the length 3.
Integer TyXPathEditor::getSelStart() { return std::min(getOffsetCaret(), getOffsetCaretSidekick()) - 1; }

void TyXPathEditor::setSelStart(Integer Value) {
  // Turns the 0-based start into a 1-based offset and collapses the selection there, which gives
  // setSelLength its anchor.
  const Integer At = Clamp(Value + 1);
  MoveSelection(At, At);
}

Integer TyXPathEditor::getSelLength() {
  return std::max(getOffsetCaret(), getOffsetCaretSidekick()) - std::min(getOffsetCaret(), getOffsetCaretSidekick());
}

void TyXPathEditor::setSelLength(Integer Value) {
  const Integer Sidekick = getOffsetCaretSidekick();
  // The sidekick is the fixed end and the caret moves, so set the start before the length. Start 2
  // puts both at 3; length 4 then moves the caret to 7, if the text is long enough.
  MoveSelection(Clamp(Sidekick + Value), Sidekick);
}

String TyXPathEditor::getSelText() { return _Editor->getSelectedText(); }

void TyXPathEditor::setSelText(const String& Value) { _Editor->setSelectedText(Value); }

void TyXPathEditor::SelectAll() {
  // Both branches select the same text but leave the caret at different ends: at the end of the
  // line in group A, at its start otherwise.
  if (getColorGroup() == colGroupA) MoveSelection(getLastOffset(), getFirstOffset());
  else MoveSelection(getFirstOffset(), getLastOffset());
}

String TyXPathEditor::getText() {
  const Ref<IxTextListRD> Lines = _Editor->getMarkupDocument()->getTextList();
  String Text;
  for (Integer L = 1; L <= Lines->getCount(); ++L) {
    if (L > 1) Text += u"\r\n";
    Text += Lines->getItems(L)->TextUTF16.getAsView();
  }
  return Text;
}

void TyXPathEditor::setText(const String& Value) {
  // One space for each line break (CR LF, LF or CR).
  String Line;
  Line.reserve(Value.size());
  for (size_t I = 0; I < Value.size(); ++I) {
    // The CR of a CR LF pair is skipped and its LF gives the space, so the pair becomes one space,
    // not two.
    if (Value[I] == u'\r' && I + 1 < Value.size() && Value[I + 1] == u'\n') continue;
    Line += Value[I] == u'\r' || Value[I] == u'\n' ? u' ' : Value[I];
  }
  const Ref<IyURL> URL = PlaceholderFileURL()->Replace(urlFileExt, u".xpath");
  // The single-line restriction is lifted for the load and set again once the text is in.
  _Editor->setIsSingleLineOnly(false);
  _Editor->LoadText(URL, true, Line);
  _Editor->setIsSingleLineOnly(true);
}

void TyXPathEditor::setOffsetErrorUnderline(Integer Value) {
  // Clamped against the text present now and not again when the text changes, so load the text
  // before setting the error offsets.
  _OffsetErrorUnderline = Clamp(Value);
  RebuildErrorUnderline();
}

void TyXPathEditor::setOffsetErrorUnderlineSidekick(Integer Value) {
  _OffsetErrorUnderlineSidekick = Clamp(Value);
  RebuildErrorUnderline();
}

void TyXPathEditor::setOffsetErrorUnderlineText(const String& Value) {
  _OffsetErrorUnderlineText = Value;
  RebuildErrorUnderline();
}

void TyXPathEditor::RebuildErrorUnderline() {
  // Removing the old marker first keeps the underline single, however often the three setters are
  // called.
  _Editor->DestroyAllMarkers();
  // Both ends at one offset: no underline. An empty marker would not stay
  // empty: the text typed at it would grow it and show the expression
  // underlined while it is evaluated.
  if (_OffsetErrorUnderline == _OffsetErrorUnderlineSidekick) {
    _Editor->Invalidate();
    return;
  }
  const Ref<IyXMLLocation> Location =
      New<CyXMLLocation>(u"", 1, _OffsetErrorUnderline, 1, _OffsetErrorUnderlineSidekick);
  Ref<IyGUID> Marker;
  _Editor->CreateMarker(Location, true, New<CyXMLErr>(Location, _OffsetErrorUnderlineText, errError), Marker);
  _Editor->Invalidate();
}

void TyXPathEditor::FocusChangeEvent(TxControl*) {
  // The themed border follows the focus.
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
}

void TyXPathEditor::SizeEvent(TxEditorSingleLine* Sender) {
  Integer CX = 0, CY = 0;
  if (HasThemedBorder()) BorderMetrics(CX, CY);
  // CY stays 0 without a themed border; otherwise it counts for top and bottom. A box height of 22
  // with CY 2 gives 26.
  SetHeight(Sender->getBoxHeight() + 2 * CY);
  // Called directly because the text offset can change while the wrapper's height stays the same,
  // and then no WM_SIZE would do it.
  PlaceEditor();
  if (OnSize) OnSize(this);
}

void TyXPathEditor::TextChangedEvent(TxEditor*) {
  if (OnChange) OnChange(this);
}

void TyXPathEditor::PlaceEditor() {
  if (!_Editor) return;
  const TRect R = ClientRect();
  // Leaves the editor at least one pixel in a client area that has any height: with Bottom 2 and a
  // box top of 3, Top becomes 1. With Bottom 0 it is 0.
  const Integer Top = std::min(_Editor->getBoxTop(), std::max<Integer>(R.Bottom - 1, 0));
  if (_Editor->Left() != 0 || _Editor->Top() != Top || _Editor->Width() != R.Right ||
      _Editor->Height() != R.Bottom - Top)
    _Editor->SetBounds(0, Top, R.Right, R.Bottom - Top);
}

void TyXPathEditor::PaintStrips(HDC DC) {
  const TRect R = ClientRect();
  const TRect Strip{0, 0, R.Right, _Editor ? std::min(_Editor->Top(), R.Bottom) : R.Bottom};
  if (Strip.Bottom <= 0) return;
  const COLORREF Color = GetEnabled() ? ColorToRGB(getXXXBackgroundColor()) : GetSysColor(COLOR_BTNFACE);
  HBRUSH B = CreateSolidBrush(Color);
  FillRect(DC, &Strip, B);
  DeleteObject(B);
}

void TyXPathEditor::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: {
      TPaintStruct PS;
      // BeginPaint is called even when the message brings its own DC, since it validates the
      // update region; otherwise WM_PAINT would keep coming.
      HDC Own = BeginPaint(Handle(), PS);
      PaintStrips(M.WParam ? reinterpret_cast<HDC>(M.WParam) : Own);
      EndPaint(Handle(), PS);
      return;
    }
    case WM_SIZE:
      // The base class handles the new size first, then the editor is fitted to the resulting
      // client area.
      TWinControlWrapper::WndProc(M);
      PlaceEditor();
      return;
    default:
      TWinControlWrapper::WndProc(M);
  }
}

// --- Registration --------------------------------------------------------------

void RegisterXPathEditorClasses() {
  if (FindClass(u"TyXPathEditor")) return;
  TyClassInfo I = ControlClassInfo<TyXPathEditor>(u"TyXPathEditor", u"", false);
  I.Create = [](TWinControl* Owner) -> void* {
    auto* C = new TyXPathEditor(Owner);
    // Construct makes the inner editor through a virtual call, so it has to follow the finished
    // constructor. Code that creates the box without this factory must call it too.
    C->Construct();
    return C;
  };
  RegisterClass(I);
}
