/*
 * Fills in the default printer, then takes the choice of pages from an installed answerer or from
 * a modal Qt dialog built on the spot, and writes it back into the caller's record. The answerer
 * is asked before the check for a running GUI, so it works headless too. A cancelled Qt dialog
 * changes nothing in the record but PrinterName.
 */
#include "Platform/Gui/PrintDialog_y.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/Printer_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {

TyPrintDialogAnswerer PrintAnswerer;

}  // namespace

TyPrintDialogAnswerer SetPrintDialogAnswerer(TyPrintDialogAnswerer New) {
  TyPrintDialogAnswerer Old = std::move(PrintAnswerer);
  PrintAnswerer = std::move(New);
  return Old;
}

bool ShowPrintDialog(TyPrintDialogConfig& Config) {
  Config.PrinterName = DefaultPrinterName();
  if (PrintAnswerer) return PrintAnswerer(Config);
  if (!GuiApplicationRunning()) return false;
  // Owner may be a child control, so its top-level window is taken; without a usable owner the
  // active window serves, which may be null.
  QWidget* Owner = Config.Owner && IsWindow(Config.Owner) && Config.Owner->Widget ? Config.Owner->Widget->window()
                                                                                  : QApplication::activeWindow();
  // Max is never below Min, as std::clamp below requires: MinPage 0 and MaxPage 0 give 1 to 1.
  const int Min = static_cast<int>(std::max<Integer>(Config.MinPage, 1));
  const int Max = static_cast<int>(std::max<Integer>(Config.MaxPage, Min));
  QDialog Dialog(Owner);
  Dialog.setWindowTitle(ToQ(PrintDialogCaption));
  // Light or dark as the program's other dialogs.
  SetThemeDialogPalette(Dialog);
  // Widgets added to the grid become children of Dialog and are deleted with it; as siblings the
  // radio buttons exclude each other.
  auto* Grid = new QGridLayout(&Dialog);
  Grid->addWidget(new QLabel(QStringLiteral("Printer:")), 0, 0);
  // The printer's name is the system's, not the program's: plain text.
  auto* Printer = new QLabel(ToQ(Config.PrinterName));
  Printer->setTextFormat(Qt::PlainText);
  Grid->addWidget(Printer, 0, 1, 1, 3);
  auto* All = new QRadioButton(QStringLiteral("&All pages"));
  auto* Pages = new QRadioButton(QStringLiteral("Pa&ges from"));
  auto* From = new QSpinBox;
  auto* To = new QSpinBox;
  // The range goes in before the values: a spin box starts with 0 to 99 and would cut page 150 to
  // 99.
  for (QSpinBox* Box : {From, To}) Box->setRange(Min, Max);
  From->setValue(static_cast<int>(std::clamp<Integer>(Config.FromPage, Min, Max)));
  To->setValue(static_cast<int>(std::clamp<Integer>(Config.ToPage, Min, Max)));
  Grid->addWidget(All, 1, 0, 1, 4);
  Grid->addWidget(Pages, 2, 0);
  Grid->addWidget(From, 2, 1);
  Grid->addWidget(new QLabel(QStringLiteral("to")), 2, 2);
  Grid->addWidget(To, 2, 3);
  // A preset range counts only where PageNums allows it; prSelection has no button here and shows
  // as all pages.
  const bool Range = Config.PageNums && Config.PrintRange == TyPrintRange::prPageNums;
  (Range ? Pages : All)->setChecked(true);
  for (QWidget* W : std::initializer_list<QWidget*>{Pages, From, To}) W->setEnabled(Config.PageNums);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  Grid->addWidget(Buttons, 3, 0, 1, 4);
  // Nothing to print on: the OK button stays off.
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Config.PrinterName.empty());
  if (Dialog.exec() != QDialog::Accepted) return false;
  if (Pages->isChecked()) {
    Config.PrintRange = TyPrintRange::prPageNums;
    // The two boxes do not limit each other, so 9 to 4 is put in order as 4 to 9.
    Config.FromPage = std::min(From->value(), To->value());
    Config.ToPage = std::max(From->value(), To->value());
  } else {
    Config.PrintRange = TyPrintRange::prAllPages;
  }
  return true;
}
