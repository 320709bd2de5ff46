/*
 * Builds the fields, actions and buttons in code; the buttons work through two actions, whose
 * OnUpdate handlers set the enabled state and whose OnExecute handlers do the work. Typed
 * characters pass a digit filter, and OK converts both texts before it touches the editor or
 * closes, so a failed conversion changes nothing.
 */
#include "Dialogs/GoToLineDialog_y.h"

#include "Dialogs/FindDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "System/Exceptions_y.h"

namespace {

// Sees one character at a time, so it cannot limit the value; DigitsToInteger does that.
void AcceptDigitsOnly(Char Ch, bool& Accept) { Accept = Ch >= u'0' && Ch <= u'9'; }

// The run time's text-to-integer conversion of a digits-only text: a value
// past the 32-bit signed range raises its conversion error.
Integer DigitsToInteger(const String& Text) {
  // 64 bits leave room for the check after each digit: V is at most 2147483647 before a step, so V
  // * 10 + 9 cannot overflow, however long the text. For "2147483648" the last step gives
  // 214748364 * 10 + 8, one past the limit, and raises.
  Int64 V = 0;
  for (Char C : Text) {
    if (C < u'0' || C > u'9') throw EConvertError(u"'" + Text + u"' is not a valid integer value");
    V = V * 10 + (C - u'0');
    if (V > INT32_MAX) throw EConvertError(u"'" + Text + u"' is not a valid integer value");
  }
  if (Text.empty()) throw EConvertError(u"'' is not a valid integer value");
  return static_cast<Integer>(V);
}

}  // namespace

TGoToLineDialog::TGoToLineDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetCaption(GoToLineDialogCaption);
  SetBorderStyle(bsDialog);
  SetStayOnTop(true);
  ActionManagerW = std::make_unique<TActionManagerW>(this);
  auto NewEdit = [this](Integer Top) {
    auto* E = new TEditW(this);
    E->SetParent(this);
    E->SetBounds(80, Top, 120, 24);
    E->SetTabStop(true);
    return E;
  };
  auto NewLabel = [this](StringView Caption, TWinControl* Focus, Integer Top) {
    auto* L = new TLabelW(this);
    L->SetParent(this);
    L->SetBounds(10, Top + 4, 66, 20);
    L->setCaption(Caption);
    L->setFocusControl(Focus);
    return L;
  };
  PositionLineEdit = NewEdit(12);
  // Each label follows its edit because it takes it as focus control, the target of the label's
  // access key.
  PositionLineLabel = NewLabel(u"&Line:", PositionLineEdit, 12);
  PositionCharEdit = NewEdit(44);
  PositionCharLabel = NewLabel(u"&Column:", PositionCharEdit, 44);
  PositionCharEdit->setText(u"1");
  PositionLineEdit->OnFilter = [this](TEditW* S, Integer P, Char C, bool& A) { PositionLineEditFilter(S, P, C, A); };
  PositionCharEdit->OnFilter = [this](TEditW* S, Integer P, Char C, bool& A) { PositionCharEditFilter(S, P, C, A); };

  auto NewAction = [this](StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    // The manager owns the action; the pointer kept in the dialog is valid only as long as the
    // manager lives.
    return ActionManagerW->AddAction(std::move(A));
  };
  GoToLine_OK = NewAction(u"OK");
  GoToLine_OK->OnExecute = [this](TBasicAction* S) { GoToLine_OKExecute(S); };
  GoToLine_OK->OnUpdate = [this](TBasicAction* S) { GoToLine_OKUpdate(S); };
  GoToLine_Cancel = NewAction(u"Cancel");
  GoToLine_Cancel->OnExecute = [this](TBasicAction* S) { GoToLine_CancelExecute(S); };
  GoToLine_Cancel->OnUpdate = [this](TBasicAction* S) { GoToLine_CancelUpdate(S); };
  auto NewButton = [this](TActionW* Action, Integer Left) {
    auto* B = new TPushButtonW(this);
    B->SetParent(this);
    B->SetBounds(Left, 80, 90, 26);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  OKButton = NewButton(GoToLine_OK, 20);
  OKButton->setDefault(true);
  CancelButton = NewButton(GoToLine_Cancel, 120);
  CancelButton->setCancel(true);
  SetBounds(Left(), Top(), 230, 120);
}

// The actions' handlers capture this, so the manager and its actions go first, while the other
// members still exist.
TGoToLineDialog::~TGoToLineDialog() noexcept { ActionManagerW.reset(); }

void TGoToLineDialog::Show() {
  PositionCharEdit->setText(u"1");
  PositionLineEdit->setText(u"");
  TyDialogWindow::Show();
  // Follows the base Show because a hidden window cannot take the focus.
  if (PositionLineEdit->CanFocus()) PositionLineEdit->SetFocus();
}

void TGoToLineDialog::PositionLineEditFilter(TEditW*, Integer, Char Ch, bool& Accept) { AcceptDigitsOnly(Ch, Accept); }

void TGoToLineDialog::PositionCharEditFilter(TEditW*, Integer, Char Ch, bool& Accept) { AcceptDigitsOnly(Ch, Accept); }

// Tests only for empty texts; a number that is too large leaves OK enabled and fails in
// GoToLine_OKExecute.
void TGoToLineDialog::GoToLine_OKUpdate(TBasicAction*) {
  GoToLine_OK->SetEnabled(!PositionLineEdit->getText().empty() && !PositionCharEdit->getText().empty());
}

void TGoToLineDialog::GoToLine_CancelUpdate(TBasicAction*) { GoToLine_Cancel->SetEnabled(true); }

void TGoToLineDialog::GoToLine_OKExecute(TBasicAction*) {
  const Integer Line = DigitsToInteger(PositionLineEdit->getText());
  const Integer Linepos = DigitsToInteger(PositionCharEdit->getText());
  // With no active editor the numbers are dropped and the dialog closes all the same.
  if (TxEditor* E = FindActiveEditor()) E->GoToLine(Line, Linepos);
  Close();
  FocusActiveEditor();
}

void TGoToLineDialog::GoToLine_CancelExecute(TBasicAction*) {
  Close();
  FocusActiveEditor();
}
