/*
 * Implements a single-line edit control that keeps, measures and paints its own text. Offsets
 * stand between characters and count from 1; the caret and its sidekick are the two ends of the
 * selection. Typing, pasting and setText all end in setSelText, which changes the real text and
 * the displayed text together, records undo and reports the change. Scrolling, hit testing and the
 * caret read cached character positions, so a change of text or font must clear _XsValid first.
 * Painting runs three painters over the displayed text and draws the caret last.
 */
#include "Controls/Widgets/EditW_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Clipboard_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/Widgets/PathOrURLEdit_y.h"
#include "Controls/Widgets/ProductLabels_y.h"
#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "Platform/Gui/Clipboard_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Color_xT.h"
#include "System/Exceptions_y.h"
#include "System/Version_y.h"
#include "Text/TextExpert_y.h"

namespace {

// Both formats are 0 until RegisterEditControls has run, and the clipboard methods take 0 to mean
// that there is no private format.
UINT RegExprFormat = 0;
UINT WhitespaceFormat = 0;

// Only the keyboard modifiers of a shift state.
TShiftState Modifiers(TShiftState Keys) { return Keys & (ssShift | ssCtrl | ssAlt); }

// Keeps the order of the remaining characters; an empty set removes nothing.
String RemoveCharacters(StringView Text, StringView Characters) {
  String R;
  R.reserve(Text.size());
  for (Char C : Text)
    if (Characters.find(C) == StringView::npos) R.push_back(C);
  return R;
}

}  // namespace

UINT EditWRegExprClipboardFormat() { return RegExprFormat; }
UINT EditWWhitespaceClipboardFormat() { return WhitespaceFormat; }

TEditW::TEditW(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  SetColor(SystemColor(COLOR_WINDOW));
  SetCtl3D(true);
  SetTabStop(true);
  _Caret = New<CyEditWCaretNil>();
  // Two equal offsets make an empty range, so no error underline is drawn.
  _OffsetErrorUnderline = _OffsetErrorUnderlineSidekick = getLastOffset();
  _TextPainters = New<CyTextPainters>();
  // The order matters: the background painter fills the whole arrays, the selection then recolours
  // its part, and the underline adds its style to what is there. With the background last, the
  // other two would be lost.
  _TextPainters->Append(New<CyEditWBackgroundPainter>(this));
  _TextPainters->Append(New<CyEditWSelectionPainter>(this));
  _TextPainters->Append(New<CyEditWWavyUnderlinePainter>(this));
}

TEditW::~TEditW() noexcept = default;

void TEditW::CreateWnd() {
  TWinControlW::CreateWnd();
  // Needs the window handle, so it is done again for each window the control gets.
  SetWindowCursor(Handle(), GetEnabled() ? crIBeam : crArrow);
  // AdjustHeight does nothing without a window, so the height from the font can first be applied
  // here.
  AdjustHeight();
}

// --- Geometry -------------------------------------------------------------

void TEditW::PositionsNeeded() {
  // Measures the displayed text once and keeps the result until _XsValid is cleared. Entry i of
  // _Xs belongs to offset i + 1.
  if (_XsValid) return;
  std::vector<Integer> dXs;
  const auto Count = static_cast<Integer>(_TextEncrypted.size());
  getCanvas()->TextExtent(_TextEncrypted.data(), Count, 1, dXs, _Xs);
  // One entry more than there are characters, so that the offset behind the last character, and
  // the one offset of an empty text, have a position.
  _Xs.resize(static_cast<size_t>(Count) + 1);
  _XsValid = true;
}

Integer TEditW::MapC2X(Integer Offset) {
  PositionsNeeded();
  // Out-of-range offsets are moved to the nearest valid one, so the index below stays inside _Xs.
  Offset = ClampOffset(Offset);
  return _Xs[static_cast<size_t>(Offset - 1)];
}

// Gives the offset before the character that covers X. With positions 0, 10, 20, 30, an X of 15
// finds 20 at index 2 and gives 2; an X below 10 gives 1, and 30 or more gives the last offset.
Integer TEditW::MapX2C(Integer X) {
  PositionsNeeded();
  // The first offset i >= 2 with X < x(i) gives i - 1; the positions never
  // decrease, so a binary search finds it.
  const auto It = std::upper_bound(_Xs.begin() + 1, _Xs.end(), X);
  if (It == _Xs.end()) return getLastOffset();
  return static_cast<Integer>(It - _Xs.begin());
}

