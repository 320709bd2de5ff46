/*
 * Prints the text items page by page, splitting lines too wide for the page into rows. Print makes
 * a line printer for each line and drives it, and Adjust calls back into the printer for footer,
 * report and header at a page break. The line printers move Print's own X and Y, so the row
 * position carries on from line to line. They also share one colouring, which First restarts, so
 * only one of them can be at work at a time.
 */
#include "Editor/Printer_xT.h"

#include <algorithm>
#include <limits>

#include "System/Exceptions_y.h"
#include "System/Format_y.h"

// ---------------------------------------------------------------- TxPrinter

TxPrinter::TxPrinter(StringView FileName, const Ref<IxCanvas>& Canvas, const Ref<IyLineColoring>& LineColoring,
                     const Ref<IxTextItems>& TextItems, Integer FirstPage, Integer LastPage, Integer TabWidth)
    : _FileName(FileName),
      _Canvas(Canvas),
      _LineColoring(LineColoring),
      _TextItems(TextItems),
      _FirstPage(FirstPage),
      _LastPage(LastPage),
      _TabWidth(TabWidth) {
  _Canvas->FontExtent(_CharHeight, _CharHeightAscent, _CharHeightDescent, _CharWidth, _CharWidthFixed);
  HDC DC = _Canvas->getDC();
  _XOrigin = GetDeviceCaps(DC, PHYSICALOFFSETX);
  _YOrigin = GetDeviceCaps(DC, PHYSICALOFFSETY);
  _XResolution = GetDeviceCaps(DC, LOGPIXELSX);
  _YResolution = GetDeviceCaps(DC, LOGPIXELSY);
}

// Print, PrintHeader and PrintFooter take a result of zero or less from these calls as a failure;
// the result of DeviceAbortDoc is not looked at.
int TxPrinter::DeviceStartDoc(const TDocInfo& Info) { return StartDocW(_Canvas->getDC(), Info); }
int TxPrinter::DeviceStartPage() { return StartPage(_Canvas->getDC()); }
int TxPrinter::DeviceEndPage() { return EndPage(_Canvas->getDC()); }
int TxPrinter::DeviceEndDoc() { return EndDoc(_Canvas->getDC()); }
int TxPrinter::DeviceAbortDoc() { return AbortDoc(_Canvas->getDC()); }

TRect TxPrinter::getClientRect() {
  HDC DC = _Canvas->getDC();
  // The margin of three characters on each side holds header and footer: the header text starts at
  // the page's top edge with its rule two rows below, and the footer text takes the last row.
  // Changing the 3 here means changing the offsets in PrintHeader and PrintFooter too.
  return TRect{3 * _CharWidth, 3 * _CharHeight, GetDeviceCaps(DC, HORZRES) - 3 * _CharWidth,
               GetDeviceCaps(DC, VERTRES) - 3 * _CharHeight};
}

bool TxPrinter::getMustPrintCurrentPage() {
  // -1 leaves that end open: with 2 and -1, page 1 is skipped and every later page is printed.
  const Integer First = _FirstPage == -1 ? 1 : _FirstPage;
  const Integer Last = _LastPage == -1 ? std::numeric_limits<Integer>::max() : _LastPage;
  return First <= _CurrentPage && _CurrentPage <= Last;
}

void TxPrinter::DrawCentred(StringView Text, Integer Y) {
  const TRect R = getClientRect();
  const auto Count = static_cast<Integer>(Text.size());
  TSize Size;
  _Canvas->TextSize(Text.data(), Count, false, Size);
  _Canvas->getFont()->setColor(0);
  _Canvas->DrawText(TPoint{R.Left + (R.Right - R.Left - Size.cx) / 2, Y}, Text.data(), Count, UINT(0));
}

void TxPrinter::PrintHeader() {
  // Counts skipped pages as well, so the range and the printed numbers refer to the whole
  // document. PrintFooter tests the same number, which keeps page starts and page ends paired.
  ++_CurrentPage;
  if (!getMustPrintCurrentPage()) return;
  if (DeviceStartPage() <= 0)
    throw QuillException(u"The printer could not start page %d.", {TyFormatArg(_CurrentPage)});
  const TRect R = getClientRect();
  DrawCentred(FormatText(u"%s", {TyFormatArg(_FileName)}), R.Top - 3 * _CharHeight);
  _Canvas->getPen()->setColor(0x808080);
  _Canvas->DrawLine(TPoint{R.Left, R.Top - _CharHeight}, TPoint{R.Right, R.Top - _CharHeight});
}

void TxPrinter::PrintFooter() {
  if (!getMustPrintCurrentPage()) return;
  const TRect R = getClientRect();
  _Canvas->getPen()->setColor(0x808080);
  _Canvas->DrawLine(TPoint{R.Left, R.Bottom + _CharHeight}, TPoint{R.Right, R.Bottom + _CharHeight});
  DrawCentred(FormatText(u"Page %d", {TyFormatArg(_CurrentPage)}), R.Bottom + 2 * _CharHeight);
  if (DeviceEndPage() <= 0) throw QuillException(u"The printer could not end page %d.", {TyFormatArg(_CurrentPage)});
}

void TxPrinter::DoAbortPrint() {
  if (_OnAbortPrint) _OnAbortPrint(this);
}

void TxPrinter::DoEndPrint() {
  if (_OnEndPrint) _OnEndPrint(this);
}

void TxPrinter::DoPrintPage() {
  if (!_OnPrintPage) return;
  _OnPrintPage(this, _CurrentPage, getMustPrintCurrentPage(), _Cancel);
  // The empty message marks the cancel; Print turns it into an abort.
  if (_Cancel) throw QuillException();
}

