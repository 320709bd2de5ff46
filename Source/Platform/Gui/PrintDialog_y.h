// The print dialog, hosted like the task dialogs: the printer the job goes
// to (the default printer, Printer_y's DefaultPrinterName) and the range of
// pages, all of them or From … To within MinPage … MaxPage when PageNums
// allows a range. OK and Enter confirm, Cancel and Escape cancel.
//
// The answerer hook stands in for the user in tests and headless runs: it
// sees the preset record, may change it and answers whether the dialog was
// confirmed. Without a hook and without a running GUI the dialog answers
// cancelled. Main thread only.
#pragma once

#include <functional>

#include "Platform/Gui/Gdi_y.h"

enum class TyPrintRange : uint8_t { prAllPages, prSelection, prPageNums };

struct TyPrintDialogConfig {
  HWND Owner = nullptr;
  Integer MinPage = 1, MaxPage = 1;
  Integer FromPage = 1, ToPage = 1;
  // Whether a page range can be chosen.
  bool PageNums = false;
  TyPrintRange PrintRange = TyPrintRange::prAllPages;
  // The printer the job goes to: filled with the default printer before the
  // dialog shows; empty when there is none.
  String PrinterName;
};

// Shows the dialog; true when confirmed, the choice then in Config.
bool ShowPrintDialog(TyPrintDialogConfig& Config);
using TyPrintDialogAnswerer = std::function<bool(TyPrintDialogConfig& Config)>;
// Replaces the dialog (nil: the real one); answers the one before.
TyPrintDialogAnswerer SetPrintDialogAnswerer(TyPrintDialogAnswerer Answerer);

// The dialog's caption.
inline constexpr StringView PrintDialogCaption = u"Print";
