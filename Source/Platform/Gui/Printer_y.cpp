// The printer device over QPrinter: each page is drawn on an image at the
// printer's resolution with the screen's rules and placed on the page when
// it ends.
#include "Platform/Gui/Printer_y.h"

#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "Platform/Gui/GdiInternal_y.h"

// The job of one printer context. InPage is true only while InDoc is, and Painter exists only
// while a document is open. Painter is declared after Printer so that it is destroyed first, as a
// painter must not outlive its device.
struct TyPrinterJob {
  String Name;
  bool Pdf = false;
  TDeviceMode Mode;
  std::unique_ptr<QPrinter> Printer;
  std::unique_ptr<QPainter> Painter;
  QImage Page;
  // The page's glyph runs and their clips, laid over the picture at EndPage.
  std::vector<std::pair<QGlyphRun, QRegion>> TextLayer;
  bool InDoc = false;
  bool InPage = false;
  int Pages = 0;
  QString OutputFile;
};

TyDC::TyDC() { TakeSpareDCStorage(*this); }
TyDC::~TyDC() { LeaveSpareDCStorage(*this); }

static QString PrinterQ(StringView S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }
static String PrinterS16(const QString& S) { return String(reinterpret_cast<const Char*>(S.utf16()), S.size()); }

std::vector<String> PrinterNames() {
  std::vector<String> Names;
  for (const QString& N : QPrinterInfo::availablePrinterNames()) Names.push_back(PrinterS16(N));
  Names.push_back(PdfPrinterName);
  return Names;
}

String DefaultPrinterName() {
  const QString N = QPrinterInfo::defaultPrinterName();
  return N.isEmpty() ? String(PdfPrinterName) : PrinterS16(N);
}

static QPageSize::PageSizeId PaperOf(int16_t Paper) {
  switch (Paper) {
    case DMPAPER_LETTER:
      return QPageSize::Letter;
    case DMPAPER_LEGAL:
      return QPageSize::Legal;
    case DMPAPER_A3:
      return QPageSize::A3;
    case DMPAPER_A5:
      return QPageSize::A5;
    default:
      return QPageSize::A4;
  }
}

