/*
 * Joins an edit part, a text part, an arrow button and a drop-down list into one combo box and
 * keeps them in step. The style decides whether the edit part (boxDropDown) or the text part
 * (boxDropDownList) is shown and holds the current text; the selected index is not stored but
 * looked up from that text. Keys and clicks arrive through handlers the constructor hangs on the
 * parts, move the list's hover index or open and close the list, and leave as the box's own
 * events. Closing the list reports the chosen index, or -1 for no choice, and returns the focus to
 * the shown part.
 */
#include "Controls/Widgets/ComboBoxW_y.h"

#include <algorithm>
#include <array>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/NoFlicker_y.h"
#include "Controls/Widgets/DropLabelW_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"
#include "System/Version_y.h"

namespace {

// Drops mouse-button and other bits, so that a comparison with a single modifier means exactly
// that modifier and no other.
TShiftState ModifierKeys(TShiftState Keys) { return Keys & (ssShift | ssCtrl | ssAlt); }

// Holds back a part's change report for a scope.
class TyMutedChange {
 public:
  // The handler is set to null explicitly, since a moved-from one need not be empty. Scopes may
  // nest: AutoComplete's inner one, run while a key press is already muted, saves and restores
  // null, and the outer one brings the real handler back.
  explicit TyMutedChange(TEditW* Edit) : _Edit(Edit), _Saved(std::move(Edit->OnChange)) { Edit->OnChange = nullptr; }
  ~TyMutedChange() { _Edit->OnChange = std::move(_Saved); }
  TyMutedChange(const TyMutedChange&) = delete;
  TyMutedChange& operator=(const TyMutedChange&) = delete;

 private:
  TEditW* _Edit;
  TEditWChangeEvent _Saved;
};

}  // namespace

// --- TEditCBW --------------------------------------------------------------------

void TEditCBW::KeyPressEvent(const String& Text) {
  // Enter is not text here; the key-down handler uses it to close the list.
  if (Text == u"\r") return;
  // The selection, often the tail AutoComplete appended, is removed without an undo step of its
  // own. The flag is put back on both the normal and the exception path, because leaving it set
  // would stop later edits from being recorded.
  const bool Ignore = getIgnoreUndo();
  setIgnoreUndo(true);
  try {
    setSelText(u"");
  } catch (...) {
    setIgnoreUndo(Ignore);
    throw;
  }
  setIgnoreUndo(Ignore);
  // The typed character is reported by EditWKeyPressEvent, which tries completion first. Without
  // the mute EditWChangeEvent would report the same edit a second time.
  TyMutedChange Muted(this);
  TEditW::KeyPressEvent(Text);
}

// The click that brings the focus only focuses, selecting the whole text from Windows 8 on; it
// does not place the caret. Later clicks go to the normal edit handling.
void TEditCBW::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  if (!Focused()) {
    SetFocus();
    if (IsWindows8OrLater()) SelectAll();
    return;
  }
  TEditW::LeftButtonDownEvent(X, Y, Keys);
}

void TEditCBW::WndProc(TMessage& M) {
  TEditW::WndProc(M);
  if (M.Msg != WM_GETDLGCODE) return;
  // The base answer is kept and only widened while the list is open, so that Enter and Escape
  // reach EditWKeyDownEvent instead of the dialog's default and cancel buttons.
  if (auto* Box = dynamic_cast<TComboBoxW*>(Parent()); Box && Box->getDropped()) M.Result |= DLGC_WANTALLKEYS;
}

// The border belongs to the box, and getNCThemeDetails picks its hot look from the mouse position,
// so entering the edit has to repaint the box as well.
void TEditCBW::MouseEnterEvent() {
  if (auto* Box = dynamic_cast<TComboBoxW*>(Parent())) Box->RepaintParts();
}

void TEditCBW::MouseLeaveEvent() {
  if (auto* Box = dynamic_cast<TComboBoxW*>(Parent())) Box->RepaintParts();
}

// --- Construction ------------------------------------------------------------------

