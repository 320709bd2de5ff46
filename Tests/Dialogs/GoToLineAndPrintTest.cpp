// The go-to-line dialog and the print progress window on the offscreen
// screens: digits only, the fields reset at each show, OK only with both
// fields, a number past the 32-bit range refused; the page texts, Cancel
// seen at the next page, and the other windows disabled while printing.
#include <gtest/gtest.h>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Dialogs/PrintProgress_y.h"
#include "System/Exceptions_y.h"

TEST(GoToLineDialog, OnlyDigitsEnterAndEachShowStartsOver) {
  TGoToLineDialog D(nullptr);
  EXPECT_EQ(D.Caption(), u"Go To Line");
  D.Show();
  for (const char16_t* Typed : {u"a", u"-", u" ", u"4", u"x", u"2"}) D.PositionLineEdit->KeyPressEvent(Typed);
  EXPECT_EQ(D.PositionLineEdit->getText(), u"42");
  D.PositionCharEdit->KeyPressEvent(u"+");
  EXPECT_EQ(D.PositionCharEdit->getText(), u"1");
  D.GoToLine_OK->Update();
  EXPECT_TRUE(D.GoToLine_OK->Enabled());
  D.PositionCharEdit->setText(u"");
  D.GoToLine_OK->Update();
  EXPECT_FALSE(D.GoToLine_OK->Enabled()) << "the column is empty";
  D.GoToLine_Cancel->Execute();
  EXPECT_FALSE(D.Visible());
  D.Show();
  EXPECT_EQ(D.PositionLineEdit->getText(), u"");
  EXPECT_EQ(D.PositionCharEdit->getText(), u"1");
  D.GoToLine_OK->Update();
  EXPECT_FALSE(D.GoToLine_OK->Enabled()) << "the line is empty";
  // Past the 32-bit range: the conversion's error, and the dialog stays.
  D.PositionLineEdit->setText(u"2147483648");
  EXPECT_THROW(D.GoToLine_OKExecute(nullptr), EConvertError);
  EXPECT_TRUE(D.Visible());
  // The largest number converts; without a document nothing moves.
  D.PositionLineEdit->setText(u"2147483647");
  D.GoToLine_OKExecute(nullptr);
  EXPECT_FALSE(D.Visible());
}

TEST(PrintProgress, PagesCancelAndTheOtherWindowsDisabledWhileShown) {
  EXPECT_EQ(PrintPageText(3, true), u"Page 3");
  EXPECT_EQ(PrintPageText(12, false), u"(Page 12)");
  TForm Other(nullptr);
  Other.Show();
  TxPrintPageNotifier P(nullptr);
  P.FinalMessageTime = 0;
  EXPECT_EQ(P.Caption(), u"Printing");
  P.Show();
  EXPECT_FALSE(Other.GetEnabled()) << "printing acts modally";
  EXPECT_TRUE(P.GetEnabled());
  bool Cancel = true;
  P.PrintPageEvent(nullptr, 1, true, Cancel);
  EXPECT_FALSE(Cancel);
  EXPECT_EQ(P.lblCurrentPage->getCaption(), u"Page 1");
  P.CancelButton->Click();
  P.PrintPageEvent(nullptr, 2, false, Cancel);
  EXPECT_TRUE(Cancel);
  EXPECT_EQ(P.lblCurrentPage->getCaption(), u"(Page 2)");
  P.AbortPrintEvent(nullptr);
  EXPECT_EQ(P.lblCurrentPage->getCaption(), u"Aborted");
  EXPECT_FALSE(P.CancelButton->GetEnabled());
  P.Hide();
  EXPECT_TRUE(Other.GetEnabled());
  // The next job starts afresh.
  P.Show();
  EXPECT_TRUE(P.CancelButton->GetEnabled());
  EXPECT_FALSE(P.CancelPressed);
  EXPECT_EQ(P.lblCurrentPage->getCaption(), u"");
  P.EndPrintEvent(nullptr);
  EXPECT_EQ(P.lblCurrentPage->getCaption(), u"Ready");
  P.Hide();
  EXPECT_TRUE(Other.GetEnabled());
}

TEST(PrintProgress, TheRegisteredWindowIsTheEditorsNotifier) {
  RegisterPrintProgressWindow();
  const Ref<IyPrintPageNotifier> N = GetPrintPageNotifier();
  N->setFileNameLabel(u"a.xml");
  N->setPrinterNameLabel(u"PDF");
  N->Show();
  auto Shown = [] {
    for (Integer I = 0; I < FormCount(); ++I)
      if (auto* W = dynamic_cast<TxPrintPageNotifier*>(Forms(I)); W && W->Visible()) return W;
    return static_cast<TxPrintPageNotifier*>(nullptr);
  };
  TxPrintPageNotifier* W = Shown();
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->lblFileName->getCaption(), u"a.xml");
  EXPECT_EQ(W->lblPrinterName->getCaption(), u"PDF");
  bool Cancel = false;
  N->PrintPageEvent(nullptr, 5, true, Cancel);
  EXPECT_FALSE(Cancel);
  EXPECT_EQ(W->lblCurrentPage->getCaption(), u"Page 5");
  N->Hide();
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(W, GetPrintPageNotifierDialog()) << "the registry's window";
  SetPrintPageNotifierFactory(nullptr);
  ReleaseDialogs();
  bool QuietCancel = false;
  GetPrintPageNotifier()->PrintPageEvent(nullptr, 1, true, QuietCancel);
  EXPECT_FALSE(QuietCancel);
}

// The registry's getters: one form each, its caption and border kind.
TEST(DialogGetters, EachDialogOnceWithItsCaptionAndBorder) {
  ReleaseDialogs();
  const struct {
    TForm* Form;
    const char16_t* Caption;
    TFormBorderStyle Border;
  } Cases[] = {
      {GetFindDialog(), u"Find Text", bsDialog},
      {GetSearchReplaceDialog(), u"Replace Text", bsDialog},
      {GetSearchReplaceAllDialog(), u"Replace Text in All Open Documents", bsDialog},
      {GetGoToLineDialog(), u"Go To Line", bsDialog},
      {GetPrintPageNotifierDialog(), u"Printing", bsSingleForm},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.Form->Text(), C.Caption);
    EXPECT_EQ(C.Form->BorderStyle(), C.Border);
  }
  EXPECT_EQ(static_cast<TForm*>(GetFindDialog()), Cases[0].Form);
  EXPECT_EQ(DialogCount(), 5);
  ReleaseDialogs();
}