// Chooses between the two sides of the character under X: negative gravity takes the left one,
// positive the right one, 0 the nearer one.
Integer TEditW::MapX2C(Integer X, Integer Gravity) {
  const Integer A = MapX2C(X);
  const Integer C = MapC2X(A);
  if (A >= getLastOffset()) return A;
  const Integer E = MapC2X(A + 1);
  // Outside the character there is nothing to choose. The test also catches a character of width 0
  // (E equal to C), which would divide by zero below.
  if (X < C || X >= E) return A;
  // With A = 2, C = 10, E = 20 and X = 16 the value is 2.6: gravity 0 gives 3, as does a positive
  // one. For X = 14 it is 2.4, and gravity 0 gives 2.
  const double Value = A + static_cast<double>(X - C) / (E - C);
  if (Gravity < 0) return A;
  if (Gravity == 0) return static_cast<Integer>(Value + 0.5);
  return Value > A ? A + 1 : A;
}

Integer TEditW::getXOffset() {
  // Here -1 means not yet computed. Both offsets are computed together, so whoever changes the
  // border, images, size or font has to reset them. With a single border and images 16 wide the
  // text starts at 2 + 16 + 4 = 22.
  if (_XOffset == -1) {
    Integer X = getBorderStyle() == bsSingle ? 2 : 0;
    if (_Images) X += _Images->getWidth() + 4;
    _XOffset = X;
    _YOffset = (ClientRect().Bottom - getCanvasCharHeight()) / 2;
  }
  return _XOffset;
}

Integer TEditW::getYOffset() {
  // Called for its side effect: it fills _YOffset when the cache is empty.
  getXOffset();
  return _YOffset;
}

Integer TEditW::TextAreaWidth() { return ClientRect().Right - 2 * getXOffset(); }

void TEditW::AdjustHeight() {
  if (!HandleAllocated()) return;
  // The vertical offset depends on the client height, so the cache is dropped before the new
  // height is set.
  _XOffset = _YOffset = -1;
  // A fixed height of -1 means that the font decides the height.
  const Integer H = _FixedHeight != -1 ? _FixedHeight : getCanvasCharHeight() + AdjustDPIValue(Ctl3D() ? 8 : 6);
  TWinControlW::SetBounds(Left(), Top(), Width(), H);
}

void TEditW::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A fixed height wins over whatever height a caller or a layout asks for.
  TWinControlW::SetBounds(ALeft, ATop, AWidth, _FixedHeight != -1 ? _FixedHeight : AHeight);
}

Integer TEditW::getFirstVisibleChar() { return MapX2C(static_cast<Integer>(getCanvas()->WindowX2CanvasX(0))); }

void TEditW::setFirstVisibleChar(Integer Offset) {
  getCanvas()->setXOffset(MapC2X(ClampOffset(Offset)));
  Invalidate();
}

Integer TEditW::getLastVisibleCharOffset() {
  return MapX2C(static_cast<Integer>(getCanvas()->WindowX2CanvasX(ClientRect().Right - 2 * getXOffset())));
}

// Uses the number of characters visible before the scroll: with 10 visible, offset 25 makes 16 the
// first one. A result below the first offset is clamped.
void TEditW::setLastVisibleCharOffset(Integer Offset) { setFirstVisibleChar(Offset - getVisibleCharCount() + 1); }

Integer TEditW::getVisibleCharCount() { return getLastVisibleCharOffset() - getFirstVisibleChar() + 1; }

// --- Selection ------------------------------------------------------------

Integer TEditW::ClampOffset(Integer Offset) { return std::clamp(Offset, getFirstOffset(), getLastOffset()); }

// The scroll below also renews the caret and invalidates the control, so nothing more is needed
// here. An unchanged offset returns early and doesn't scroll.
void TEditW::setOffsetCaret(Integer Offset) {
  Offset = ClampOffset(Offset);
  if (Offset == _OffsetCaret) return;
  _OffsetCaret = Offset;
  ScrollToCaret();
}

void TEditW::setOffsetCaretSidekick(Integer Offset) {
  Offset = ClampOffset(Offset);
  if (Offset == _OffsetCaretSidekick) return;
  _OffsetCaretSidekick = Offset;
  // The caret is renewed although it has not moved, because colour group B hides it while there is
  // a selection.
  RecreateCaret();
  Invalidate();
}