TComboBoxW::TComboBoxW(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);

  _DropDownButtonW = new TDropDownButtonW(this);
  _DropDownButtonW->SetParent(this);
  _DropDownButtonW->setBorderStyle(bsNone);
  _DropDownButtonW->setCtl3D(false);
  _DropDownButtonW->setEmbedded(getEmbedded());
  _DropDownButtonW->setUseThemes(getUseThemes());
  _DropDownButtonW->SetTabStop(false);
  // Windows sends a double-click message in place of the second button-down, so both events
  // toggle; otherwise every second fast click would be lost.
  _DropDownButtonW->OnLeftButtonDown = [this](TWinControlW*, Integer, Integer, TShiftState) { ToggleDropDown(); };
  _DropDownButtonW->OnLeftButtonDoubleClick = [this](TWinControlW*) { ToggleDropDown(); };

  _DropDownW = new TDropDownW(this);
  _DropDownW->SetParent(this);
  _DropDownW->setBorderStyle(bsSingle);
  _DropDownW->setEmbedded(getEmbedded());
  _DropDownW->setUseThemes(getUseThemes());
  _DropDownW->setEscapeType(etNewlines);
  _DropDownW->setOptions(0);
  _DropDownW->SetTabStop(false);
  _DropDownW->OnDropDown = [this](TDropDownW*) { DropDownWDropDownEvent(); };
  _DropDownW->OnRollUp = [this](TDropDownW*, Integer HoverIndex) { DropDownWRollUpEvent(HoverIndex); };
  // The list's hover alone changes nothing.
  _DropDownW->OnSelect = nullptr;

  _EditW = new TEditCBW(this);
  _EditW->SetParent(this);
  _EditW->setBorderStyle(bsNone);
  _EditW->setColor(getColor());
  _EditW->setCtl3D(false);
  _EditW->setEmbedded(getEmbedded());
  _EditW->setUseThemes(getUseThemes());
  _EditW->setEscapeType(etNewlines);
  _EditW->SetTabStop(false);
  // The parts report to the box through lambdas that capture this. The destructor has to clear
  // each of them, so a handler added here needs a matching line there.
  _EditW->OnChange = [this](TEditW*) { EditWChangeEvent(); };
  _EditW->OnFilter = [this](TEditW*, Integer Position, Char Ch, bool& Accept) {
    if (OnFilter) OnFilter(this, Position, Ch, Accept);
  };
  // Losing the focus closes the list without choosing an entry.
  _EditW->OnLeave = [this](TWinControlW*) { RollUp(); };
  _EditW->OnKeyDown = [this](TWinControlW*, WORD Key, TShiftState Keys) { EditWKeyDownEvent(Key, Keys); };
  _EditW->OnKeyUp = [this](TWinControlW*, WORD Key, TShiftState Keys) {
    if (OnKeyUp) OnKeyUp(this, Key, Keys);
  };
  _EditW->OnKeyPress = [this](TWinControlW*, const String& Text) { EditWKeyPressEvent(Text); };
  _EditW->OnSysKeyDown = [this](TWinControlW*, WORD Key, TShiftState Keys) { SysKeyDownEventOfPart(Key, Keys); };
  // After an undo the restored text is completed again, just as if it had been typed.
  _EditW->OnUndo = [this](TEditW*) { AutoComplete(); };

  _TextW = new TTextW(this);
  _TextW->SetParent(this);
  _TextW->setBorderStyle(bsNone);
  _TextW->setColor(getColor());
  _TextW->setCtl3D(false);
  _TextW->setEmbedded(getEmbedded());
  _TextW->setUseThemes(getUseThemes());
  _TextW->setEscapeType(etNewlines);
  _TextW->setFocusType(focAllowed);
  _TextW->SetTabStop(false);
  _TextW->OnChange = [this](TTextW*) { TextWChangeEvent(); };
  _TextW->OnLeave = [this](TWinControlW*) { RollUp(); };
  _TextW->OnKeyDown = [this](TWinControlW*, WORD Key, TShiftState Keys) { TextWKeyDownEvent(Key, Keys); };
  _TextW->OnKeyUp = [this](TWinControlW*, WORD Key, TShiftState Keys) {
    if (OnKeyUp) OnKeyUp(this, Key, Keys);
  };
  _TextW->OnKeyPress = [this](TWinControlW*, const String& Text) { TextWKeyPressEvent(Text); };
  _TextW->OnLeftButtonDown = [this](TWinControlW*, Integer, Integer, TShiftState) { ToggleDropDown(); };
  _TextW->OnLeftButtonDoubleClick = [this](TWinControlW*) { ToggleDropDown(); };
  _TextW->OnSysKeyDown = [this](TWinControlW*, WORD Key, TShiftState Keys) { SysKeyDownEventOfPart(Key, Keys); };
  // While the list is open the text part claims every key (Enter and Escape
  // close the list, not the dialog).
  _TextW->SetWindowProc([this, Previous = _TextW->GetWindowProc()](TMessage& M) {
    Previous(M);
    if (M.Msg == WM_GETDLGCODE && _DropDownW->getDropped()) M.Result |= DLGC_WANTALLKEYS;
  });

  // These setters write to the parts, so they come after all four exist. setStyle is last because
  // for boxDropDown it clears the list options that setShowFocusRect has just set.
  _DropDownCount = 32;
  setSelectionVisible(true);
  setShowFocusRect(true);
  setStyle(boxDropDown);
}

TComboBoxW::~TComboBoxW() noexcept {
  // The parts go after this object: nothing they report may reach it.
  for (TEditW* E : {static_cast<TEditW*>(_EditW)}) {
    E->OnChange = nullptr, E->OnFilter = nullptr, E->OnUndo = nullptr;
  }
  // These handlers would call RollUp, ToggleDropDown and the like on a half-destroyed box, for
  // example when a part loses the focus while it is being torn down.
  for (TWinControlW* P : {static_cast<TWinControlW*>(_EditW), static_cast<TWinControlW*>(_TextW),
                          static_cast<TWinControlW*>(_DropDownButtonW)}) {
    P->OnLeave = nullptr, P->OnKeyDown = nullptr, P->OnKeyUp = nullptr, P->OnKeyPress = nullptr;
    P->OnSysKeyDown = nullptr, P->OnLeftButtonDown = nullptr, P->OnLeftButtonDoubleClick = nullptr;
  }
  _TextW->OnChange = nullptr;
  _DropDownW->OnDropDown = nullptr;
  _DropDownW->OnRollUp = nullptr;
  // Deleted only now, with its own events cleared, so that closing during its destruction cannot
  // call DropDownWRollUpEvent.
  delete _DropDownW;
}

