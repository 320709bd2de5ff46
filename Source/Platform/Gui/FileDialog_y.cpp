#include "Platform/Gui/FileDialog_y.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include <utility>

#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {

TyFileDialogAnswerer& FileDialogAnswerer() {
  static TyFileDialogAnswerer A;
  return A;
}

// The widget dialog with the caller's replace question in place of its own.
class TyQtFileDialog final : public QFileDialog {
 public:
  TyQtFileDialog(QWidget* Owner, TyFileDialogConfig& Config) : QFileDialog(Owner), _Config(Config) {}

  void accept() override {
    if (_Config.Save && _Config.OverwritePrompt) {
      const QStringList Chosen = selectedFiles();
      // A folder typed or selected is entered by the base; only an
      // existing file is asked about.
      if (!Chosen.isEmpty()) {
        const QFileInfo Info(Chosen.first());
        if (Info.exists() && !Info.isDir()) {
          if (!_Config.OnOverwrite || !_Config.OnOverwrite(FromQ(Info.absoluteFilePath()))) return;
        }
      }
    }
    QFileDialog::accept();
  }

 private:
  TyFileDialogConfig& _Config;
};

}  // namespace

String FileDialogNameFilter(const TyFileDialogType& Type) {
  String Patterns;
  size_t Start = 0;
  const String& Mask = Type.Mask;
  while (Start <= Mask.size()) {
    size_t End = Mask.find(u';', Start);
    if (End == String::npos) End = Mask.size();
    String Pattern = Mask.substr(Start, End - Start);
    while (!Pattern.empty() && Pattern.front() == u' ') Pattern.erase(0, 1);
    while (!Pattern.empty() && Pattern.back() == u' ') Pattern.pop_back();
    if (Pattern == u"*.*") Pattern = u"*";
    if (!Pattern.empty()) {
      if (!Patterns.empty()) Patterns += u' ';
      Patterns += Pattern;
    }
    Start = End + 1;
  }
  if (Patterns.empty()) Patterns = u"*";
  // The details are hidden in the box, so the display name is shown as the
  // caller wrote it (with its own pattern list, if it has one).
  return Type.DisplayName + u" (" + Patterns + u")";
}

TyFileDialogAnswerer SetFileDialogAnswerer(TyFileDialogAnswerer New) {
  return std::exchange(FileDialogAnswerer(), std::move(New));
}

bool ShowFileDialog(TyFileDialogConfig& Config) {
  Config.Paths.clear();
  if (FileDialogAnswerer()) return FileDialogAnswerer()(Config);
  if (!GuiApplicationRunning()) return false;
  QWidget* Owner = nullptr;
  if (Config.Owner && IsWindow(Config.Owner) && Config.Owner->Widget) Owner = Config.Owner->Widget->window();
  else Owner = QApplication::activeWindow();

  TyQtFileDialog Dialog(Owner, Config);
  Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  Dialog.setWindowTitle(ToQ(Config.Title));
  Dialog.setAcceptMode(Config.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog.setFileMode(Config.Save          ? QFileDialog::AnyFile
                     : Config.MultiSelect ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
  if (!Config.Folder.empty()) Dialog.setDirectory(ToQ(Config.Folder));

  QStringList Filters;
  for (const TyFileDialogType& T : Config.FileTypes) Filters << ToQ(FileDialogNameFilter(T));
  if (!Filters.isEmpty()) {
    Dialog.setNameFilters(Filters);
    const Integer Index =
        Config.FileTypeIndex >= 1 && Config.FileTypeIndex <= Filters.size() ? Config.FileTypeIndex : 1;
    Dialog.selectNameFilter(Filters[static_cast<int>(Index - 1)]);
  }
  if (!Config.FileName.empty()) Dialog.selectFile(ToQ(Config.FileName));

  // The caller's boxes go under the file-type box of the dialog's grid.
  if (auto* Grid = qobject_cast<QGridLayout*>(Dialog.layout())) {
    for (const TyFileDialogComboBox& B : Config.ComboBoxes) {
      auto* Label = new QLabel(ToQ(B.Label), &Dialog);
      auto* Box = new QComboBox(&Dialog);
      Box->setObjectName(QStringLiteral("FileDialogComboBox%1").arg(B.ID));
      for (const String& Item : B.Items) Box->addItem(ToQ(Item));
      Box->setCurrentIndex(
          B.Selected >= 0 && B.Selected < static_cast<Integer>(B.Items.size()) ? static_cast<int>(B.Selected) : -1);
      Label->setBuddy(Box);
      const Integer ID = B.ID;
      QObject::connect(Box, QOverload<int>::of(&QComboBox::activated), [&Config, ID](int Item) {
        if (Config.OnItemSelected && Item >= 0) Config.OnItemSelected(ID, Item);
      });
      const int Row = Grid->rowCount();
      Grid->addWidget(Label, Row, 0);
      Grid->addWidget(Box, Row, 1);
    }
  }

  // The detail view's Size, Type and Date Modified columns take the width
  // of what they show once a folder has loaded (their fixed widths cut
  // "262 bytes" to "262...tes"); the name column takes the rest.
  auto* Tree = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* Model = Dialog.findChild<QFileSystemModel*>();
  if (Tree && Model) {
    QObject::connect(Model, &QFileSystemModel::directoryLoaded, Tree, [Tree] {
      for (int Column = 1; Column < Tree->header()->count(); ++Column) Tree->resizeColumnToContents(Column);
    });
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  if (Dialog.exec() != QDialog::Accepted) return false;
  for (const QString& F : Dialog.selectedFiles()) Config.Paths.push_back(FromQ(F));
  const int Chosen = Filters.indexOf(Dialog.selectedNameFilter());
  if (Chosen >= 0) Config.FileTypeIndex = Chosen + 1;
  return !Config.Paths.empty();
}
