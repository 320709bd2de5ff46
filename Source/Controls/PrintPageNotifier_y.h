// The print progress window as the editor's printing sees it: two labels,
// showing and hiding, and the three handlers the printer calls. The dialogs
// layer builds the window and registers it (SetPrintPageNotifierFactory);
// until it does, printing runs with a quiet notifier that shows nothing and
// never cancels. Main thread only.
#pragma once

#include <functional>

#include "System/Object_y.h"

struct IyPrintPageNotifier : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E7C31-94A2-4D6F-8E13-C2A7F9045D8B}");
  // The captions of the document's and the printer's labels.
  virtual void setFileNameLabel(StringView Text) = 0;
  virtual void setPrinterNameLabel(StringView Text) = 0;
  // Show enables Cancel, clears the pressed flag and the page label and
  // shows the window (the other windows are disabled while it is shown);
  // Repaint draws it at once; Hide hides it.
  virtual void Show() = 0;
  virtual void Repaint() = 0;
  virtual void Hide() = 0;
  // Page CurrentPage is finished (PageVisible: it was output); sets Cancel
  // when the user pressed Cancel.
  virtual void PrintPageEvent(TxObject* Sender, Integer CurrentPage, bool PageVisible, bool& Cancel) = 0;
  // The job was aborted / ended normally.
  virtual void AbortPrintEvent(TxObject* Sender) = 0;
  virtual void EndPrintEvent(TxObject* Sender) = 0;
};
Y_REGISTER_INTERFACE(IyPrintPageNotifier);

// The process-wide progress window, made by the registered factory on first
// use (the quiet notifier without one).
Ref<IyPrintPageNotifier> GetPrintPageNotifier();
// Registers the factory (nil: the quiet notifier) and drops the window made
// so far, so the next GetPrintPageNotifier makes a new one.
void SetPrintPageNotifierFactory(std::function<Ref<IyPrintPageNotifier>()> Factory);