void TEditW::ScrollToCaret() {
  PositionsNeeded();
  Ref<IxCanvas> C = getCanvas();
  const Integer XOffset = getXOffset();
  const Integer W = ClientRect().Right - 2 * XOffset;
  const Integer CaretX = MapC2X(_OffsetCaret);
  auto X = [this](Integer Offset) { return _Xs[static_cast<size_t>(Offset - 1)]; };
  // The caret left of the visible area: scroll left until it stands a
  // quarter of the text area inside, or the text starts.
  Integer B = MapX2C(static_cast<Integer>(C->getXOffset()));
  Integer M = 0;
  // The margin M is 0 in the first test, so a caret that is already visible causes no scroll. With
  // characters of 10 pixels, a text area of 100 and a scroll of 200, a caret at 150 sets M to 25
  // and B goes back to the position 120.
  for (bool First = true; B > getFirstOffset() && CaretX - M < X(B); First = false) {
    if (First) M = W / 4;
    --B;
  }
  C->setXOffset(X(B));
  // The caret right of it: scroll right one offset at a time until it
  // stands a quarter inside the right edge, or the text ends.
  Integer I = MapX2C(static_cast<Integer>(C->getXOffset()));
  M = 0;
  for (bool First = true; I < getLastOffset() && CaretX + M >= X(I) + W; First = false) {
    if (First) M = (ClientRect().Right - XOffset) / 4;
    ++I;
  }
  C->setXOffset(X(I));
  RecreateCaret();
  Invalidate();
}

void TEditW::RecreateCaret() {
  // Only the focused control shows a caret, and its position can't be worked out without a window.
  if (!HandleAllocated() || !Focused()) return;
  // The old caret is dropped first because CreateAndShowCaret may return without making one; the
  // empty caret then stays.
  HideAndDestroyCaret();
  CreateAndShowCaret();
}

// Counts from 0, unlike the offsets, so it can index the strings directly.
Integer TEditW::getSelStart() { return std::min(_OffsetCaret, _OffsetCaretSidekick) - 1; }

// Moves both ends and so drops the selection; set the start before the length. A start of 3 and
// then a length of 2 give the offsets 4 and 6, the fourth and fifth characters.
void TEditW::setSelStart(Integer Value) {
  setOffsetCaret(Value + 1);
  setOffsetCaretSidekick(Value + 1);
}

Integer TEditW::getSelLength() { return std::abs(_OffsetCaret - _OffsetCaretSidekick); }

// Measured from the sidekick, so a negative value selects to the left of it. The offset setter
// clamps a length that runs past the text.
void TEditW::setSelLength(Integer Value) { setOffsetCaret(_OffsetCaretSidekick + Value); }

String TEditW::getSelText() {
  return _Text.substr(static_cast<size_t>(getSelStart()), static_cast<size_t>(getSelLength()));
}

// Both groups select the same text but leave the caret at opposite ends. As setting the caret
// scrolls, a long text shows its end in group A and its beginning in group B.
void TEditW::SelectAll() {
  switch (getColorGroup()) {
    case colGroupA:
      setOffsetCaret(getLastOffset());
      setOffsetCaretSidekick(getFirstOffset());
      return;
    case colGroupB:
      setOffsetCaret(getFirstOffset());
      setOffsetCaretSidekick(getLastOffset());
      return;
  }
  throw CyShouldNeverHappenException();
}

void TEditW::SelectWord() {
  Integer Begin = 0, End = 0;
  // Searches the displayed text, so in a password field the word limits of the real text play no
  // part. When no word is found the selection stays as it was.
  if (!CyTextExpert::FindWord(_TextEncrypted, _OffsetCaret, Begin, End)) return;
  switch (getColorGroup()) {
    case colGroupA:
      setOffsetCaret(End);
      setOffsetCaretSidekick(Begin);
      return;
    case colGroupB:
      setOffsetCaret(Begin);
      setOffsetCaretSidekick(End);
      return;
  }
  throw CyShouldNeverHappenException();
}

void TEditW::setOffsetErrorUnderline(Integer Offset) {
  // The value -1 turns the underline off and must not be clamped to a real offset.
  if (Offset != -1) Offset = ClampOffset(Offset);
  if (Offset == _OffsetErrorUnderline) return;
  _OffsetErrorUnderline = Offset;
  // Also stored in the current undo entry, so the underline comes back with its text when Undo
  // returns to this state.
  if (!_IgnoreUndo) _Undos[_UndoActive].OffsetErrorUnderline = Offset;
  Invalidate();
}

void TEditW::setOffsetErrorUnderlineSidekick(Integer Offset) {
  if (Offset != -1) Offset = ClampOffset(Offset);
  if (Offset == _OffsetErrorUnderlineSidekick) return;
  _OffsetErrorUnderlineSidekick = Offset;
  if (!_IgnoreUndo) _Undos[_UndoActive].OffsetErrorUnderlineSidekick = Offset;
  Invalidate();
}

void TEditW::setOffsetErrorUnderlineText(StringView Value) {
  _OffsetErrorUnderlineText = String(Value);
  if (!_IgnoreUndo) _Undos[_UndoActive].OffsetErrorUnderlineText = _OffsetErrorUnderlineText;
  Invalidate();
}

// --- Editing and undo -----------------------------------------------------

