// "Printing": the stay-on-top progress window the editor's print command
// shows while a document prints: the document and the printer, the page
// just finished ("Page 3"; "(Page 3)" for a page laid out but not printed)
// and Cancel. While it is shown every other window of the program is
// disabled, so it acts as a modal window while printing runs on the main
// thread; each page event processes the pending messages, so the label
// repaints and a click on Cancel is seen at the next page. The end and the
// abort show "Ready" or "Aborted" for 2 seconds.
//
// RegisterPrintProgressWindow makes the dialog registry's window
// (GetPrintPageNotifierDialog) the editor's print notifier.
// Main thread only.
#pragma once

#include <vector>

#include "Controls/PrintPageNotifier_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

class TxPrintPageNotifier final : public TyDialogWindow {
 public:
  explicit TxPrintPageNotifier(TWinControl* Owner);
  ~TxPrintPageNotifier() noexcept override;

  void Show();
  void Hide();
  virtual void AbortPrintEvent(TxObject* Sender);
  virtual void EndPrintEvent(TxObject* Sender);
  virtual void PrintPageEvent(TxObject* Sender, Integer CurrentPage, bool PageVisible, bool& Cancel);
  void CancelButtonClick(TWinControl* Sender);

  TLabelW* lblPrinting;
  TLabelW* lblFileName;
  TLabelW* lblOnThe;
  TLabelW* lblPrinterName;
  TLabelW* lblCurrentPage;
  TPushButtonW* CancelButton;
  bool CancelPressed = false;
  // How long the final "Ready" or "Aborted" stays (ms).
  Integer FinalMessageTime = 2000;

 private:
  void FormShow();
  void FormHide();
  void Finish(StringView Text);
  std::vector<TForm*> _TaskWindows;
};

// The page text: "Page" and the number, in parentheses when not printed.
String PrintPageText(Integer CurrentPage, bool PageVisible);

// Registers the window as the editor's print notifier (start-up).
void RegisterPrintProgressWindow();

inline constexpr StringView PrintProgressCaption = u"Printing";