void TComboBoxW::CreateParams(TCreateParams& Params) {
  TWinControlW::CreateParams(Params);
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation reach the parts inside the box. The system
  // border goes because PaintBGEvent draws the frame, and WS_CLIPCHILDREN keeps that painting from
  // covering the parts.
  Params.ExStyle |= WS_EX_CONTROLPARENT;
  Params.Style &= ~WS_BORDER;
  Params.Style |= WS_CLIPCHILDREN;
}

void TComboBoxW::CreateWnd() {
  TWinControlW::CreateWnd();
  // FontChangedEvent sets the height only when a window handle exists, so it has to run again
  // here, and Layout follows because it divides up the resulting height.
  FontChangedEvent();
  Layout();
}

// --- Items ----------------------------------------------------------------------

void TComboBoxW::ItemsAdd(TFontStyles FontStyles, Integer ImageIndex, StringView Text, const Ref<IyObject>& Obj) {
  _DropDownW->Add(FontStyles, ImageIndex, Text, Obj);
}

void TComboBoxW::ItemsInsert(Integer Index, TFontStyles FontStyles, Integer ImageIndex, StringView Text,
                             const Ref<IyObject>& Obj) {
  _DropDownW->Insert(Index, FontStyles, ImageIndex, Text, Obj);
}

void TComboBoxW::ItemsAssign(const std::vector<String>& List) {
  // Clearing also empties the shown text, so a previous selection does not survive even when the
  // new list contains the same line.
  ItemsClear();
  for (const String& S : List) ItemsAdd(S);
}

// The shown text stays. If no other entry has that text, getItemIndex gives -1 from then on.
void TComboBoxW::ItemsDelete(Integer Index) { _DropDownW->Remove(Index); }

void TComboBoxW::ItemsClear() {
  _DropDownW->Clear();
  // Runs after the list is emptied and clears text, image and font style of the shown part.
  setItemIndex(-1);
}

Integer TComboBoxW::ItemsIndexOf(StringView Text) { return _DropDownW->IndexOfLine(Text); }

Integer TComboBoxW::ItemsIndexOfObject(const Ref<IyObject>& Obj) { return _DropDownW->IndexOfObject(Obj); }

// Because the index comes from the text, entries with equal text cannot be told apart, and in
// boxDropDown a fully typed entry counts as selected without having been picked.
Integer TComboBoxW::getItemIndex() { return _DropDownW->IndexOfLine(getText()); }

void TComboBoxW::setItemIndex(Integer Value) {
  _DropDownW->setHoverIndex(Value);
  // The index is read back instead of testing Value, so the list decides what is valid; whenever
  // it ends up with no hovered entry, the shown part is emptied.
  if (_DropDownW->getHoverIndex() == -1) {
    if (_Style == boxDropDown) {
      _EditW->setImageIndex(-1);
      _EditW->setText(u"");
    } else {
      // The bold or italic of the last entry was copied into the part's font and would otherwise
      // stick to the empty text.
      _TextW->Font().setStyle(0);
      _TextW->setImageIndex(-1);
      _TextW->setText(u"");
    }
    return;
  }
  if (_Style == boxDropDown) ShowHoveredInEditPart();
  else ShowHoveredInTextPart();
}

void TComboBoxW::ShowHoveredInEditPart() {
  // Callers make sure that an entry is hovered.
  const Integer H = _DropDownW->getHoverIndex();
  _EditW->setImageIndex(_DropDownW->getImageIndexes(H));
  _EditW->setText(_DropDownW->getLines(H));
}

void TComboBoxW::ShowHoveredInTextPart() {
  const Integer H = _DropDownW->getHoverIndex();
  _TextW->Font().setStyle(_DropDownW->getFontStyles(H));
  _TextW->setImageIndex(_DropDownW->getImageIndexes(H));
  _TextW->setText(_DropDownW->getLines(H));
}

// --- Text and selection ---------------------------------------------------------------

String TComboBoxW::getText() { return _Style == boxDropDown ? _EditW->getText() : _TextW->getText(); }

void TComboBoxW::setText(StringView Value) {
  if (_Style == boxDropDown) {
    _EditW->setText(Value);
    // The lookup gives -1 for text that is not an entry, and that value goes straight to
    // getImageIndexes here and to getFontStyles below, so both must keep accepting it. The hover
    // index is not moved; DropDown brings it in line when the list opens.
    _EditW->setImageIndex(_DropDownW->getImageIndexes(_DropDownW->IndexOfLine(Value)));
    return;
  }
  _TextW->setText(Value);
  const Integer I = _DropDownW->IndexOfLine(Value);
  _TextW->Font().setStyle(_DropDownW->getFontStyles(I));
  _TextW->setImageIndex(_DropDownW->getImageIndexes(I));
}

