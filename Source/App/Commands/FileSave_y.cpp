// Saving.
#include "App/Commands/File_y.h"

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/CodePageList_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFUser_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "Text/Encodings_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "XML/Filetype_y.h"

namespace {

// The caller context of the server save dialog.
constexpr TGUID SaveToServerCaller = MakeGUID("{F8419349-A775-4DEE-86EF-476772E6789C}");

// Builds a node object over the last active file's record in the workspace settings and reads one
// property from it. The callers deal with a value that is missing or unusable: SaveStartFolder
// tests for "", and ServerProposal catches the failure to make a URL of it.
String LastActiveRecordValue(StringView Name) {
  return New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Workspace.xml", false)->Open(LastActiveFileXPath))
      ->getProperties(Name);
}

// The folder of a local path with its trailing "/", "" for "".
String FolderOf(StringView Path) {
  // For "/home/a/b.xml" the last slash is at index 7, so the first 8 characters, "/home/a/", are
  // kept.
  const size_t Slash = Path.rfind(u'/');
  return Slash == StringView::npos ? String() : String(Path.substr(0, Slash + 1));
}

// The start folder of the save dialog: the last active document's folder,
// the documents folder when that path is no path.
String SaveStartFolder() {
  const String Path = LastActiveRecordValue(u"path");
  // With no recorded path the dialog is given "" as its start folder, not the documents folder.
  if (Path.empty()) return {};
  if (Path.front() != u'/') return DocumentsPath() + u"/";
  return FolderOf(Path);
}

// The pattern of filter entry FilterIndex (1-based) in a "name|pattern|…"
// filter text; "" when there is none.
String FilterPattern(StringView Filter, Integer FilterIndex) {
  // The split keeps empty parts, so positions stay aligned with the entries. A text without a bar
  // gives one part.
  std::vector<String> Parts;
  size_t Start = 0;
  for (;;) {
    const size_t Bar = Filter.find(u'|', Start);
    Parts.emplace_back(Filter.substr(Start, Bar == StringView::npos ? StringView::npos : Bar - Start));
    if (Bar == StringView::npos) break;
    Start = Bar + 1;
  }
  // Names and patterns alternate, so entry n has its pattern at 2n - 1: in "XML|*.xml|All|*.*"
  // entry 2 gives Parts[3], "*.*". Entry 0 would wrap to a huge unsigned index, hence the separate
  // test of FilterIndex.
  const size_t At = static_cast<size_t>(2 * FilterIndex - 1);
  return FilterIndex >= 1 && At < Parts.size() ? Parts[At] : String();
}

// Whether the document's encoding can be written; false after its message.
bool EncodingWritable(const Ref<IyFiletype>& Filetype) {
  try {
    // Creating the encoder is the whole test. The encoder itself is dropped, and a failure shows
    // up as an exception.
    Filetype->getEncoding()->CreateEncoder();
    return true;
  } catch (const std::exception& E) {
    ShowExceptionBox(E);
    return false;
  }
}

// What the server dialog offers: the document's file name, made valid for
// its own file system, in the folder of the last active URL, else in the
// documents folder.
Ref<IyURL> ServerProposal(TxEditor& E) {
  String Name = E.getFileNameExtUSER();
  try {
    Name = FileSystems()->MakeValidFileNameExt(E.getURL(), Name);
  } catch (const std::exception&) {
    // The name as it is: the dialog checks it again.
  }
  String Folder;
  try {
    // A record that gives no URL is no error here: the handler empties Folder, and the documents
    // folder takes over below.
    const Ref<IyURL> Last = New<CyURL>(LastActiveRecordValue(u"url"));
    Folder =
        CyURLSyntax::GetParts({NeedURLSyntaxFileName, NeedURLSyntaxFileExt, NeedURLSyntaxQuery, NeedURLSyntaxFragment},
                              Last->getToStr(), false);
  } catch (const std::exception&) {
    Folder.clear();
  }
  // The slash is needed because the name is appended to Folder without a separator.
  if (Folder.empty()) Folder = DocumentsURL() + u"/";
  try {
    // The name is user text, so it is encoded for the folder's protocol before it is joined to a
    // URL. If the result still makes no URL, the dialog starts from the document's own.
    return New<CyURL>(Folder + CyUTFUserPart::__INPUT__(GetURLEncodingByProtocol(Folder), Name));
  } catch (const std::exception&) {
    return E.getURL();
  }
}

}  // namespace