void TEditW::setSelText(StringView Value) {
  const Integer P = getSelStart() + 1, N = getSelLength();
  // The two entries hold the state before and after the last step, and _UndoActive names the one
  // that matches the control now.
  const Integer U = _UndoActive;
  // An edit that starts where the last one ended extends that step: typing a, b, c in a row is
  // undone at once. A cleared entry has the caret offset 0, which no edit position equals, so a
  // new step begins.
  const bool Continuing = P == _Undos[U].OffsetCaret;
  if (!_IgnoreUndo && !Continuing)
    _Undos[U] = TEditWUndo{
        P + N,          P,    _OffsetErrorUnderline, _OffsetErrorUnderlineSidekick, _OffsetErrorUnderlineText,
        _TextEncrypted, _Text};
  _TextEncrypted.erase(static_cast<size_t>(P - 1), static_cast<size_t>(N));
  _Text.erase(static_cast<size_t>(P - 1), static_cast<size_t>(N));
  // Must come before the offsets are set, because setting the caret scrolls by the cached
  // positions. The same holds after the insertion below.
  _XsValid = false;
  setOffsetCaret(P);
  setOffsetCaretSidekick(P);
  // One mask character for each real one keeps both strings the same length, so an offset means
  // the same place in either.
  _TextEncrypted.insert(static_cast<size_t>(P - 1),
                        _Password ? String(Value.size(), EditWPasswordChar) : String(Value));
  _Text.insert(static_cast<size_t>(P - 1), Value);
  _XsValid = false;
  const Integer NewCaret = P + static_cast<Integer>(Value.size());
  // Possible only after the insertion: before it, the setter would clamp the new offset to the
  // shorter text.
  setOffsetCaret(NewCaret);
  setOffsetCaretSidekick(NewCaret);
  // An edit removes the error underline; whoever checks the text has to set it again.
  _OffsetErrorUnderline = _OffsetErrorUnderlineSidekick = getLastOffset();
  _OffsetErrorUnderlineText.clear();
  if (!_IgnoreUndo) {
    const TEditWUndo After{
        _OffsetCaret,   P,    _OffsetErrorUnderline, _OffsetErrorUnderlineSidekick, _OffsetErrorUnderlineText,
        _TextEncrypted, _Text};
    if (Continuing) {
      // The start of the whole run is kept as the other end, so going back to this state selects
      // what was typed: for a, b, c at the start of the text, offsets 1 to 4.
      const Integer Start = _Undos[U].OffsetCaretSidekick;
      _Undos[U] = After;
      _Undos[U].OffsetCaretSidekick = Start;
    } else {
      _UndoActive = 1 - U;
      _Undos[_UndoActive] = After;
    }
  }
  Changed();
}

void TEditW::Changed() {
  Invalidate();
  // Called last in an edit, when text, offsets and undo already agree, so a handler can read the
  // new state.
  if (OnChange) OnChange(this);
}

// Goes through setSelText, so OnChange fires even when the new text equals the old one.
void TEditW::setText(StringView Value) {
  SelectAll();
  setSelText(Value);
  // The caret ends up at the end of the text from Windows 8 on and at its beginning before that.
  const Integer At = IsWindows8OrLater() ? getLastOffset() : getFirstOffset();
  setOffsetCaret(At);
  setOffsetCaretSidekick(At);
  // Text set by the program is no undo step; clearing comes last because setSelText has just
  // recorded one.
  ClearUndo();
}

void TEditW::Clear() { setText(u""); }

String TEditW::getTextUnescaped() { return CyE2U::Unescape(_Text, _EscapeType); }

void TEditW::setTextUnescaped(StringView Value) { setText(CyE2U::Escape(Value, _EscapeType)); }

bool TEditW::CanUndo() { return _Undos[_UndoActive].OffsetCaret != 0; }

void TEditW::ClearUndo() { _Undos[_UndoActive].OffsetCaret = 0; }

void TEditW::Undo() {
  if (!CanUndo()) return;
  // Switches to the other of the two entries, so a second Undo brings the undone edit back.
  _UndoActive = 1 - _UndoActive;
  const TEditWUndo& E = _Undos[_UndoActive];
  // The fields are assigned directly because the setters would clamp and scroll against the text
  // being replaced. The cached positions are dropped before the caret is rebuilt from them.
  _OffsetCaret = E.OffsetCaret;
  _OffsetCaretSidekick = E.OffsetCaretSidekick;
  _OffsetErrorUnderline = E.OffsetErrorUnderline;
  _OffsetErrorUnderlineSidekick = E.OffsetErrorUnderlineSidekick;
  _OffsetErrorUnderlineText = E.OffsetErrorUnderlineText;
  _TextEncrypted = E.TextEncrypted;
  _Text = E.Text;
  _XsValid = false;
  RecreateCaret();
  Invalidate();
  // Undo reports through OnUndo and not through OnChange.
  if (OnUndo) OnUndo(this);
}