Integer TComboBoxW::getSelStart() { return _Style == boxDropDown ? _EditW->getSelStart() : 0; }
void TComboBoxW::setSelStart(Integer Value) {
  if (_Style == boxDropDown) _EditW->setSelStart(Value);
}
Integer TComboBoxW::getSelLength() {
  // The list style has no partial selection: the whole text counts as selected, starting at 0, and
  // setting a start or length is ignored.
  return _Style == boxDropDown ? _EditW->getSelLength() : static_cast<Integer>(_TextW->getText().size());
}
void TComboBoxW::setSelLength(Integer Value) {
  if (_Style == boxDropDown) _EditW->setSelLength(Value);
}
String TComboBoxW::getSelText() { return _Style == boxDropDown ? _EditW->getSelText() : _TextW->getText(); }

void TComboBoxW::setSelText(StringView Value) {
  if (_Style == boxDropDown) {
    _EditW->setSelText(Value);
    _EditW->setImageIndex(_DropDownW->getImageIndexes(_DropDownW->IndexOfLine(_EditW->getText())));
    return;
  }
  // As the whole text counts as selected, replacing the selection replaces everything.
  setText(Value);
}

Integer TComboBoxW::getOffsetErrorUnderline() { return _Style == boxDropDown ? _EditW->getOffsetErrorUnderline() : -1; }
void TComboBoxW::setOffsetErrorUnderline(Integer Value) {
  if (_Style == boxDropDown) _EditW->setOffsetErrorUnderline(Value);
}
Integer TComboBoxW::getOffsetErrorUnderlineSidekick() {
  return _Style == boxDropDown ? _EditW->getOffsetErrorUnderlineSidekick() : -1;
}
void TComboBoxW::setOffsetErrorUnderlineSidekick(Integer Value) {
  if (_Style == boxDropDown) _EditW->setOffsetErrorUnderlineSidekick(Value);
}
String TComboBoxW::getOffsetErrorUnderlineText() {
  return _Style == boxDropDown ? _EditW->getOffsetErrorUnderlineText() : String();
}
void TComboBoxW::setOffsetErrorUnderlineText(StringView Value) {
  if (_Style == boxDropDown) _EditW->setOffsetErrorUnderlineText(Value);
}

void TComboBoxW::SetTextAndSelection(StringView Text, Integer SelStart, Integer SelLength) {
  // Painting is held back so that the new text is never seen with the old selection. The text goes
  // first because the selection refers to it, and the catch keeps the Begin and End calls paired.
  BeginNoPaint();
  try {
    setText(Text);
    setSelStart(SelStart);
    setSelLength(SelLength);
  } catch (...) {
    EndNoPaint();
    throw;
  }
  EndNoPaint();
}

void TComboBoxW::SetTextUnescapedAndSelection(StringView TextUnescaped, Integer SelStart, Integer SelLength) {
  // SelStart and SelLength are passed on unchanged, so they count characters of the escaped text,
  // not of TextUnescaped.
  SetTextAndSelection(CyE2U::Escape(TextUnescaped, getEscapeType()), SelStart, SelLength);
}

void TComboBoxW::SelectAll() {
  if (_Style == boxDropDown) _EditW->SelectAll();
}

// --- Completion and hover -------------------------------------------------------------

bool TComboBoxW::AutoComplete() {
  // Finds the first entry that begins with the whole edit text, ignoring case, and appends its
  // remainder as a selection that the next key replaces. Returns false and leaves everything as it
  // was when no entry fits. Typing "gr" with an entry "Green" gives "green" with "een" selected.
  const String Text = _EditW->getText();
  Integer Found = -1;
  for (Integer I = 0; I < getItemsCount() && Found == -1; ++I)
    if (CyStringCompare::StartsWithIgnoreCase(_DropDownW->getLines(I), Text)) Found = I;
  if (Found == -1) return false;
  HoverItem(Found);
  const Integer C = _EditW->getOffsetCaret();
  // Selects from the caret to the end of the text, so that the setSelText below replaces whatever
  // stands behind the caret.
  _EditW->setOffsetCaret(C);
  _EditW->setOffsetCaretSidekick(_EditW->getLastOffset());
  {
    // The completion is neither an edit by the user nor an undo step: the change report is muted
    // and undo recording is off while the tail is written.
    TyMutedChange Muted(_EditW);
    const bool Ignore = _EditW->getIgnoreUndo();
    _EditW->setIgnoreUndo(true);
    try {
      const String Line = _DropDownW->getLines(_DropDownW->getHoverIndex());
      // The typed characters keep their case; the rest of the item follows.
      _EditW->setSelText(C - 1 <= static_cast<Integer>(Line.size())
                             ? StringView(Line).substr(static_cast<size_t>(C - 1))
                             : StringView());
    } catch (...) {
      _EditW->setIgnoreUndo(Ignore);
      throw;
    }
    _EditW->setIgnoreUndo(Ignore);
    _EditW->setImageIndex(_DropDownW->getImageIndexes(_DropDownW->IndexOfLine(_EditW->getText())));
    // Caret offsets start at 1: after "gr" C is 3, and the tail was taken from index 2 of the
    // line. The caret returns to C with the other end at the last offset, which leaves the
    // appended tail selected.
    _EditW->setOffsetCaret(C);
    _EditW->setOffsetCaretSidekick(_EditW->getLastOffset());
  }
  // The handler gets the completed text here, not the typed character it gets when nothing
  // matches.
  if (OnKeyPress) OnKeyPress(this, getText());
  if (OnSelect) OnSelect(this);
  return true;
}

