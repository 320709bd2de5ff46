// The editor's printer. TxPrinter lays the whole text out page by page on
// a canvas over a printer device: a title and a grey rule at the top of
// every page, a rule and "Page <n>" at the bottom, and between them the
// lines in rows of the canvas font's height, wrapped between characters at
// the right margin and coloured by a line colouring. Every page is laid out
// and counted; only the pages in the range are output. TxLinePrinter forms
// and draws the rows of one line; the line is measured once.
//
// Page geometry (device pixels of the printable area, CharWidth and
// CharHeight from the canvas font): text rows from Top = 3 × CharHeight to
// Bottom = VERTRES − 3 × CharHeight, between Left = 3 × CharWidth and
// Right = HORZRES − 3 × CharWidth; the title's top at 0, the header rule at
// Top − CharHeight, the footer rule at Bottom + CharHeight and the page
// number's top at Bottom + 2 × CharHeight; texts centred between Left and
// Right.
//
// Ending a job: normally EndDoc, then OnEndPrint. A cancel (the page
// event's handler sets Cancel; it takes effect at that page break, the last
// page raises no event) fires OnAbortPrint, aborts the job and Print
// returns normally. Any error, including a device call that fails, fires
// OnAbortPrint, aborts the job and passes the error on, so the caller never
// mistakes a failed job for a printed one. Main thread only.
#pragma once

#include "Coloring/LineColoring_y.h"
#include "Drawing/Canvas_xI.h"
#include "Editor/Printer_xI.h"
#include "Platform/Gui/Printer_y.h"
#include "System/Object_xT.h"
#include "TextBuffer/TextItems_xT.h"

class TxPrinter : public TxObject, public virtual IxPrinter {
 public:
  // FirstPage −1: from page 1; LastPage −1: no limit; TabWidth in
  // characters. Measures the canvas font and reads the device's offsets and
  // resolutions.
  TxPrinter(StringView FileName, const Ref<IxCanvas>& Canvas, const Ref<IyLineColoring>& LineColoring,
            const Ref<IxTextItems>& TextItems, Integer FirstPage, Integer LastPage, Integer TabWidth);

  void Print() override;
  void PrintHeader() override;
  void PrintFooter() override;
  void DoAbortPrint() override;
  void DoEndPrint() override;
  void DoPrintPage() override;
  TRect getClientRect() override;
  bool getMustPrintCurrentPage() override;
  TxAbortPrintEvent getOnAbortPrint() override { return _OnAbortPrint; }
  void setOnAbortPrint(TxAbortPrintEvent Event) override { _OnAbortPrint = std::move(Event); }
  TxEndPrintEvent getOnEndPrint() override { return _OnEndPrint; }
  void setOnEndPrint(TxEndPrintEvent Event) override { _OnEndPrint = std::move(Event); }
  TxPrintPageEvent getOnPrintPage() override { return _OnPrintPage; }
  void setOnPrintPage(TxPrintPageEvent Event) override { _OnPrintPage = std::move(Event); }

  // The page being laid out (0 before the first header) and whether the
  // job was cancelled.
  Integer getCurrentPage() const { return _CurrentPage; }
  // The PDF file the job writes instead of the device (empty: the device).
  void setOutput(StringView Output) { _Output = String(Output); }
  bool getCancel() const { return _Cancel; }

 protected:
  // The job and page calls on the canvas's device (> 0: done).
  virtual int DeviceStartDoc(const TDocInfo& Info);
  virtual int DeviceStartPage();
  virtual int DeviceEndPage();
  virtual int DeviceEndDoc();
  virtual int DeviceAbortDoc();

 private:
  void DrawCentred(StringView Text, Integer Y);

  String _FileName, _Output;
  Ref<IxCanvas> _Canvas;
  Ref<IyLineColoring> _LineColoring;
  Ref<IxTextItems> _TextItems;
  Integer _CurrentPage = 0;
  Integer _FirstPage, _LastPage;
  Integer _TabWidth;
  Integer _CharHeight = 0, _CharHeightAscent = 0, _CharHeightDescent = 0, _CharWidth = 0;
  bool _CharWidthFixed = false;
  // Kept for the device's record; the layout uses neither.
  Integer _XOrigin = 0, _YOrigin = 0, _XResolution = 0, _YResolution = 0;
  bool _Cancel = false;
  TxAbortPrintEvent _OnAbortPrint;
  TxEndPrintEvent _OnEndPrint;
  TxPrintPageEvent _OnPrintPage;
};

class TxLinePrinter : public TxObject, public virtual IxLinePrinter {
 public:
  // Line is 1-based; X and Y are the printer's row position, updated in
  // place (X: the shift that puts the row's first character at Left; Y:
  // the row's top). Measures the line once.
  TxLinePrinter(const Ref<IxPrinter>& Printer, const Ref<IxCanvas>& Canvas, const Ref<IyLineColoring>& LineColoring,
                Integer Line, const Ref<IxTextItems>& TextItems, Integer TabWidth, Integer CharHeight, Integer& X,
                Integer& Y);

  void First() override;
  // The next row: as many whole characters as end left of Right. When not
  // even the first one fits, the rest of the line is dropped.
  void Next() override;
  void Adjust(Integer& X, Integer& Y) override;
  // Draws the row in as many text outputs as it has colour runs.
  void Paint(Integer Y) override;
  bool getIsDone() override { return _Head == _Tail; }

 private:
  // Moves the colouring on past items without characters.
  void SkipEmptyItems();

  Ref<IxPrinter> _Printer;
  Ref<IxCanvas> _Canvas;
  Ref<IyLineColoring> _LineColoring;
  Integer _Line;
  Ref<IxTextItems> _TextItems;
  Integer* _pXRow;
  Integer* _pYRow;
  TyArrayOfInteger _dXs, _Xs;
  Integer _CharHeight;
  Integer _Head = -1, _Tail = -1;
  const Char* _Text = u"";
  Integer _Count = 0;
};
