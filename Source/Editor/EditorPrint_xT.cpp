// TxEditor::Print: the device, canvas and font of a print job, the progress
// window, the colouring, and one TxPrinter.
#include "Coloring/LineColorings_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/PrintPageNotifier_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/EditorPrivate_xT.h"
#include "Editor/Printer_xT.h"
#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"

namespace {

// Hides the progress window on every way out of a job.
class TyPrintNotifierShown {
 public:
  explicit TyPrintNotifierShown(const Ref<IyPrintPageNotifier>& Notifier) : _Notifier(Notifier) {
    _Notifier->Show();
    _Notifier->Repaint();
  }
  ~TyPrintNotifierShown() {
    try {
      _Notifier->Hide();
    } catch (...) {
      // Hiding never turns a printed job into a failed one.
    }
  }
  TyPrintNotifierShown(const TyPrintNotifierShown&) = delete;
  TyPrintNotifierShown& operator=(const TyPrintNotifierShown&) = delete;

 private:
  Ref<IyPrintPageNotifier> _Notifier;
};

}  // namespace

bool TxEditor::Print(Integer FirstPage, Integer LastPage, String& Error) {
  const String DeviceName = DefaultPrinterName();
  TDeviceMode DeviceMode;
  try {
    const Ref<IxDC> DC = New<TxPrinterDC>(DeviceName, &DeviceMode);
    const Ref<IxCanvas> Canvas = New<TxCanvas>(DC);
    // The editor's font at its size in points: its height at 96 dots per
    // inch (the screen's scaling taken out), scaled to the printer's
    // resolution.
    const Integer PrinterPPI = GetDeviceCaps(DC->getDC(), LOGPIXELSY);
    const Ref<IxFont> CanvasFont = Canvas->getFont();
    CanvasFont->setFont(Font());
    CanvasFont->setPixelsPerInch(PrinterPPI);
    CanvasFont->setHeight(MulDiv(AntiAdjustDPIFontHeight(Font().getHeight()), PrinterPPI, 96));

    // Every line is printed with its colours: a pending scan ends first.
    EnsureScanned(static_cast<Integer>(getTextItems()->getCount()));
    const Ref<IyPrintPageNotifier> Notifier = GetPrintPageNotifier();
    Notifier->setFileNameLabel(getCaptionShortUSER());
    Notifier->setPrinterNameLabel(DeviceName);
    TyPrintNotifierShown Shown(Notifier);

    // Paper is white: the dark look's light text would not show on it.
    const Ref<IyLineColoring> LineColoring =
        GetThemeRenderer()->getDarkMode() ? Ref<IyLineColoring>(New<CyTextLineColoringBlackOnWhite>(getTextItems()))
                                          : _Private->_LineColoring;
    const Ref<TxPrinter> Printer = New<TxPrinter>(u"Tavrix: " + getCaptionShortUSER(), Canvas, LineColoring,
                                                  getTextItems(), FirstPage, LastPage, getTabWidth());
    Printer->setOnAbortPrint([Notifier](TxObject* Sender) { Notifier->AbortPrintEvent(Sender); });
    Printer->setOnEndPrint([Notifier](TxObject* Sender) { Notifier->EndPrintEvent(Sender); });
    Printer->setOnPrintPage([Notifier](TxObject* Sender, Integer CurrentPage, bool PageVisible, bool& Cancel) {
      Notifier->PrintPageEvent(Sender, CurrentPage, PageVisible, Cancel);
    });
    // The PDF printer writes beside the document (or in the user's
    // documents folder), under the document's name, and says where.
    String Output;
    if (DeviceName == PdfPrinterName) {
      const Ref<IyURL> URL = getURLIsReal() ? getURL() : nullptr;
      Output = PrintToFilePath(URL && URL->getIsFile() ? URLToPathOrURL(URL) : String(), getCaptionShortUSER());
      Printer->setOutput(Output);
    }
    Printer->Print();
    if (!Output.empty() && !Printer->getCancel())
      MessageBoxOK(FormatText(u"The document was printed to \"%s\".", {Output}), tmbInformation);
    return true;
  } catch (const std::exception& E) {
    Error = ExceptionMessageW(E);
    if (Error.empty()) Error = u"The document could not be printed.";
    return false;
  }
}