String TEditW::FilterText(Integer Offset, StringView Text) {
  const String Filtered = RemoveCharacters(Text, _Filter);
  String R;
  R.reserve(Filtered.size());
  for (Char C : Filtered) {
    bool Accept = true;
    // The position passed is the one, counted from 1, that the character would take: with an
    // Offset of 3 the first is asked as 4, and the second as 5 if the first was accepted, else as
    // 4 again.
    if (OnFilter) OnFilter(this, Offset + static_cast<Integer>(R.size()) + 1, C, Accept);
    if (Accept) R.push_back(C);
  }
  return RemoveCharacters(R, u"\t\n\r");
}

// --- Properties -----------------------------------------------------------

void TEditW::setFilter(StringView Value) {
  if (Value != _Filter) _Filter = String(Value);
}

void TEditW::setFixedHeight(Integer Value) {
  if (Value == _FixedHeight) return;
  _FixedHeight = Value;
  AdjustHeight();
}

void TEditW::setImageIndex(Integer Value) {
  if (Value == _ImageIndex) return;
  _ImageIndex = Value;
  Invalidate();
}

void TEditW::setImages(TSVGIconImageList* Value) {
  if (Value == _Images) return;
  _Images = Value;
  // The left margin includes the image width, so it has to be computed anew.
  _XOffset = _YOffset = -1;
  Invalidate();
}

void TEditW::setPassword(bool Value) {
  if (Value == _Password) return;
  _Password = Value;
  // Sets the same text again so that the displayed string is rebuilt with or without the mask; the
  // new flag must already be stored. This also clears undo and fires OnChange.
  setText(getText());
  Invalidate();
}

void TEditW::setReadOnly(bool Value) {
  _ReadOnly = Value;
  Invalidate();
}

