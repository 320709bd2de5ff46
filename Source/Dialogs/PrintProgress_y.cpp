/*
 * Runs a progress window that blocks the program by disabling its other forms rather than by a
 * modal loop. Showing it collects and disables those forms, and hiding or destroying it enables
 * them again from the same list. Page events process messages, during which a click on Cancel sets
 * a flag that the event then hands back to the printing code. A small adapter forwards the
 * editor's notifier calls to the registry's window.
 */
#include "Dialogs/PrintProgress_y.h"

#include <chrono>
#include <thread>

#include "Dialogs/Dialogs_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Format_y.h"

String PrintPageText(Integer CurrentPage, bool PageVisible) {
  // " %d" follows the word, so a translated word keeps its number.
  const String Text = FormatText(String(u"Page") + u" %d", {CurrentPage});
  return PageVisible ? Text : u"(" + Text + u")";
}

TxPrintPageNotifier::TxPrintPageNotifier(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetCaption(PrintProgressCaption);
  SetBorderStyle(bsSingleForm);
  SetStayOnTop(true);
  Integer Top = 10;
  auto NewLabel = [&](StringView Caption) {
    auto* L = new TLabelW(this);
    L->SetParent(this);
    L->SetBounds(10, Top, 280, 20);
    L->setAlignment(taCenter);
    // A file or printer name may contain "&", which has to appear as it is.
    L->setShowAccelChar(false);
    L->setCaption(Caption);
    Top += 22;
    return L;
  };
  lblPrinting = NewLabel(u"Printing");
  lblFileName = NewLabel(u"[RUNTIME]");
  lblOnThe = NewLabel(u"on");
  lblPrinterName = NewLabel(u"");
  lblCurrentPage = NewLabel(u"");
  CancelButton = new TPushButtonW(this);
  CancelButton->SetParent(this);
  CancelButton->SetBounds(105, Top + 6, 90, 26);
  CancelButton->setCaptionW(u"Cancel");
  CancelButton->setDefault(true);
  CancelButton->SetTabStop(true);
  CancelButton->OnClick = [this](TWinControl* S) { CancelButtonClick(S); };
  // Five labels in steps of 22 take Top from 10 to 120, so the button starts at 126 and the height
  // is 164.
  SetBounds(Left(), this->Top(), 300, Top + 44);
}

// Destroying the window while it is shown would otherwise leave the other forms disabled; after
// Hide the list is empty and this does nothing.
TxPrintPageNotifier::~TxPrintPageNotifier() noexcept { FormHide(); }

void TxPrintPageNotifier::Show() {
  CancelButton->SetEnabled(true);
  // The window can be shown again, so a cancel from an earlier run must not stop this one.
  CancelPressed = false;
  lblCurrentPage->setCaption(u"");
  FormShow();
  TyDialogWindow::Show();
}

void TxPrintPageNotifier::Hide() {
  TyDialogWindow::Hide();
  FormHide();
}

void TxPrintPageNotifier::FormShow() {
  // A filled list means the forms are already disabled, so a repeated Show keeps it.
  if (!_TaskWindows.empty()) return;
  for (Integer I = 0; I < FormCount(); ++I) {
    TForm* F = Forms(I);
    // Forms already disabled are left out, otherwise FormHide would enable a form that was
    // disabled for another reason.
    if (F != this && F->Visible() && F->GetEnabled()) _TaskWindows.push_back(F);
  }
  for (TForm* F : _TaskWindows) F->SetEnabled(false);
}

void TxPrintPageNotifier::FormHide() {
  const std::vector<TForm*> Windows = std::move(_TaskWindows);
  _TaskWindows.clear();
  // A window freed meanwhile is no longer among the forms.
  for (TForm* F : Windows)
    for (Integer I = 0; I < FormCount(); ++I)
      if (Forms(I) == F) F->SetEnabled(true);
}

void TxPrintPageNotifier::PrintPageEvent(TxObject*, Integer CurrentPage, bool PageVisible, bool& Cancel) {
  lblCurrentPage->setCaption(PrintPageText(CurrentPage, PageVisible));
  ProcessMessages();
  // Read after the messages are processed, because the click handler runs during that call.
  Cancel = CancelPressed;
}

void TxPrintPageNotifier::Finish(StringView Text) {
  CancelButton->SetEnabled(false);
  lblCurrentPage->setCaption(Text);
  // The text has to be painted before the sleep, which blocks this thread.
  ProcessMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(FinalMessageTime));
}

void TxPrintPageNotifier::AbortPrintEvent(TxObject*) { Finish(u"Aborted"); }

void TxPrintPageNotifier::EndPrintEvent(TxObject*) { Finish(u"Ready"); }

void TxPrintPageNotifier::CancelButtonClick(TWinControl*) { CancelPressed = true; }

namespace {

// The registry's window as the editor's printing sees it.
class CyPrintProgressNotifier final : public CyObject, public virtual IyPrintPageNotifier {
 public:
  CyPrintProgressNotifier() : _Window(GetPrintPageNotifierDialog()) {}
  void setFileNameLabel(StringView Text) override { _Window->lblFileName->setCaption(Text); }
  void setPrinterNameLabel(StringView Text) override { _Window->lblPrinterName->setCaption(Text); }
  void Show() override { _Window->Show(); }
  void Repaint() override {
    // Invalidate only marks the window for painting; processing the messages lets the paint happen
    // now.
    _Window->Invalidate();
    ProcessMessages();
  }
  void Hide() override { _Window->Hide(); }
  void PrintPageEvent(TxObject* Sender, Integer CurrentPage, bool PageVisible, bool& Cancel) override {
    _Window->PrintPageEvent(Sender, CurrentPage, PageVisible, Cancel);
  }
  void AbortPrintEvent(TxObject* Sender) override { _Window->AbortPrintEvent(Sender); }
  void EndPrintEvent(TxObject* Sender) override { _Window->EndPrintEvent(Sender); }

 private:
  TxPrintPageNotifier* _Window;  // the registry's, kept for the run
};

}  // namespace

void RegisterPrintProgressWindow() {
  // The window is fetched when the factory runs, not at registration.
  SetPrintPageNotifierFactory([]() -> Ref<IyPrintPageNotifier> { return New<CyPrintProgressNotifier>(); });
}
