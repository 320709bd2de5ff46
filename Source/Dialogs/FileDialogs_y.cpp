/*
 * Fills a TyFileDialogConfig from a dialog object's fields, hands it to ShowFileDialog and, once
 * the user confirms, copies the chosen paths and file type back into those fields. The open and
 * save dialogs share the filter parser, the default folder and the folder storage. The save dialog
 * adds an overridable Prepare step, through which the XML variant supplies its two boxes. Picks in
 * those boxes come back through ItemSelected, which relies on the list and item order that Prepare
 * set up.
 */
#include "Dialogs/FileDialogs_y.h"

#include <filesystem>
#include <system_error>

#include "Controls/MessageBoxes_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Codecs_y.h"

namespace {

// The file types and the start of every request.
void FillCommon(TyFileDialogConfig& Config, StringView Title, StringView Filter, Integer FilterIndex, StringView Folder,
                StringView FileName) {
  Config.Title = String(Title);
  Config.FileTypes = ParseFileDialogFilter(Filter);
  Config.FileTypeIndex = FilterIndex;
  // Covers a dialog whose InitialDir was left empty because setInitialDirStorage was never called.
  Config.Folder = Folder.empty() ? DefaultDialogFolder() : String(Folder);
  Config.FileName = String(FileName);
}

}  // namespace

std::vector<TyFileDialogType> ParseFileDialogFilter(StringView Filter) {
  std::vector<String> Parts;
  size_t Start = 0;
  // The <= keeps an empty last part: "All|" splits into "All" and "", giving one type with an
  // empty mask. Without a further bar, End becomes the size and Start passes it, which ends the
  // loop.
  while (Start <= Filter.size()) {
    size_t End = Filter.find(u'|', Start);
    if (End == StringView::npos) End = Filter.size();
    Parts.emplace_back(Filter.substr(Start, End - Start));
    Start = End + 1;
  }
  std::vector<TyFileDialogType> Types;
  if (Filter.empty()) return Types;
  // Testing I + 1 drops an unpaired part: "XML|*.xml|All" yields one type.
  for (size_t I = 0; I + 1 < Parts.size(); I += 2) Types.push_back({Parts[I], Parts[I + 1]});
  return Types;
}

String FileDialogFilterText(const std::vector<TyFileDialogType>& Types) {
  String Text;
  for (const TyFileDialogType& T : Types) {
    if (!Text.empty()) Text += u'|';
    Text += T.DisplayName + u"|" + T.Mask;
  }
  return Text;
}

String FolderOfPath(StringView Path) {
  const size_t Slash = Path.rfind(u'/');
  return Slash == StringView::npos ? String() : String(Path.substr(0, Slash + 1));
}

String DefaultDialogFolder() {
  const String Desktop = DesktopPath(true);
  std::error_code Failed;
  // The error_code overload reports a failed lookup as false instead of throwing, so the home
  // folder is used then too.
  if (std::filesystem::is_directory(CharToUTF8Lenient(Desktop), Failed)) return Desktop;
  return UTF8ToCharLenient(PosixFiles::HomeFolder());
}

bool AskReplaceFile(StringView Path) {
  // Only Yes replaces: No keeps the dialog open, and so does anything else
  // (a box that could not be shown answers 0), so no file is replaced
  // without the user's Yes.
  return MessageBoxFormat(LoadResText(FileExistsReplaceQuestion), {String(Path)}, tmbQuestion, tmbYes | tmbNo) == IDYES;
}

// Keeps the pointer, not a copy, so the caller's string must outlive its use here. InitialDir is
// read from it only in this call; a folder stored later takes effect when the storage is set
// again.
void TyFileDialogFolder::setInitialDirStorage(String* Storage) {
  _Storage = Storage;
  if (_Storage && !_Storage->empty()) InitialDir = *_Storage;
  else if (InitialDir.empty()) InitialDir = DefaultDialogFolder();
}

void TyFileDialogFolder::StoreFolderOf(StringView Path) {
  if (_Storage) *_Storage = FolderOfPath(Path);
}