Ref<IyThemeRendererThemeDetails> TEditW::getNCThemeDetails() {
  // Disabled is tested first, so it wins over the focus.
  const TThemedEdit Part = !GetEnabled() ? teEditBorderNoScrollDisabled
                           : Focused()   ? teEditBorderNoScrollFocused
                                         : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

// --- Caret, focus, state --------------------------------------------------

void TEditW::CreateAndShowCaret() {
  switch (getColorGroup()) {
    case colGroupA:
      break;
    case colGroupB:
      // In group B a selection stands without a caret.
      if (getSelLength() != 0) return;
      break;
    default:
      throw CyShouldNeverHappenException();
  }
  Ref<IxCanvas> C = getCanvas();
  // The place is fixed in window coordinates when the caret is made, so scrolling, resizing or a
  // new font needs a new caret.
  const TPoint Pos{getXOffset() + static_cast<Integer>(C->CanvasX2WindowX(MapC2X(_OffsetCaret))), getYOffset()};
  _Caret = New<CyEditWCaret>(C, getColorManagerGroup()->getCaretColor(), Pos, getCanvasCharHeight(), Handle());
}

void TEditW::HideAndDestroyCaret() { _Caret = New<CyEditWCaretNil>(); }

void TEditW::EnterEvent() { SelectAll(); }

void TEditW::SizeEvent() {
  _XOffset = _YOffset = -1;
  Invalidate();
  RecreateCaret();
}

void TEditW::FontChangedEvent() {
  // The widths belong to the old font, so they go before the height and the caret are worked out
  // again.
  _XsValid = false;
  AdjustHeight();
  RecreateCaret();
}

void TEditW::EnabledChangedEvent() {
  if (HandleAllocated()) SetWindowCursor(Handle(), GetEnabled() ? crIBeam : crArrow);
}

// --- Clipboard ------------------------------------------------------------

UINT TEditW::PrivateFormat() {
  // Gives 0 for the escape type that has no private format, and for the others before
  // registration.
  switch (_EscapeType) {
    case etNewlines:
      return 0;
    case etRegExpr:
      return RegExprFormat;
    case etWhitespace:
      return WhitespaceFormat;
  }
  throw CyShouldNeverHappenException();
}

bool TEditW::CanCopyToClipboard() {
  // Called for its check alone: an unknown escape type throws here.
  PrivateFormat();
  return getSelLength() != 0 && !_Password;
}

bool TEditW::CanCutToClipboard() {
  PrivateFormat();
  return !_ReadOnly && getSelLength() != 0 && !_Password;
}

bool TEditW::CanPasteFromClipboard() {
  const UINT Private = PrivateFormat();
  if (_ReadOnly) return false;
  Ref<IyClipboard> C = New<CyClipboard>();
  // One usable format is enough, and they are tested in the order in which a paste tries them.
  return (Private != 0 && C->CanPasteTextU(Private)) || C->CanPasteTextU(CF_UNICODETEXT) || C->CanPasteTextA(CF_TEXT);
}

// The Unicode block carries the unescaped text; the ANSI form is made from
// it by the clipboard when a reader asks for it.
void TEditW::CopyToClipboardEvent() {
  if (!CanCopyToClipboard()) return;
  const UINT Private = PrivateFormat();
  const String Sel = getSelText();
  Ref<IyClipboard> C = New<CyClipboard>();
  C->Clear();
  // The private format carries the text still escaped, so an edit with the same escape type gets
  // it back exactly.
  if (Private != 0) C->CopyTextU(Private, Sel);
  C->CopyTextU(CF_UNICODETEXT, CyE2U::Unescape(Sel, _EscapeType));
}

void TEditW::CutToClipboardEvent() {
  if (!CanCutToClipboard() || _ReadOnly) return;
  // Copying comes first because it reads the selection that the next line removes.
  CopyToClipboardEvent();
  setSelText(u"");
}

// Pasted text is escaped into the one line; the Filter characters are taken
// out as from typed text (callers keep separators out of names with them),
// but OnFilter is not asked.
void TEditW::PasteFromClipboardEvent() {
  if (!CanPasteFromClipboard() || _ReadOnly) return;
  const UINT Private = PrivateFormat();
  String Found;
  {
    Ref<IyClipboard> C = New<CyClipboard>();
    if (Private != 0 && C->PasteTextU(Private, Found)) {
      // Lets go of the clipboard before the text changes, because that runs OnChange and a handler
      // may want the clipboard itself. The text is already escaped and must not be escaped twice.
      C = nullptr;
      setSelText(RemoveCharacters(Found, _Filter));
      return;
    }
    AnsiString A;
    if (!C->PasteTextU(CF_UNICODETEXT, Found)) {
      // ANSI text is the last resort; with none of the formats the selection stays untouched.
      if (!C->PasteTextA(CF_TEXT, A)) return;
      Found = AnsiCodePageToChar(A);
    }
  }
  // The filter runs after the escaping, so it also takes out filtered characters that the escaping
  // put in.
  setSelText(RemoveCharacters(CyE2U::Escape(Found, _EscapeType), _Filter));
}

// A composed text obeys read-only like typing, and loses the Filter
// characters and line breaks; OnFilter is asked about typed characters only.
void TEditW::IMECompositionEvent(const String& Text) {
  if (_ReadOnly) return;
  setSelText(RemoveCharacters(RemoveCharacters(Text, _Filter), u"\t\n\r"));
}

// --- Keyboard and mouse ---------------------------------------------------

void TEditW::KeyDownEvent(WORD CharCode, TShiftState Keys) {
  const TShiftState M = Modifiers(Keys);
  const bool Shift = (M & ssShift) != 0, Ctrl = (M & ssCtrl) != 0, OnlyCtrl = M == ssCtrl;
  auto MoveTo = [&](Integer Offset) {
    setOffsetCaret(Offset);
    // With Shift the sidekick stays and the selection grows from it; without, it follows the
    // caret. It takes the stored offset, which is already clamped.
    if (!Shift) setOffsetCaretSidekick(_OffsetCaret);
  };
  switch (CharCode) {
    case VK_BACK:
      if (_ReadOnly) return;
      // Moving the caret alone turns the previous character into the selection, which is then
      // removed. At the start of the text the clamp leaves the selection empty, so no character
      // goes.
      if (getSelLength() == 0) setOffsetCaret(_OffsetCaret - 1);
      setSelText(u"");
      return;
    case VK_DELETE:
      if (_ReadOnly) return;
      if (getSelLength() == 0) setOffsetCaret(_OffsetCaret + 1);
      setSelText(u"");
      return;
    case VK_HOME:
      MoveTo(getFirstOffset());
      return;
    case VK_END:
      MoveTo(getLastOffset());
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const Integer Direction = CharCode == VK_LEFT ? -1 : 1;
      Integer Offset = _OffsetCaret + Direction;
      // Ctrl moves by words, but not together with Alt. The search starts from the caret itself,
      // not from the neighbouring offset.
      if (Ctrl && (M & ssAlt) == 0) {
        Offset = _OffsetCaret;
        CyTextExpert::FindBeginOfWord(_TextEncrypted, Offset, Direction, false);
      }
      MoveTo(Offset);
      return;
    }
    default:
      break;
  }
  // The letters need Ctrl and nothing else: Ctrl with Alt is what AltGr sends on many keyboards to
  // type a character.
  if (!OnlyCtrl) return;
  switch (CharCode) {
    case 'A':
      SelectAll();
      break;
    case 'C':
      CopyToClipboardEvent();
      break;
    case 'V':
      PasteFromClipboardEvent();
      break;
    case 'X':
      CutToClipboardEvent();
      break;
    case 'Z':
      Undo();
      break;
    default:
      break;
  }
}