void TComboBoxW::HoverItem(Integer Index) {
  // Needs at least one entry, since std::clamp is undefined when the upper bound is below the
  // lower one. MoveHover checks for this, and the searches call it only with an entry they found.
  // With 10 entries, index 12 becomes 9.
  _DropDownW->setHoverIndex(std::clamp<Integer>(Index, 0, getItemsCount() - 1));
  const Integer H = _DropDownW->getHoverIndex();
  // Scrolls only as far as needed: an entry above the window becomes the first visible one, an
  // entry below it the last.
  if (H < _DropDownW->getFirstVisibleItem()) _DropDownW->setFirstVisibleItem(H);
  if (H > _DropDownW->getLastVisibleItem()) _DropDownW->setLastVisibleItem(H);
}

bool TComboBoxW::MoveHover(Integer Delta) {
  const Integer H = _DropDownW->getHoverIndex();
  // With nothing hovered, the first movement goes to entry 0 whatever Delta is. False means that
  // the list is empty.
  if (H == -1) {
    if (getItemsCount() == 0) return false;
    HoverItem(0);
    return true;
  }
  HoverItem(H + Delta);
  return true;
}

bool TComboBoxW::MoveKey(WORD Key) {
  Integer Delta = 0;
  // One row less than a full page, so that a row of the old page stays in view: with 8 visible
  // rows, Page Down moves by 7.
  const Integer Page = _DropDownW->getVisibleItemsCount() - 1;
  switch (Key) {
    case VK_UP:
      Delta = -1;
      break;
    case VK_DOWN:
      Delta = 1;
      break;
    case VK_PRIOR:
      Delta = -Page;
      break;
    case VK_NEXT:
      Delta = Page;
      break;
    default:
      return false;
  }
  // True means that the key was a movement key, even if an empty list left nothing to move.
  if (!MoveHover(Delta)) return true;
  if (_Style == boxDropDown) {
    // The text follows the hover at once, with the list open or closed, so closing the list later
    // needs no further transfer.
    ShowHoveredInEditPart();
    _EditW->SelectAll();
  } else {
    ShowHoveredInTextPart();
  }
  return true;
}

// --- The list ----------------------------------------------------------------------

void TComboBoxW::DropDown() {
  if (_DropDownW->getDropped()) return;
  // The list is placed in screen coordinates, so the box's lower left corner is converted through
  // its parent. A box at 10, 20 with height 24 puts the list at 10, 44 of the parent's client
  // area.
  TPoint P{Left(), Top() + Height()};
  if (TWinControl* Host = Parent()) P = Host->ClientToScreen(P);
  _DropDownW->SetBounds(P.X, P.Y, Width(), _DropDownW->Height());
  _DropDownW->setDropDownCount(_DropDownCount);
  // Taken from the current text, because setText or typing may have left the hover elsewhere. The
  // selected entry is then scrolled to the top and hovered.
  const Integer Index = getItemIndex();
  _DropDownW->setFirstVisibleItem(Index);
  _DropDownW->setHoverIndex(Index);
  _DropDownW->setLeftTextMargin(3);
  _DropDownW->DropDown();
}

void TComboBoxW::RollUp() {
  // -1 stands for closing without a choice, so the shown text is kept.
  if (_DropDownW->getDropped()) _DropDownW->RollUp(-1);
}

void TComboBoxW::ToggleDropDown() {
  if (_DropDownW->getDropped()) RollUp();
  else DropDown();
}

void TComboBoxW::DropDownWDropDownEvent() {
  _DropDownButtonW->setPressed(true);
  if (_Style == boxDropDownList) {
    // The focus stays in the shown part while the list is open, so its key handlers keep driving
    // the hover. The focus type is set before SetFocus and goes back to focAllowed when the list
    // closes.
    _TextW->setFocusType(focHidden);
    _TextW->SetFocus();
  } else {
    _EditW->SetFocus();
  }
  RepaintParts();
  if (OnDropDown) OnDropDown(this);
}

