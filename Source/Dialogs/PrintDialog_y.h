// The shared print dialog (the registry's GetPrintDialog): the page range
// the user may choose, kept between uses, over the print dialog host of the
// GUI layer (Platform/Gui/PrintDialog_y), which shows the default printer.
// PrinterIndex is -1 when there is no printer to print on.
//
// Main thread only.
#pragma once

#include "Platform/Gui/PrintDialog_y.h"

// The options of the dialog: poPageNums lets the user choose a page range.
enum : uint8_t { poPageNums = 1 };
using TPrintDialogOptions = uint8_t;

class TPrintDialog {
 public:
  Integer MinPage = 1, MaxPage = 1;
  Integer FromPage = 1, ToPage = 1;
  TPrintDialogOptions Options = 0;
  TyPrintRange PrintRange = TyPrintRange::prAllPages;
  // After Execute: the printer chosen, -1 for none; its name.
  Integer PrinterIndex = -1;
  String PrinterName;
  // Shows the dialog over Owner (nil: the active window); true on OK.
  bool Execute(HWND Owner = nullptr);
};
