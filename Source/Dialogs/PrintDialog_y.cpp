/*
 * Passes the stored page settings to the print dialog host and takes the range back only on OK.
 */
#include "Dialogs/PrintDialog_y.h"

bool TPrintDialog::Execute(HWND Owner) {
  TyPrintDialogConfig Config;
  Config.Owner = Owner;
  Config.MinPage = MinPage;
  Config.MaxPage = MaxPage;
  Config.FromPage = FromPage;
  Config.ToPage = ToPage;
  Config.PageNums = (Options & poPageNums) != 0;
  Config.PrintRange = PrintRange;
  const bool Confirmed = ShowPrintDialog(Config);
  // Copied before the cancel test, so even a cancelled dialog updates the printer.
  PrinterName = Config.PrinterName;
  PrinterIndex = PrinterName.empty() ? -1 : 0;
  if (!Confirmed) return false;
  PrintRange = Config.PrintRange;
  FromPage = Config.FromPage;
  ToPage = Config.ToPage;
  return true;
}