void TComboBoxW::DropDownWRollUpEvent(Integer HoverIndex) {
  _DropDownButtonW->setPressed(false);
  if (_Style == boxDropDown) {
    // Only a real choice is transferred to the part; -1 leaves text and image alone and does not
    // raise OnRollUp at the end.
    if (HoverIndex != -1) {
      _EditW->setImageIndex(_DropDownW->getImageIndexes(HoverIndex));
      _EditW->setText(_DropDownW->getLines(HoverIndex));
    }
    _EditW->SetFocus();
    _EditW->SelectAll();
  } else {
    if (HoverIndex != -1) {
      _TextW->Font().setStyle(_DropDownW->getFontStyles(HoverIndex));
      _TextW->setImageIndex(_DropDownW->getImageIndexes(HoverIndex));
      _TextW->setText(_DropDownW->getLines(HoverIndex));
    }
    _TextW->setFocusType(focAllowed);
    _TextW->SetFocus();
  }
  RepaintParts();
  // Raised last, when text, image and focus are already in place, so a handler reads the new
  // selection.
  if (HoverIndex != -1 && OnRollUp) OnRollUp(this);
}

// --- The parts' reports -----------------------------------------------------------

void TComboBoxW::EditWChangeEvent() {
  // A beginning of some entry counts as selecting, anything else as free text, and just one of the
  // two events is raised. With the single entry "Red", "Re" raises OnSelect but finds no image
  // because the image needs the full line, while "Rex" raises OnChange.
  const String Text = _EditW->getText();
  bool Starts = false;
  for (Integer I = 0; I < getItemsCount() && !Starts; ++I)
    Starts = CyStringCompare::StartsWithIgnoreCase(_DropDownW->getLines(I), Text);
  if (Starts) {
    _EditW->setImageIndex(_DropDownW->getImageIndexes(_DropDownW->IndexOfLine(Text)));
    if (OnSelect) OnSelect(this);
  } else {
    _EditW->setImageIndex(-1);
    if (OnChange) OnChange(this);
  }
}

void TComboBoxW::EditWKeyDownEvent(WORD Key, TShiftState Keys) {
  // Enter and Escape do the same: MoveKey has already put the hovered entry into the text, so
  // there is nothing left to accept or take back.
  if (Key == VK_RETURN || Key == VK_ESCAPE) RollUp();
  else MoveKey(Key);
  if (OnKeyDown) OnKeyDown(this, Key, Keys);
}

void TComboBoxW::EditWKeyPressEvent(const String& Text) {
  if (Text == u"\r") return;
  // On a match AutoComplete has raised OnKeyPress and OnSelect itself. The lines below serve free
  // text, which raises OnChange instead.
  if (AutoComplete()) return;
  _EditW->setImageIndex(-1);
  if (OnKeyPress) OnKeyPress(this, Text);
  if (OnChange) OnChange(this);
}

void TComboBoxW::SysKeyDownEventOfPart(WORD Key, TShiftState Keys) {
  // Alt with Up or Down opens and closes the list; with Ctrl or Shift held as well nothing
  // happens.
  if ((Key == VK_UP || Key == VK_DOWN) && ModifierKeys(Keys) == ssAlt) ToggleDropDown();
}

void TComboBoxW::TextWChangeEvent() {
  // Text in the list style can also be set from outside, so font style and image are derived anew
  // from the line that matches it.
  const Integer I = _DropDownW->IndexOfLine(_TextW->getText());
  _TextW->Font().setStyle(_DropDownW->getFontStyles(I));
  _TextW->setImageIndex(_DropDownW->getImageIndexes(I));
  if (OnSelect) OnSelect(this);
}

void TComboBoxW::TextWKeyDownEvent(WORD Key, TShiftState Keys) {
  if (Key == VK_RETURN || Key == VK_ESCAPE) RollUp();
  else MoveKey(Key);
  if (OnKeyDown) OnKeyDown(this, Key, Keys);
}

void TComboBoxW::TextWKeyPressEvent(const String& Text) {
  if (OnKeyPress) OnKeyPress(this, Text);
  // Enter and empty input are passed on to OnKeyPress but never start a search.
  if (Text.empty() || Text == u"\r") return;
  const Integer Count = getItemsCount(), H = _DropDownW->getHoverIndex();
  auto Starts = [&](Integer I) { return CyStringCompare::StartsWithIgnoreCase(_DropDownW->getLines(I), Text); };
  Integer Found = -1;
  // The search starts behind the hovered entry and wraps round to just before it, so repeated
  // presses step through the matches. With Red, Green, Grey and Green hovered, "g" finds Grey at
  // 2, and the next "g" wraps to Green at 1. With hover -1 the first loop covers the whole list.
  for (Integer I = H + 1; I < Count && Found == -1; ++I)
    if (Starts(I)) Found = I;
  for (Integer I = 0; I < H && Found == -1; ++I)
    if (Starts(I)) Found = I;
  if (Found == -1) return;
  HoverItem(Found);
  // Font style, image and OnSelect are left to TextWChangeEvent, the handler for this part's text
  // changes.
  _TextW->setText(_DropDownW->getLines(Found));
}

// --- Properties ------------------------------------------------------------------

void TComboBoxW::setEscapeType(TyE2UEscapeType Value) {
  // All three must agree, since the lines of the list are compared with the text of the shown
  // part.
  _DropDownW->setEscapeType(Value);
  _EditW->setEscapeType(Value);
  _TextW->setEscapeType(Value);
}