void TxPrinter::Print() {
  TDocInfo Info;
  Info.DocName = _FileName;
  Info.Output = _Output;
  const bool Started = DeviceStartDoc(Info) > 0;
  try {
    // Thrown inside the try so that a job that never started still reports its abort, though there
    // is then no document to discard.
    if (!Started) throw QuillException(u"The printer could not start the print job.");
    // Comes before the loop, so a document without lines still gives one page.
    PrintHeader();
    const TRect R = getClientRect();
    Integer X = R.Left, Y = R.Top;
    const auto Count = static_cast<Integer>(_TextItems->getCount());
    for (Integer Line = 1; Line <= Count; ++Line) {
      const Ref<IxLinePrinter> LinePrinter =
          New<TxLinePrinter>(this, _Canvas, _LineColoring, Line, _TextItems, _TabWidth, _CharHeight, X, Y);
      LinePrinter->First();
      while (!LinePrinter->getIsDone()) {
        LinePrinter->Adjust(X, Y);
        LinePrinter->Paint(Y);
        LinePrinter->Next();
      }
    }
    PrintFooter();
    if (DeviceEndDoc() <= 0) throw QuillException(u"The printer could not finish the print job.");
  } catch (...) {
    // A cancelled job and a failed one are both discarded; only the failure
    // passes on.
    DoAbortPrint();
    if (Started) DeviceAbortDoc();
    if (_Cancel) return;
    throw;
  }
  // Stays outside the try: an exception from this handler must not abort a job that has already
  // ended.
  DoEndPrint();
}

// ---------------------------------------------------------------- TxLinePrinter

TxLinePrinter::TxLinePrinter(const Ref<IxPrinter>& Printer, const Ref<IxCanvas>& Canvas,
                             const Ref<IyLineColoring>& LineColoring, Integer Line, const Ref<IxTextItems>& TextItems,
                             Integer TabWidth, Integer CharHeight, Integer& X, Integer& Y)
    : _Printer(Printer),
      _Canvas(Canvas),
      _LineColoring(LineColoring),
      _Line(Line),
      _TextItems(TextItems),
      _pXRow(&X),
      _pYRow(&Y),
      _CharHeight(CharHeight) {
  const PxItem Item = _TextItems->getItems(_Line);
  _Text = Item->TextUTF16.getAsText();
  _Count = Item->TextUTF16.Count;
  _Canvas->TextExtent(_Text, _Count, TabWidth, _dXs, _Xs);
}

void TxLinePrinter::SkipEmptyItems() {
  while (!_LineColoring->getIsDone() && _LineColoring->getItemTextCount() == 0) _LineColoring->Next();
}

void TxLinePrinter::First() {
  _Head = _Tail = 1;
  const PxItem Item = _TextItems->getItems(_Line);
  _LineColoring->First(_Line, false, Item->StackG, Item->StackS);
  SkipEmptyItems();
  // Next adds a row height, so this step back keeps the first row at the current Y. An empty line
  // goes without it: with a height of 20 and Y at 100, First leaves Y at 100 for a line with text
  // and at 120 for an empty one.
  if (_Count > 0) *_pYRow -= _CharHeight;
  Next();
}

void TxLinePrinter::Next() {
  *_pXRow = -_Xs[size_t(_Tail - 1)];
  *_pYRow += _CharHeight;
  // The row is _Head up to but not including _Tail. X is minus the offset of the row's head, so
  // the sum below is the right edge of the character at _Tail. With 10-wide characters and an area
  // from 30 to 75, the first row takes characters 1 to 4 (edge 70), as the fifth would end at 80.
  _Head = _Tail;
  const TRect R = _Printer->getClientRect();
  while (_Tail <= _Count && R.Left + *_pXRow + _Xs[size_t(_Tail)] < R.Right) ++_Tail;
}

void TxLinePrinter::Adjust(Integer& X, Integer& Y) {
  const TRect R = _Printer->getClientRect();
  if (Y + _CharHeight <= R.Bottom) return;
  // The report must come before PrintHeader, which raises the page number; a cancel then also
  // stops the job before another page starts.
  _Printer->PrintFooter();
  _Printer->DoPrintPage();
  _Printer->PrintHeader();
  X = R.Left;
  Y = R.Top;
}

void TxLinePrinter::Paint(Integer Y) {
  if (_LineColoring->getIsDone() || !_Printer->getMustPrintCurrentPage()) return;
  const Ref<IxFont> Font = _Canvas->getFont();
  // Set again for each row, as an item can run on from the row before and a page break in between
  // has set the font colour to 0.
  Font->setColor(_LineColoring->getItemForegroundColor());
  Integer A = _Head;
  Integer B = _Printer->getClientRect().Left;
  auto ItemEnd = [this] { return _LineColoring->getItemLinepos() + _LineColoring->getItemTextCount(); };
  while (A < _Tail) {
    // Rows on skipped pages do not advance the colouring, so this may pass several items before it
    // reaches the one that holds A.
    while (ItemEnd() <= A) {
      _LineColoring->Next();
      SkipEmptyItems();
      if (_LineColoring->getIsDone()) return;
      _Canvas->getBrush()->setColor(_LineColoring->getItemBackgroundColor());
      _Canvas->getPen()->setColor(_LineColoring->getItemBackgroundColor());
      Font->setColor(_LineColoring->getItemForegroundColor());
    }
    // An item can cross the row's end: with an item over 4 to 9 and _Tail at 8, characters 4 to 7
    // are drawn now and the next row goes on at 8 with the same item.
    const Integer E = std::min(_Tail, ItemEnd());
    _Canvas->DrawText(TPoint{B, Y}, _Text + A - 1, E - A, _dXs.data() + A, _Xs.data() + A);
    B += _Xs[size_t(E - 1)] - _Xs[size_t(A - 1)];
    A = E;
  }
}