void TEditW::KeyPressEvent(const String& Text) {
  if (Text == u"\r" || _ReadOnly) return;
  setSelText(FilterText(getSelStart(), Text));
}

void TEditW::LeftButtonDownEvent(Integer X, Integer, TShiftState Keys) {
  auto Place = [&] {
    // The margin is taken off before the change to canvas coordinates, and gravity 0 puts the
    // caret on the nearer side of the character.
    setOffsetCaret(MapX2C(static_cast<Integer>(getCanvas()->WindowX2CanvasX(X - getXOffset())), 0));
    if ((Keys & ssShift) == 0) setOffsetCaretSidekick(_OffsetCaret);
  };
  if (IsWindows8OrLater()) {
    __UpdateWindow__::BeginNoFlicker();
    try {
      // The focus comes first because EnterEvent selects everything; Place then sets the offset
      // that was clicked. The bracket keeps the selection in between from showing.
      SetFocus();
      Place();
    } catch (...) {
      // Ended on the error path too, so that each begin has its end.
      __UpdateWindow__::EndNoFlicker();
      throw;
    }
    __UpdateWindow__::EndNoFlicker();
    SetCapture(Handle());
  } else if (Focused()) {
    Place();
    SetCapture(Handle());
  } else {
    // Before Windows 8 the first click just gives the focus and leaves the text selected; a second
    // one places the caret.
    SetFocus();
  }
}

void TEditW::MouseMoveEvent(Integer X, Integer, TShiftState Keys) {
  // Only a drag with the left button and no modifier counts. It moves the caret while the sidekick
  // stays where the button went down.
  if ((Keys & (ssShift | ssCtrl | ssAlt | ssLeft | ssRight | ssMiddle)) != ssLeft) return;
  setOffsetCaret(MapX2C(static_cast<Integer>(getCanvas()->WindowX2CanvasX(X - getXOffset())), 0));
}

void TEditW::LeftButtonUpEvent(Integer, Integer, TShiftState) {
  // Releases the mouse only when this control holds it, so another window's capture is left alone.
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

void TEditW::LeftButtonDoubleClickEvent() { SelectWord(); }

void TEditW::PopupMenuEvent(Integer X, Integer Y) {
  // A menu assigned to the control takes the place of the shared one.
  if (PopupMenu()) {
    TWinControlW::PopupMenuEvent(X, Y);
    return;
  }
  EditWPopupMenuHandler()->Popup(this, X, Y);
}

// --- Painting -------------------------------------------------------------

void TEditW::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TColor Colour = GetEnabled() ? getColorManagerGroup()->getNormalBackgroundColor()
                                     : getColorManagerGroup()->getDisabledBackgroundColor();
  C->getBrush()->setColor(Colour);
  // The pen has the brush's colour so that the rectangle shows no outline.
  C->getPen()->setColor(Colour);
  // The canvas may be scrolled, so the client area is converted to where it lies on the canvas
  // now.
  C->DrawRect(C->Window2Canvas(ClientRect()));
}

void TEditW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const Integer X = getXOffset(), Y = getYOffset(), H = getCanvasCharHeight();
  TRect Clip{X, Y, ClientRect().Right - X, Y + H};
  // For a text at 4 with a height of 16 the underline lies at 18. Embedded in a cell, the clip
  // takes the full height and the line moves down to the control's bottom edge.
  Integer UnderlineY = Y + H - 2;
  if (getEmbedded()) {
    Clip = TRect{X, 0, ClientRect().Right - X, Height()};
    UnderlineY = Height() - 2;
  }
  C->getFont()->setFont(Font());
  _TextPainters->DrawText(C, UnderlineY, TPoint{X, Y + getCanvasCharHeightExtra() / 2}, _TextEncrypted.data(),
                          static_cast<Integer>(_TextEncrypted.size()), getFirstVisibleChar() - 1, Clip);
  if (_Images && _ImageIndex != -1) {
    TTextMetric TM{};
    C->TextMetrics(TM);
    // Converted from window coordinates, so the icon stays at the left edge while the text
    // scrolls.
    C->DrawIcon(*_Images, static_cast<Integer>(C->WindowX2CanvasX(2)),
                static_cast<Integer>(C->WindowY2CanvasY((TM.tmHeight - _Images->getHeight()) / 2 + 1)), _ImageIndex,
                true);
  }
  // Has to come last: the caret saves the pixels below it before drawing, and those must already
  // show the finished text.
  _Caret->Paint();
}

// --- Registration ---------------------------------------------------------

