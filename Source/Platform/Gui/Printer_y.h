// The printer device: printers by name, a printer device context, and the
// document and page calls. Pages are drawn with the same rules as the
// screen, at the printer's resolution, and placed on the printer's pages;
// the page's text is laid invisibly over the picture, so a PDF's text can be
// searched and copied.
//
// Besides the system's printers there is always the printer "PDF", which
// writes a PDF file (where the document's Output names it, else
// "<temporary folder>/<document name>.pdf"; the editor's print on it names
// its file beside the document); a document's Output given for
// any printer prints to that PDF file instead of the device. Headless runs
// see no other printer.
#pragma once

#include <vector>

#include "Platform/Gui/Gdi_y.h"

// The built-in PDF printer's name.
inline constexpr Char PdfPrinterName[] = u"PDF";

// The page set-up of a printer device context (the parts of the platform's
// device-mode record that the system sets).
constexpr int16_t DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A5 = 11;
struct TDeviceMode {
  int16_t dmOrientation = DMORIENT_PORTRAIT;
  int16_t dmPaperSize = DMPAPER_A4;
  int16_t dmCopies = 1;
  int16_t dmPrintQuality = 300;  // dots per inch, 72 to 600
};

struct TDocInfo {
  String DocName;
  String Output;  // a PDF file to print to, or empty
};

// The printers' names: the system's, then "PDF".
std::vector<String> PrinterNames();
// The default printer: the system's default, else "PDF".
String DefaultPrinterName();

// A printer device context for Driver "WINSPOOL" and an existing printer
// Device (DeviceMode may be nil: A4 portrait at 300 dots per inch); nil for
// another driver or an unknown printer. DeleteDC releases it (aborting an
// open document).
HDC CreateDCW(StringView Driver, StringView Device, const Char* Output, const TDeviceMode* DeviceMode);

// Answer a positive job number or a positive value on success, ≤ 0 on
// failure (no document open, a page already open, the output unwritable).
int StartDocW(HDC DC, const TDocInfo& Info);
int StartPage(HDC DC);
int EndPage(HDC DC);
int EndDoc(HDC DC);
// Ends the document without finishing it: a PDF file is removed.
int AbortDoc(HDC DC);