// Completes a name typed without an extension from the filter entry chosen in the dialog. The
// folder part of the name passes through unchanged.
String SaveAsFileName(StringView ChosenName, StringView Filter, Integer FilterIndex) {
  String Name(ChosenName);
  const size_t Slash = Name.rfind(u'/');
  // The dot is looked for after the last slash, so a dotted folder does not count: "/a.b/c" with
  // "*.xml" becomes "/a.b/c.xml".
  const StringView Base = StringView(Name).substr(Slash == String::npos ? 0 : Slash + 1);
  // A dot anywhere in the base name counts as an extension, so ".profile" and "name." stay as
  // typed.
  if (Base.find(u'.') != StringView::npos) return Name;
  const String Pattern = FilterPattern(Filter, FilterIndex);
  // "*.xml" gives ".xml"; all files add nothing.
  if (Pattern.size() > 1 && Pattern != u"*.*") Name += Pattern.substr(1);
  return Name;
}

// The saves under a given or chosen address end here. A false result with text in Error is a
// failure for the caller to report; the dialog loops take false with an empty Error as the end of
// the command.
bool TxFile::Save(StringView URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) {
  TxEditor* E = getEditor();
  // Read before SaveAs, because the document may have another filetype afterwards and the event
  // reports both.
  const Ref<IyFiletype> OldFiletype = E->getMarkupDocument()->getFiletype();
  Ref<IyURL> Target;
  try {
    Target = New<CyURL>(URL);
  } catch (const std::exception& Ex) {
    Error = ExceptionMessageW(Ex);
    return false;
  }
  if (!E->SaveAs(Target, BOM, Encoding, NL, Error)) return false;
  const Ref<IyFiletype> NewFiletype = E->getMarkupDocument()->getFiletype();
  // The page gets its new caption and image before the event handlers run, so they see it up to
  // date.
  UpdatePageAfterSave();
  if (const TxFilesSaveAsEvent OnSaveAs = _Files->getOnSaveAs())
    OnSaveAs(_Files, E->getGUID(), OldFiletype, NewFiletype);
  return true;
}

// Saving in place raises OnSave. An untitled document, or a remote one when a local file is
// required, goes through the dialog instead and so raises OnSaveAs.
bool TxFile::Save(bool MustBeLocal) {
  TxEditor* E = getEditor();
  if (E->getIsUntitled() || (MustBeLocal && !E->getIsLocalOrNetworkURL())) return SaveToAnyPath(SaveFileAsCaption);
  String Error;
  if (!E->Save(Error)) {
    // An empty error is a save the user declined at the editor's questions.
    if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
    return false;
  }
  UpdatePageAfterSave();
  if (const TxFilesGUIDFiletypeEvent OnSave = _Files->getOnSave())
    OnSave(_Files, E->getGUID(), E->getMarkupDocument()->getFiletype());
  return true;
}

void TxFile::UpdatePageAfterSave() {
  TxEditor* E = getEditor();
  _Page->setCaptionW(E->getCaptionShortUSER());
  const Integer Image = E->getMarkupDocument()->getFiletype()->getImageIndex();
  // Filetype images start at an offset in the page control's image list: image 5 with an offset of
  // 100 is shown as 105.
  _Page->setImageIndex(Image + EditorWindowServices().FiletypeImageOffset);
}