void TComboBoxW::setImages(TSVGIconImageList* Value) {
  // One shared list, because image indexes are copied from the entries to the parts as they are.
  _DropDownW->setImages(Value);
  _EditW->setImages(Value);
  _TextW->setImages(Value);
}

void TComboBoxW::setSelectionVisible(bool Value) {
  _SelectionVisible = Value;
  _TextW->setSelectionVisible(Value);
}

void TComboBoxW::setShowFocusRect(bool Value) {
  _ShowFocusRect = Value;
  _DropDownW->setOptions(Value ? DropDownOptions(ddoShowFocusRect) : 0);
  _TextW->setShowFocusRect(Value);
}

void TComboBoxW::setStyle(TComboBoxWStyle Value) {
  _Style = Value;
  if (Value == boxDropDown) {
    _DropDownW->setOptions(0);
    // Only the shown part may be a tab stop, else Tab would halt on a hidden one. The text is not
    // carried over: after a switch, getText reads what the other part holds.
    _EditW->SetTabStop(TabStop());
    _EditW->SetVisible(true);
    _TextW->SetTabStop(false);
    _TextW->SetVisible(false);
  } else {
    _DropDownW->setOptions(_ShowFocusRect ? DropDownOptions(ddoShowFocusRect) : 0);
    _EditW->SetTabStop(false);
    _EditW->SetVisible(false);
    _TextW->SetTabStop(TabStop());
    _TextW->SetVisible(true);
  }
  RepaintParts();
  // Skipped without a parent; CreateWnd lays the parts out once the window exists.
  if (Parent()) Layout();
}

// The setters below and the enabled and font events run over this list, so a new part has to be
// added here to follow the box.
std::array<TWinControlW*, 4> TComboBoxW::Parts() { return {_DropDownButtonW, _DropDownW, _EditW, _TextW}; }

void TComboBoxW::setEmbedded(bool Value) {
  TWinControlW::setEmbedded(Value);
  for (TWinControlW* P : Parts()) P->setEmbedded(Value);
  if (Parent()) Layout();
}

void TComboBoxW::setColorGroup(TyColorGroup Value) {
  TWinControlW::setColorGroup(Value);
  for (TWinControlW* P : Parts()) P->setColorGroup(Value);
}

void TComboBoxW::setUseAnimation(bool Value) {
  TWinControlW::setUseAnimation(Value);
  for (TWinControlW* P : Parts()) P->setUseAnimation(Value);
}

void TComboBoxW::setWantTabs(bool Value) {
  TWinControlW::setWantTabs(Value);
  for (TWinControlW* P : Parts()) P->setWantTabs(Value);
}

void TComboBoxW::setUseThemes(bool Value) {
  TWinControlW::setUseThemes(Value);
  for (TWinControlW* P : Parts()) P->setUseThemes(Value);
}

// --- Focus, state and layout ---------------------------------------------------------

bool TComboBoxW::Focused() { return _Style == boxDropDown ? _EditW->Focused() : _TextW->Focused(); }

// The box itself does not take the focus; it belongs to the part that the style shows.
void TComboBoxW::SetFocus() {
  if (_Style == boxDropDown) _EditW->SetFocus();
  else _TextW->SetFocus();
}

void TComboBoxW::RepaintParts() {
  Invalidate();
  _DropDownButtonW->Invalidate();
  if (_Style == boxDropDown) _EditW->Invalidate();
  else _TextW->Invalidate();
}

void TComboBoxW::EnabledChangedEvent() {
  for (TWinControlW* P : Parts()) P->SetEnabled(GetEnabled());
}

void TComboBoxW::FontChangedEvent() {
  // The height follows the font: one character height plus 8 units scaled to the DPI, so 16 and 8
  // give 24. Layout uses up 6 of those pixels as margins.
  if (HandleAllocated()) SetHeight(getCanvasCharHeight() + AdjustDPIValue(8));
  for (TWinControlW* P : Parts()) P->SetFont(Font());
}

void TComboBoxW::TabStopChangedEvent() {
  const bool T = TabStop();
  // Keeps setStyle's rule when the property changes later: the hidden part never becomes a tab
  // stop.
  _EditW->SetTabStop(_Style == boxDropDown && T);
  _TextW->SetTabStop(_Style == boxDropDownList && T);
}

void TComboBoxW::SizeEvent() { Layout(); }

void TComboBoxW::Layout() {
  const TRect R = ClientRect();
  // The button is as wide as a system scroll bar at this control's DPI. With a client area of 200
  // by 24 and a width of 17, the button starts at 183 and the part gets 177 by 18 at 3, 3;
  // embedded, it is 22 high and starts at 1. The edit and text parts share the same place, as one
  // of them is hidden.
  const Integer B = GetSystemMetricsForDpi(SM_CXVSCROLL, CyDPIExpert::GetDPI(this));
  _DropDownButtonW->SetBounds(R.Right - B, 0, B, R.Bottom);
  const bool E = getEmbedded();
  const Integer Top = E ? 1 : 3, H = R.Bottom - (E ? 2 : 6), W = R.Right - B - 6;
  _EditW->setFixedHeight(H);
  _EditW->SetBounds(3, Top, W, H);
  _TextW->SetBounds(3, Top, W, H);
}

