/*
 * Carries the open, open URL, save as and save all commands from their dialogs to the document
 * windows. Open and save as start in the folder of the document that Current picks, and the three
 * dialog commands loop until something succeeds or the user gives up. Opening ends on a positive
 * count from OpenOrShow, while saving is left to the window's own SaveDocumentAs or SaveDocument.
 */
#include "App/Window/FileCommands_y.h"

#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Exceptions_y.h"
#include "Text/Encodings_y.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/MessageBoxes_y.h"
#include "XML/Filetype_y.h"

namespace {

// The local folder of a document ("" for an untitled or remote one).
String DocumentFolder(TxEditor& Editor) {
  if (Editor.getIsUntitled()) return String();
  const String Path = URLToPathOrURL(Editor.getURL());
  // Only text starting with a slash counts as a local path; a remote document still has its URL
  // here, which starts with a scheme.
  return Path.empty() || Path.front() != u'/' ? String() : FolderOfPath(Path);
}

// The extension of the first pattern of a mask ("*.xml;*.xsd" gives
// ".xml"); "" for all files or a pattern without one.
String MaskExtension(StringView Mask) {
  String First(Mask.substr(0, Mask.find(u';')));
  // The length test turns away a bare "*.", which would otherwise give a lone dot as the
  // extension.
  if (First == u"*.*" || First.size() < 3 || First.compare(0, 2, u"*.") != 0) return String();
  // The search starts behind the leading "*."; a later wildcard, as in "*.xs?", names no single
  // extension to append.
  if (First.find_first_of(u"*?", 2) != String::npos) return String();
  return First.substr(1);
}

}  // namespace

TyFileCommands::TyFileCommands(TyDocumentWindows& Windows) : _Windows(Windows) {}

TyDocumentWindow* TyFileCommands::Current() {
  if (TyDocumentWindow* W = _Windows.getKeyWindow()) return W;
  return _Windows.getCurrentWindow();
}

// The shift state must match exactly, so Ctrl+Alt+O is not taken. The result of the command is
// dropped: a cancelled dialog still counts as a key taken.
bool TyFileCommands::Key(WORD Key, TShiftState Shift) {
  if (Key == 'O' && Shift == ssCtrl) {
    LoadFromAnyPath();
    return true;
  }
  if (Key == 'O' && Shift == (ssCtrl | ssShift)) {
    OpenURL();
    return true;
  }
  if (Key == 'S' && Shift == (ssCtrl | ssShift)) {
    SaveToAnyPath();
    return true;
  }
  return false;
}

bool TyFileCommands::LoadFromAnyPath() {
  TyDocumentWindow* W = Current();
  const String Folder = W ? DocumentFolder(W->Editor()) : String();
  const String Filter = CyFileFilter::GetFilter_LoadFromAnyPath();
  // Index 0: the last pair, all files.
  TOpenFileDialog* D = GetOpenFileDialog(LoadResText(OpenFileDialogTitle), Filter, 0, Folder, true, &_LoadFolder);
  for (;;) {
    if (!D->Execute()) return false;
    // A file that cannot be opened has shown its error; the dialog comes
    // back until one opens or the user cancels.
    if (_Windows.OpenOrShow(D->getURLs()) > 0) return true;
  }
}