// The context is made only after every check has passed, so a failure returns nil and the
// unique_ptr frees the half-built job. The output parameter is ignored: the file comes with
// StartDocW.
HDC CreateDCW(StringView Driver, StringView Device, const Char*, const TDeviceMode* DeviceMode) {
  if (Driver != u"WINSPOOL") return nullptr;
  auto Job = std::make_unique<TyPrinterJob>();
  Job->Name = String(Device);
  Job->Pdf = Device == StringView(PdfPrinterName);
  if (DeviceMode) Job->Mode = *DeviceMode;
  // A resolution out of range is pulled in, not refused: 1200 becomes 600 and 0 becomes 72.
  Job->Mode.dmPrintQuality = std::clamp<int16_t>(Job->Mode.dmPrintQuality, 72, 600);
  if (Job->Pdf) {
    Job->Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Job->Printer->setOutputFormat(QPrinter::PdfFormat);
  } else {
    const QPrinterInfo Info = QPrinterInfo::printerInfo(PrinterQ(Device));
    if (Info.isNull()) return nullptr;
    Job->Printer = std::make_unique<QPrinter>(Info, QPrinter::HighResolution);
    if (!Job->Printer->isValid()) return nullptr;
  }
  QPrinter& P = *Job->Printer;
  P.setResolution(Job->Mode.dmPrintQuality);
  // Puts the painter's origin at the corner of the printable area, which EndPage relies on when it
  // draws at (0, 0). The margin below is 75 pixels at 300 dots per inch.
  P.setFullPage(false);
  // A printable area a quarter inch inside the paper, as printers have.
  P.setPageLayout(
      QPageLayout(QPageSize(PaperOf(Job->Mode.dmPaperSize)),
                  Job->Mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                  QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
  P.setCopyCount(std::max<int16_t>(1, Job->Mode.dmCopies));
  auto* DC = new TyDC;
  DC->Kind = TyDCKind::Printer;
  DC->Printer = std::move(Job);
  InitDCState(DC);
  return DC;
}

// The picture lasts only until the page ends or the document is aborted, so the pointer must not
// be kept; between pages the answer is nil.
QImage* PrinterPage(TyDC* DC) { return DC->Printer && DC->Printer->InPage ? &DC->Printer->Page : nullptr; }

// Text drawn outside a page is dropped. Run and Clip must be in page pixels, since EndPage replays
// them unshifted.
void PrinterAddTextLayer(TyDC* DC, const QGlyphRun& Run, const QRegion& Clip) {
  if (DC->Printer && DC->Printer->InPage) DC->Printer->TextLayer.emplace_back(Run, Clip);
}

// DC must hold a printer job, as this is not checked. An index not listed answers 0.
int PrinterDeviceCaps(HDC DC, int Index) {
  QPrinter& P = *DC->Printer->Printer;
  const QRect Paper = P.paperRect(QPrinter::DevicePixel).toRect();
  const QRect Page = P.pageRect(QPrinter::DevicePixel).toRect();
  const int Dpi = P.resolution();
  switch (Index) {
    case TECHNOLOGY:
      return DT_RASPRINTER;
    case HORZRES:
      return Page.width();
    case VERTRES:
      return Page.height();
    case HORZSIZE:
      // Pixels to millimetres: 2330 pixels at 300 dots per inch are 197.27, so 197.
      return qRound(Page.width() * 25.4 / Dpi);
    case VERTSIZE:
      return qRound(Page.height() * 25.4 / Dpi);
    case PHYSICALWIDTH:
      return Paper.width();
    case PHYSICALHEIGHT:
      return Paper.height();
    case PHYSICALOFFSETX:
      return Page.left() - Paper.left();
    case PHYSICALOFFSETY:
      return Page.top() - Paper.top();
    case LOGPIXELSX:
    case LOGPIXELSY:
      return Dpi;
    case BITSPIXEL:
      return 24;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case RASTERCAPS:
      return 0x7E99;
  }
  return 0;
}

int StartDocW(HDC DC, const TDocInfo& Info) {
  if (!DC || DC->Kind != TyDCKind::Printer || DC->Printer->InDoc) return -1;
  TyPrinterJob& J = *DC->Printer;
  QPrinter& P = *J.Printer;
  P.setDocName(PrinterQ(Info.DocName));
  if (!Info.Output.empty() || J.Pdf) {
    QString File = PrinterQ(Info.Output);
    if (File.isEmpty()) {
      // A slash would be read as a folder, so a document named a/b goes to a_b.pdf.
      QString Name = PrinterQ(Info.DocName).replace(u'/', u'_');
      if (Name.isEmpty()) Name = QStringLiteral("Document");
      File = QDir::temp().filePath(Name + QStringLiteral(".pdf"));
    }
    P.setOutputFormat(QPrinter::PdfFormat);
    P.setOutputFileName(File);
    J.OutputFile = File;
  }
  J.Painter = std::make_unique<QPainter>();
  // When begin fails, InDoc stays false, so StartPage refuses and StartDocW can be called again.
  if (!J.Painter->begin(&P)) {
    J.Painter.reset();
    return -1;
  }
  J.InDoc = true;
  J.Pages = 0;
  return 1;
}

int StartPage(HDC DC) {
  if (!DC || DC->Kind != TyDCKind::Printer) return 0;
  TyPrinterJob& J = *DC->Printer;
  if (!J.InDoc || J.InPage) return 0;
  // The painter's begin already gave the first page, so newPage is called only from the second on;
  // otherwise a blank page would come first.
  if (J.Pages > 0 && !J.Printer->newPage()) return 0;
  const QRect Page = J.Printer->pageRect(QPrinter::DevicePixel).toRect();
  // One image pixel stands for one printer dot. A new QImage has undefined content, hence the
  // white fill; a null one means it could not be allocated.
  J.Page = QImage(Page.size(), QImage::Format_RGB32);
  if (J.Page.isNull()) return 0;
  J.Page.fill(Qt::white);
  J.InPage = true;
  return 1;
}

int EndPage(HDC DC) {
  if (!DC || DC->Kind != TyDCKind::Printer) return 0;
  TyPrinterJob& J = *DC->Printer;
  if (!J.InPage) return 0;
  J.Painter->drawImage(QPoint(0, 0), J.Page);
  // The text again, transparent, over the picture: the page looks the same
  // and its text can be found.
  J.Painter->save();
  J.Painter->setPen(QColor(0, 0, 0, 0));
  for (const auto& [Run, Clip] : J.TextLayer) {
    // Each clip replaces the one before, and the restore below removes the last, so the next
    // page's picture is not cut by it.
    J.Painter->setClipRegion(Clip);
    J.Painter->drawGlyphRun(QPointF(0, 0), Run);
  }
  J.Painter->restore();
  J.TextLayer.clear();
  J.Page = QImage();
  J.InPage = false;
  ++J.Pages;
  return 1;
}

// A page still open is finished first, so its drawing is not lost. The document closes even when
// the painter reports failure, which only the answer tells.
int EndDoc(HDC DC) {
  if (!DC || DC->Kind != TyDCKind::Printer) return 0;
  TyPrinterJob& J = *DC->Printer;
  if (!J.InDoc) return 0;
  if (J.InPage) EndPage(DC);
  const bool Ok = J.Painter->end();
  J.Painter.reset();
  J.InDoc = false;
  return Ok ? 1 : 0;
}

int AbortDoc(HDC DC) {
  if (!DC || DC->Kind != TyDCKind::Printer) return 0;
  TyPrinterJob& J = *DC->Printer;
  if (!J.InDoc) return 0;
  // The order matters: abort comes before the painter's end, so that the job is dropped rather
  // than completed, and the file is removed last, after the painter has let go of it.
  J.Printer->abort();
  if (J.Painter && J.Painter->isActive()) J.Painter->end();
  J.Painter.reset();
  J.Page = QImage();
  J.TextLayer.clear();
  J.InPage = J.InDoc = false;
  if (!J.OutputFile.isEmpty()) QFile::remove(J.OutputFile);
  return 1;
}

// The abort works on the job, so it must come before the reset; a context without a job is left as
// it is.
void DestroyPrinterJob(TyDC* DC) {
  if (DC->Printer && DC->Printer->InDoc) AbortDoc(DC);
  DC->Printer.reset();
}
