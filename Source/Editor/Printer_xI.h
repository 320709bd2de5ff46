// The editor's printer: the page layout of one print job (IxPrinter) and
// the rows of one text line (IxLinePrinter).
#pragma once

#include <functional>

#include "System/Object_xI.h"
#include "System/Types_y.h"

class TxObject;

// The job was aborted (a cancel or an error) / ended normally.
using TxAbortPrintEvent = std::function<void(TxObject* Sender)>;
using TxEndPrintEvent = std::function<void(TxObject* Sender)>;
// Page CurrentPage is finished; PageVisible: it was output (it lies in the
// page range). The handler sets Cancel to stop the job at this page break.
using TxPrintPageEvent = std::function<void(TxObject* Sender, Integer CurrentPage, bool PageVisible, bool& Cancel)>;

struct IxPrinter : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{A61F3E08-2C97-4B5D-9E40-7D18C3B5F2A6}");
  // Prints the whole document.
  virtual void Print() = 0;
  // Starts the next page and draws its header (nothing is drawn outside
  // the page range).
  virtual void PrintHeader() = 0;
  // Draws the current page's footer and ends the page.
  virtual void PrintFooter() = 0;
  virtual void DoAbortPrint() = 0;
  virtual void DoEndPrint() = 0;
  // Reports the finished page; raises when the handler asked to cancel.
  virtual void DoPrintPage() = 0;
  // The area of the text rows.
  virtual TRect getClientRect() = 0;
  // The current page lies in the page range.
  virtual bool getMustPrintCurrentPage() = 0;
  virtual TxAbortPrintEvent getOnAbortPrint() = 0;
  virtual void setOnAbortPrint(TxAbortPrintEvent Event) = 0;
  virtual TxEndPrintEvent getOnEndPrint() = 0;
  virtual void setOnEndPrint(TxEndPrintEvent Event) = 0;
  virtual TxPrintPageEvent getOnPrintPage() = 0;
  virtual void setOnPrintPage(TxPrintPageEvent Event) = 0;
};
Y_REGISTER_INTERFACE(IxPrinter);

// One line: First; then while not getIsDone: Adjust, Paint, Next.
struct IxLinePrinter : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{3C85D0B7-6E14-4A29-B1F3-58E2A7C04D91}");
  virtual void First() = 0;
  virtual void Next() = 0;
  // Breaks the page when the current row does not fit below Y.
  virtual void Adjust(Integer& X, Integer& Y) = 0;
  virtual void Paint(Integer Y) = 0;
  virtual bool getIsDone() = 0;
};
Y_REGISTER_INTERFACE(IxLinePrinter);