bool TyFileCommands::SaveToAnyPath() {
  TyDocumentWindow* W = Current();
  if (!W) return false;
  TxEditor& E = W->Editor();
  const Ref<IyFiletype> Filetype = E.getMarkupDocument()->getFiletype();
  const Ref<IyURL> Own = E.getURL();
  // The dot is added here, so xml becomes ".xml"; a document without an extension is offered all
  // files only.
  const String Kind = Own->getFileExt().empty() ? String() : u"." + Own->getFileExt();
  const String Filter = Kind.empty() ? CyFileFilter::GetFilters({u"*"}) : CyFileFilter::GetFilters({Kind, u"*"});
  TSaveFileDialogForXMLFiles* D =
      GetSaveFileDialogForXMLFiles(LoadResText(SaveAsDialogTitle), Filter, 1, DocumentFolder(E));
  D->DefaultExt.clear();
  D->FileName = E.getFileNameExtUSER();
  D->BOM = Filetype->getBOM();
  D->CodePage = Filetype->getEncoding()->getCodePage();
  D->EncodingFixed = Filetype->getEncodingFixed();
  D->NL = E.getNL();
  D->OverwritePrompt = true;
  for (;;) {
    if (!D->Execute()) return false;
    String Path = D->FileName;
    const std::vector<TyFileDialogType> Types = ParseFileDialogFilter(D->Filter);
    // Cutting off the folder first keeps a dot in a folder name from passing as an extension.
    const String Name = Path.substr(FolderOfPath(Path).size());
    // FilterIndex counts from 1 and Types from 0. With the mask "*.xml;*.xsd" chosen, "note"
    // becomes "note.xml"; an index out of range leaves the name as typed.
    if (Name.find(u'.') == String::npos && D->FilterIndex >= 1 && D->FilterIndex <= static_cast<Integer>(Types.size()))
      Path += MaskExtension(Types[static_cast<size_t>(D->FilterIndex - 1)].Mask);
    // Written back so that a repeated dialog shows the completed name.
    D->FileName = Path;
    const Ref<IyURL> Target = New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
    bool OpenElsewhere = false;
    for (Integer I = 0; I < _Windows.getCount(); ++I) {
      TyDocumentWindow* Other = _Windows.getWindow(I);
      // The window being saved is left out, so saving under its present name is allowed.
      if (Other != W && !Other->Editor().getIsUntitled() && Other->Editor().getURL()->CompareToObject(Target) == 0)
        OpenElsewhere = true;
    }
    if (OpenElsewhere) {
      MessageBoxFormatOK(LoadResText(FileAlreadyOpenMessage), {Path}, tmbWarning);
      continue;
    }
    // Declared inside the loop so that each try starts empty: the text alone decides whether a
    // failed save repeats the dialog or ends the command.
    String Error;
    if (W->SaveDocumentAs(Target, D->BOM, Encodings()->getEncodingByCodePage(D->CodePage), D->NL, Error)) return true;
    // The text stays in the window; the dialog comes back with the name.
    if (!Error.empty()) MessageBoxOK(Error, tmbError);
    else return false;
  }
}

bool TyFileCommands::OpenURL() {
  TOpenURLDialog* D = GetOpenURLDialog();
  for (;;) {
    if (D->ShowModal() != mrOk) return false;
    String Normal;
    if (!NormalizeTypedURL(D->getURL(), Normal)) continue;
    Ref<IyURL> URL;
    try {
      URL = New<CyURL>(Normal);
    } catch (const std::exception& E) {
      MessageBoxOK(ExceptionMessageW(E), tmbError);
      continue;
    }
    // A URL that cannot be opened has shown its error; the dialog comes
    // back with it.
    if (_Windows.OpenOrShow({URL}) > 0) return true;
  }
}

// True means that the caller may go on, not that everything was saved: answering No also gives
// true.
bool TyFileCommands::SaveAllWithAsking() {
  std::vector<TyDocumentWindow*> Changed;
  for (Integer I = 0; I < _Windows.getCount(); ++I)
    if (_Windows.getWindow(I)->Editor().getIsDirty()) Changed.push_back(_Windows.getWindow(I));
  if (Changed.empty()) return true;
  std::vector<TyDocumentWindow*> ToSave;
  if (Changed.size() == 1) {
    const Integer Answer =
        MessageBoxFormat(LoadResString(SaveChangesQuestion), {Changed.front()->Editor().getCaptionShortUSER()},
                         tmbQuestion, tmbYes | tmbNo | tmbCancel);
    if (Answer == IDNO) return true;
    if (Answer != IDYES) return false;
    ToSave = Changed;
  } else {
    TySaveAllFilesDialog* D = GetSaveAllFilesDialog(nullptr);
    for (size_t I = 0; I < Changed.size(); ++I) {
      TxEditor& E = Changed[I]->Editor();
      // The position in Changed goes along with the row, because the checked indexes are used
      // below to find the windows again.
      D->AddFile(-1, E.getFileNameExtUSER(), DocumentFolder(E), static_cast<Integer>(I));
    }
    const TModalResult Answer = D->ShowModal();
    if (Answer == SaveAllNo) return true;
    if (Answer != SaveAllYes) return false;
    for (Integer I : D->CheckedIndexes()) ToSave.push_back(Changed[static_cast<size_t>(I)]);
  }
  // Each failure has shown its error; the others are still saved.
  bool Saved = true;
  // SaveDocument stands before && on purpose: with the operands swapped, the first failure would
  // skip the remaining saves. If the second of three fails, the third is still saved and the
  // result is false.
  for (TyDocumentWindow* W : ToSave) Saved = W->SaveDocument() && Saved;
  return Saved;
}