bool TxFile::SaveToAnyPath(StringView Caption) {
  TxEditor* E = getEditor();
  const Ref<IyFiletype> Filetype = E->getMarkupDocument()->getFiletype();
  // Tested before the dialog opens, so that the user does not choose a name for a document that
  // cannot be encoded.
  if (!EncodingWritable(Filetype)) return false;
  setIsActive(true);
  // The name is made valid for the local file system, whatever system the document comes from,
  // because the target is a local path.
  const String Name = FileSystems()->MakeValidFileNameExt(New<CyURL>(u"file:///"), E->getFileNameExtUSER());
  const size_t Dot = Name.rfind(u'.');
  // Kind keeps its dot and is the last extension alone: "a.tar.gz" gives ".gz". That kind becomes
  // filter entry 1, with all files after it; a name without a dot is offered all files alone.
  const String Kind = Dot == String::npos ? String() : Name.substr(Dot);
  const String Filter = Kind.empty() ? CyFileFilter::GetFilters({u"*"}) : CyFileFilter::GetFilters({Kind, u"*"});
  TSaveFileDialogForXMLFiles* D = GetSaveFileDialogForXMLFiles(Caption, Filter, 1, SaveStartFolder());
  // The extension comes from SaveAsFileName below, so the dialog is given none to add.
  D->DefaultExt.clear();
  D->FileName = Name;
  D->BOM = Filetype->getBOM();
  D->CodePage = Filetype->getEncoding()->getCodePage();
  D->EncodingFixed = Filetype->getEncodingFixed();
  D->NL = E->getNL();
  D->OverwritePrompt = true;
  // A save that fails with a message brings the dialog back for another choice. Cancelling, a
  // target open on another page and a declined save end the command.
  while (D->Execute()) {
    const String Path = SaveAsFileName(D->FileName, D->Filter, D->FilterIndex);
    const String URL = CyPathSyntax::ToURLSyntax(Path);
    // Compared after the extension is added, since that is the name that will be written.
    if (IsOpenElsewhere(URL)) {
      MessageBoxFormatOK(FileOpenElsewhereMessage, {Path}, tmbWarning);
      return false;
    }
    String Error;
    if (Save(URL, D->BOM, EncodingOfCodePageEntry(D->CodePage), D->NL, Error)) return true;
    if (Error.empty()) return false;
    MessageBoxOK(Error, tmbWarning);
  }
  return false;
}

bool TxFile::SaveToPath(StringView Path) { return SaveToURL(CyPathSyntax::ToURLSyntax(Path)); }

// The server counterpart of SaveToAnyPath, with the same handling of errors. The question about
// replacing a file is asked in this loop.
bool TxFile::SaveToAnyURL(StringView Caption, TyModel* ServersModel) {
  TxEditor* E = getEditor();
  const Ref<IyFiletype> Filetype = E->getMarkupDocument()->getFiletype();
  if (!EncodingWritable(Filetype)) return false;
  TySaveToFTPOrWebDAVServerDialog* D =
      GetSaveToServerDialog(SaveToServerCaller, ServersModel, Caption, ServerProposal(*E), nullptr);
  D->BOM = Filetype->getBOM();
  D->CodePage = Filetype->getEncoding()->getCodePage();
  D->EncodingFixed = Filetype->getEncodingFixed();
  D->NL = E->getNL();
  while (D->ShowModal() == mrOk) {
    const String URL = D->getFirstURL();
    // Shown is for the messages; the save and the checks use URL.
    const String Shown = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL);
    if (IsOpenElsewhere(URL)) {
      MessageBoxFormatOK(FileOpenElsewhereMessage, {Shown}, tmbWarning);
      return false;
    }
    // A check that throws counts as no existing file: the question is skipped and the save itself
    // is tried.
    bool Exists = false;
    try {
      Exists = FileSystems()->FileExists(New<CyURL>(URL));
    } catch (const std::exception&) {
      Exists = false;
    }
    // Any answer but yes returns to the dialog, so another name can be chosen.
    if (Exists && MessageBoxFormat(ReplaceExistingQuestion, {Shown}, tmbQuestion, tmbYes | tmbNo) != IDYES) continue;
    String Error;
    if (Save(URL, D->BOM, EncodingOfCodePageEntry(D->CodePage), D->NL, Error)) return true;
    if (Error.empty()) return false;
    MessageBoxOK(Error, tmbWarning);
  }
  return false;
}

// Keeps the document's present byte order mark, encoding and line ends. Error is not passed on, so
// the caller learns of a failure by the result alone.
bool TxFile::SaveToURL(StringView URL) {
  TxEditor* E = getEditor();
  const Ref<IyFiletype> Filetype = E->getMarkupDocument()->getFiletype();
  String Error;
  return Save(URL, Filetype->getBOM(), Filetype->getEncoding(), E->getNL(), Error);
}

bool TxFile::IsOpenElsewhere(StringView URL) {
  Integer Index = -1;
  if (!_Files->Find(URL, Index)) return false;
  // A match on this very page is not elsewhere, which lets a document be saved over its own file.
  return _Files->getFiles(Index)->getPage() != _Page;
}