Ref<IyThemeRendererThemeDetails> TComboBoxW::getNCThemeDetails() {
  // The handle test comes first, so the mouse is not asked about before there is a window.
  const bool Hot = HandleAllocated() && getMouseIsWithinNonClientControl();
  switch (_Style) {
    case boxDropDown:
      // The first true condition wins: disabled, then open, then focused, then hot. The list style
      // below has no separate look for the focus.
      return GetThemeRenderer()->GetDetails(!GetEnabled()  ? tcBorderDisabled
                                            : getDropped() ? tcBorderFocused
                                            : Focused()    ? tcBorderFocused
                                            : Hot          ? tcBorderHot
                                                           : tcBorderNormal);
    case boxDropDownList:
      return GetThemeRenderer()->GetDetails(!GetEnabled()  ? tcReadOnlyDisabled
                                            : getDropped() ? tcReadOnlyPressed
                                            : Hot          ? tcReadOnlyHot
                                                           : tcReadOnlyNormal);
  }
  throw CyShouldNeverHappenException();
}

void TComboBoxW::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TColor Back = Parent() ? Parent()->Color() : Color();
  // The parent's colour fills the whole area first, so that places the theme leaves transparent
  // blend in with the surroundings. Without theme data this fill is all that is drawn.
  C->getBrush()->setColor(Back);
  C->getPen()->setColor(Back);
  C->DrawRect(C->Window2Canvas(ClientRect()));
  Ref<IyThemeRendererThemeData> Data = getNCThemeData();
  if (!Data) return;
  Ref<IyThemeRendererThemeDetails> Details = getNCThemeDetails();
  Data->DrawThemeBackground(C->getDC(), Details, ClientRect(), nullptr);
}

void TComboBoxW::WndProc(TMessage& M) {
  if (M.Msg == CM_COLORCHANGED) {
    // The base runs first so that getColor already gives the new value. The button is left out and
    // keeps its own colour.
    TWinControlW::WndProc(M);
    _DropDownW->setColor(getColor());
    _EditW->setColor(getColor());
    _TextW->setColor(getColor());
    return;
  }
  TWinControlW::WndProc(M);
}

// --- Registration ------------------------------------------------------------------

namespace {

const std::vector<String> EscapeTypeNames{u"etNewlines", u"etRegExpr", u"etWhitespace"};
const std::vector<String> BooleanNames{u"False", u"True"};

}  // namespace

void RegisterComboBoxControls() {
  // A second call does nothing. TComboBoxW is registered after the list and the button, so finding
  // it means those two are there as well.
  if (FindClass(u"TComboBoxW")) return;
  TyClassInfo D = ControlClassInfo<TDropDownW>(u"TDropDownW", u"");
  D.Properties.push_back(EnumPropInfo<TDropDownW, TyE2UEscapeType>(
      u"EscapeType", u"TyE2UEscapeType", EscapeTypeNames, &TDropDownW::getEscapeType, &TDropDownW::setEscapeType));
  RegisterClass(std::move(D));
  TyClassInfo B = ControlClassInfo<TDropDownButtonW>(u"TDropDownButtonW", u"");
  B.Properties.push_back(EnumPropInfo<TDropDownButtonW, bool>(
      u"Pressed", u"Boolean", BooleanNames, &TDropDownButtonW::getPressed, &TDropDownButtonW::setPressed));
  RegisterClass(std::move(B));
  using C = TComboBoxW;
  TyClassInfo I = ControlClassInfo<C>(u"TComboBoxW", u"");
  I.Properties.push_back(IntegerPropInfo<C>(u"DropDownCount", &C::getDropDownCount, &C::setDropDownCount));
  I.Properties.push_back(EnumPropInfo<C, TyE2UEscapeType>(u"EscapeType", u"TyE2UEscapeType", EscapeTypeNames,
                                                          &C::getEscapeType, &C::setEscapeType));
  I.Properties.push_back(StringPropInfo<C>(u"Filter", &C::getFilter, &C::setFilter));
  I.Properties.push_back(EnumPropInfo<C, bool>(u"SelectionVisible", u"Boolean", BooleanNames, &C::getSelectionVisible,
                                               &C::setSelectionVisible));
  I.Properties.push_back(
      EnumPropInfo<C, bool>(u"ShowFocusRect", u"Boolean", BooleanNames, &C::getShowFocusRect, &C::setShowFocusRect));
  I.Properties.push_back(EnumPropInfo<C, TComboBoxWStyle>(
      u"Style", u"TComboBoxWStyle", {u"boxDropDown", u"boxDropDownList"}, &C::getStyle, &C::setStyle));
  I.Properties.push_back(StringPropInfo<C>(u"Text", &C::getText, &C::setText));
  I.Properties.push_back(StringPropInfo<C>(u"TextUnescaped", &C::getTextUnescaped, &C::setTextUnescaped));
  // The description is moved away here, so properties have to be added before this point.
  RegisterClass(std::move(I));
  RegisterDropLabelControls();
}