bool TOpenFileDialog::Execute() {
  TyFileDialogConfig Config;
  FillCommon(Config, TitleW, FilterW, FilterIndex, InitialDir, FileNameW);
  Config.MultiSelect = AllowMultiSelect;
  // Leaving here keeps the paths, name and filter index of the previous use.
  if (!ShowFileDialog(Config) || Config.Paths.empty()) return false;
  _Paths.clear();
  for (const String& P : Config.Paths) _Paths.push_back(CyPathSyntax::GetLongPath(P));
  FileNameW = _Paths.front();
  FilterIndex = Config.FileTypeIndex;
  StoreFolderOf(_Paths.front());
  return true;
}

std::vector<Ref<IyURL>> TOpenFileDialog::getURLs() const {
  std::vector<Ref<IyURL>> URLs;
  for (const String& P : _Paths) URLs.push_back(New<CyURL>(CyPathSyntax::ToURLSyntax(P)));
  return URLs;
}

void TSaveFileDialog::Prepare(TyFileDialogConfig&) {}

bool TSaveFileDialog::Execute() {
  TyFileDialogConfig Config;
  FillCommon(Config, Title, Filter, FilterIndex, InitialDir, FileName);
  Config.Save = true;
  Config.OverwritePrompt = OverwritePrompt;
  Config.OnOverwrite = [](StringView Path) { return AskReplaceFile(Path); };
  // Runs after the common fields are filled, so an override can add to or replace them before the
  // dialog is shown.
  Prepare(Config);
  if (!ShowFileDialog(Config) || Config.Paths.empty()) return false;
  String Chosen = Config.Paths.front();
  // Only the part after the last slash is searched for a dot: with DefaultExt "xml" or ".xml",
  // "/a.b/report" becomes "/a.b/report.xml", while "/a.b/report.txt" stays.
  const String Name = Chosen.substr(FolderOfPath(Chosen).size());
  if (!DefaultExt.empty() && Name.find(u'.') == String::npos)
    Chosen += (DefaultExt.front() == u'.' ? String() : String(u".")) + DefaultExt;
  FileName = Chosen;
  FilterIndex = Config.FileTypeIndex;
  StoreFolderOf(Chosen);
  return true;
}

void TSaveFileDialogForXMLFiles::Prepare(TyFileDialogConfig& Config) {
  // Kept as a member because ItemSelected uses an item's position as the index into this same
  // list.
  _CodePageList = CreateCodePageList(CodePage, EncodingFixed);
  TyFileDialogComboBox Encoding;
  Encoding.ID = EncodingBoxID;
  Encoding.Label = LoadResText(EncodingBoxCaption);
  for (Integer I = 0; I < _CodePageList->getCount(); ++I) Encoding.Items.push_back(_CodePageList->getName(I));
  // A pair that is not offered (UTF-16 without a mark) shows no entry; BOM
  // and CodePage keep their values until the user picks one.
  Encoding.Selected = _CodePageList->IndexOf(BOM, CodePage);
  TyFileDialogComboBox LineBreaks;
  LineBreaks.ID = LineBreaksBoxID;
  LineBreaks.Label = LoadResText(LineBreaksBoxCaption);
  LineBreaks.Items = {NewlineMacText(), NewlineUnixText(), NewlineWindowsText()};
  // The index follows the order of Items above; any other NL text selects nothing.
  LineBreaks.Selected = NL == u"\r" ? 0 : NL == u"\n" ? 1 : NL == u"\r\n" ? 2 : -1;
  Config.ComboBoxes = {Encoding, LineBreaks};
  Config.OnItemSelected = [this](Integer ControlID, Integer ItemID) { ItemSelected(ControlID, ItemID); };
}

// Writes a pick straight into the fields, without waiting for the dialog to be confirmed.
void TSaveFileDialogForXMLFiles::ItemSelected(Integer ControlID, Integer ItemID) {
  if (ControlID == EncodingBoxID) {
    // The list is null until Prepare has run; an index outside it leaves both values as they were.
    if (!_CodePageList || ItemID < 0 || ItemID >= _CodePageList->getCount()) return;
    BOM = _CodePageList->getBOM(ItemID);
    CodePage = _CodePageList->getCodePage(ItemID);
  } else if (ControlID == LineBreaksBoxID) {
    // Must keep the order of LineBreaks.Items in Prepare: item 1 is the Unix entry and gives "\n".
    static const StringView Breaks[] = {u"\r", u"\n", u"\r\n"};
    if (ItemID >= 0 && ItemID < 3) NL = String(Breaks[ItemID]);
  } else {
    throw CyShouldNeverHappenException();
  }
}