namespace {

template <class T>
TyPropInfo Prop(StringView Name, TTypeKind Kind, StringView TypeName, std::function<String(T&)> Get,
                std::function<void(T&, StringView)> Set) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = Kind;
  P.TypeName = String(TypeName);
  // The cast from a void pointer adjusts nothing, so the caller has to pass the address of the T
  // object itself.
  P.Get = [Get](void* O) { return Get(*static_cast<T*>(O)); };
  P.Set = [Set](void* O, StringView V) { Set(*static_cast<T*>(O), V); };
  return P;
}

// Takes these spellings and no others; TRUE, for example, raises the exception.
bool TextBool(StringView V) {
  if (V == u"True" || V == u"true" || V == u"1") return true;
  if (V == u"False" || V == u"false" || V == u"0") return false;
  throw QuillException(u"'%s' is not a valid boolean value", {String(V)});
}

}  // namespace

void RegisterEditControls() {
  // Windows gives the same number for the same name in other programs, so they can exchange this
  // format. A failed registration leaves 0 and is tried again on the next call.
  if (RegExprFormat == 0) RegExprFormat = RegisterClipboardFormatW(u"Quill - UnicodeTextRegExprEscaped");
  if (WhitespaceFormat == 0) WhitespaceFormat = RegisterClipboardFormatW(u"Quill - UnicodeTextWhitespaceEscaped");
  // Makes repeated calls harmless: with the class known, none of the registrations below runs
  // again.
  if (FindClass(u"TEditW")) return;
  TyClassInfo E = ControlClassInfo<TEditW>(u"TEditW", u"");
  using P = TEditW;
  E.Properties.push_back(Prop<P>(
      u"Text", TTypeKind::tkString, u"string", [](P& C) { return C.getText(); },
      [](P& C, StringView V) { C.setText(V); }));
  E.Properties.push_back(Prop<P>(
      u"TextUnescaped", TTypeKind::tkString, u"string", [](P& C) { return C.getTextUnescaped(); },
      [](P& C, StringView V) { C.setTextUnescaped(V); }));
  E.Properties.push_back(Prop<P>(
      u"Filter", TTypeKind::tkString, u"string", [](P& C) { return C.getFilter(); },
      [](P& C, StringView V) { C.setFilter(V); }));
  E.Properties.push_back(Prop<P>(
      u"FixedHeight", TTypeKind::tkInteger, u"Integer", [](P& C) { return PropertyIntText(C.getFixedHeight()); },
      [](P& C, StringView V) { C.setFixedHeight(PropertyTextInt(V)); }));
  E.Properties.push_back(Prop<P>(
      u"ImageIndex", TTypeKind::tkInteger, u"Integer", [](P& C) { return PropertyIntText(C.getImageIndex()); },
      [](P& C, StringView V) { C.setImageIndex(PropertyTextInt(V)); }));
  E.Properties.push_back(Prop<P>(
      u"Password", TTypeKind::tkEnumeration, u"Boolean",
      [](P& C) { return String(C.getPassword() ? u"True" : u"False"); },
      [](P& C, StringView V) { C.setPassword(TextBool(V)); }));
  // Applies to the property pushed just before, so it has to stay right behind it.
  E.Properties.back().ValueNames = {u"False", u"True"};
  E.Properties.push_back(Prop<P>(
      u"ReadOnly", TTypeKind::tkEnumeration, u"Boolean",
      [](P& C) { return String(C.getReadOnly() ? u"True" : u"False"); },
      [](P& C, StringView V) { C.setReadOnly(TextBool(V)); }));
  E.Properties.back().ValueNames = {u"False", u"True"};
  TyPropInfo Escape = Prop<P>(
      u"EscapeType", TTypeKind::tkEnumeration, u"TyE2UEscapeType",
      [](P& C) {
        // Indexed by the enumeration's value, so the names must keep its order.
        static const Char* const Names[] = {u"etNewlines", u"etRegExpr", u"etWhitespace"};
        return String(Names[C.getEscapeType()]);
      },
      [](P& C, StringView V) {
        if (V == u"etNewlines") C.setEscapeType(etNewlines);
        else if (V == u"etRegExpr") C.setEscapeType(etRegExpr);
        else if (V == u"etWhitespace") C.setEscapeType(etWhitespace);
        else throw QuillException(u"'%s' is not a valid TyE2UEscapeType value", {String(V)});
      });
  Escape.ValueNames = {u"etNewlines", u"etRegExpr", u"etWhitespace"};
  E.Properties.push_back(std::move(Escape));
  RegisterClass(std::move(E));
  RegisterLabelControls();
  RegisterPathOrURLEdit();
  RegisterVirtualListBox();
  RegisterProductLabels();
}
