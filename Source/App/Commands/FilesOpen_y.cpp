// Opening and loading documents: by URL, several URLs at once, through the
// open dialogs, from a template, from text and from a stream.
#include "App/Commands/Files_y.h"

#include "App/Commands/Facades_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/Commands/NotAvailable_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorSaveQuestions_y.h"
#include "Editor/ModelView_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/ZipLocation_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "TextBuffer/AtomicFileSaver_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "XML/XMLDOM_y.h"

namespace {

// The name of the template that asks for a grammar first, as its URL ends.
// The caller context of the server open dialog of "Open from Server".
constexpr TGUID LoadFromServerCaller = MakeGUID("{6F1D2C8A-3B5E-4C71-9A0D-52E8B4F7C13D}");
constexpr StringView SchemaTemplateURLEnd = u"/XML%20File%20with%20DTD%20or%20Schema.xml";

// The file type of the open document Index.
Ref<IyFiletype> FiletypeOfDocument(IxFiles& Files, Integer Index) {
  TxEditor* Editor = Files.getFiles(Index)->getEditor();
  return Editor != nullptr ? Editor->getMarkupDocument()->getFiletype() : nullptr;
}

// A value of the last active document in the workspace settings (the main
// window's model when it has one, else "Workspace.xml" itself, where the
// documents record it); empty when there is none or it cannot be read.
String LastActiveValue(StringView Name) {
  try {
    TyModel* Workspace = MainWindowModels().Workspace;
    if (Workspace == nullptr)
      return New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Workspace.xml", false)->Open(LastActiveFileXPath))
          ->getProperties(Name);
    const Ref<IXMLDOMNode> Node = SelectBelow(Workspace->getXMLData(), u"VX:file_last_active/VX:" + String(Name));
    return Node != nullptr ? Node->Get_text() : String();
  } catch (const std::exception&) {
    return String();
  }
}

// The extension of a URL's file name with its dot ("" without one).
String DottedExtension(const Ref<IyURL>& URL) {
  const String Ext = URL->getFileExt();
  return Ext.empty() || Ext.front() == u'.' ? Ext : u"." + Ext;
}

// After a document the user asked for has been loaded (it was not open
// before): bytes the load could not decode are said at once, not first at a
// save. Automation opens through OpenURL and shows the notice itself, once
// its call has been answered.
void SayReplacedBytesOfOpened(IxFiles& Files, StringView URL) {
  Integer Where = -1;
  if (!Files.Find(URL, Where)) return;
  if (TxEditor* Editor = Files.getFiles(Where)->getEditor()) ShowReplacedBytesNotice(*Editor);
}

}  // namespace

bool TxFiles::CanLoadTemplate() { return true; }
bool TxFiles::CanLoadFromAnyPath() { return true; }
bool TxFiles::CanLoadFromAnyURL() { return true; }
bool TxFiles::CanLoadFromServer() { return true; }
bool TxFiles::CanOpenFolder() { return true; }
bool TxFiles::CanOpenZip() { return true; }
bool TxFiles::CanOpen() { return true; }

bool TxFiles::OpenURL(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, StringView URL, String& Error,
                      const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  if (CyURLSyntax::IsValidFolderURL(URL)) {
    Error.clear();
    return OpenFolder(URL);
  }
  if (CyZip::IsZip(URL)) {
    Error.clear();
    // An archive that cannot be opened is this URL's failure alone: the
    // other URLs of an OpenURLs still open.
    try {
      if (!OpenZip(URL)) return false;
    } catch (const std::exception& E) {
      Error = ExceptionMessageW(E);
      return false;
    }
    if (_OnOpenZip) _OnOpenZip(this, URL);
    return true;
  }
  Integer Where = -1;
  if (Find(URL, Where)) {
    if (_OnOpen) _OnOpen(this, FiletypeOfDocument(*this, Where));
    if (PageIndex_GLOBAL_ != nullptr) {
      PageIndex_GLOBAL_->getPageControlW()->MovePage(getFiles(Where)->getPage(),
                                                     PageIndex_GLOBAL_->getPageIndex_LOCAL_());
    } else {
      EditorGroups()->ActivateAndFocusPage(Where);
    }
    Error.clear();
    return true;
  }
  CyWaitGuard Wait(true);
  Integer Local = -1;
  if (PageIndex_GLOBAL_ != nullptr) {
    EditorGroups()->HACK1__FOCUS_PG__(PageIndex_GLOBAL_->getPageControlW());
    Local = PageIndex_GLOBAL_->getPageIndex_LOCAL_()->getPRAXO();
  }
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) {
    Error = NoEditorWindowMessage;
    return false;
  }
  const bool Loaded = Window->LoadURL(Local, URL, getEditorPageOptions(), Error, ErrorHandler);
  if (Loaded && _OnOpen && Find(URL, Where)) _OnOpen(this, FiletypeOfDocument(*this, Where));
  return Loaded;
}

bool TxFiles::OpenURL(StringView URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  return OpenURL(nullptr, URL, Error, ErrorHandler);
}

bool TxFiles::OpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
                      bool MarkerVisible, bool FocusEditor, String& Error) {
  Integer Where = -1;
  if (HyperAllowed) {
    if (Find(URL, Where))
      if (TxEditor* Editor = getFiles(Where)->getEditor()) Editor->GoToMarker(Marker, MarkerVisible, FocusEditor);
    return OpenURL(URL, Error, nullptr);
  }
  if (Find(URL, Where)) {
    const Ref<IxFile> File = getFiles(Where);
    TPageW* Page = File->getPage();
    if (Page != nullptr && Page->getIsActivePage()) {
      EditorGroups()
          ->HACK1c_MOET_REKENING_HOUDEN_MET_FOCUS_EDITORs__DE_AANROEPER_MOET_ZEKER_WETEN_DAT_GEWENSTE_EDITOR_AL_ACTIVE_IS_(
              Page->getPageControl(), FocusEditor);
      if (ErrSeverity != errOk)
        if (TxEditor* Editor = getActive()->getEditor()) Editor->GoToMarker(Marker, MarkerVisible, FocusEditor);
    }
  }
  return true;
}

bool TxFiles::OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const TyArrayOfString& URLs) {
  bool Result = false;
  bool Saved = false;
  // Documents opened now, said about once the window paints again.
  TyArrayOfString Opened;
  BeginNoAutomaticValidation(Saved);
  try {
    BeginNoPaint();
    try {
      Ref<IyPageIndex_GLOBAL_> At = PageIndex_GLOBAL_;
      if (At != nullptr) EditorGroups()->HACK1__FOCUS_PG__(At->getPageControlW());
      for (const String& URL : URLs) {
        String Error;
        Integer Where = -1;
        const bool WasOpen = Find(URL, Where);
        if (OpenURL(At, URL, Error, nullptr)) {
          if (!WasOpen) Opened.push_back(URL);
          if (At != nullptr && Find(URL, Where))
            At = New<CyPageIndex_GLOBAL_>(At->getPageControlW(),
                                          New<CyPageIndex_LOCAL_>(getFiles(Where)->getPage()->getPageIndex() + 1));
          Result = true;
        } else if (!Error.empty()) {
          // A command that said nothing (the not-available rule) has
          // already told the user.
          MessageBoxOK(Error, tmbWarning);
        }
      }
    } catch (...) {
      EndNoPaint();
      throw;
    }
    EndNoPaint();
  } catch (...) {
    EndNoAutomaticValidation(Saved);
    throw;
  }
  EndNoAutomaticValidation(Saved);
  for (const String& URL : Opened) SayReplacedBytesOfOpened(*this, URL);
  return Result;
}

bool TxFiles::OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const Ref<IyFastObjectList<IyURL>>& URLs) {
  TyArrayOfString Texts;
  for (Integer I = 0; URLs != nullptr && I < URLs->getCount(); ++I) Texts.push_back(URLs->getItems(I)->getToStr());
  return OpenURLs(PageIndex_GLOBAL_, Texts);
}

bool TxFiles::OpenURLs(const TyArrayOfString& URLs) { return OpenURLs(nullptr, URLs); }

bool TxFiles::LoadFromAnyPath() {
  String Folder;
  const String Path = LastActiveValue(u"path");
  if (!Path.empty()) Folder = FolderOfPath(Path);
  if (Folder.empty()) Folder = DocumentsPath() + u"/";
  TOpenFileDialog* Dialog =
      GetOpenFileDialog(OpenFileTitle, CyFileFilter::GetFilter_LoadFromAnyPath(), -1, Folder, true);
  for (;;) {
    if (!Dialog->Execute()) return false;
    TyArrayOfString URLs;
    for (const String& Chosen : Dialog->getPaths()) URLs.push_back(CyPathSyntax::ToURLSyntax(Chosen));
    // Every failure has shown its message; the dialog comes back.
    if (OpenURLs(URLs)) return true;
  }
}

bool TxFiles::LoadFromAnyURL() {
  _OpenURLDialog = GetOpenURLDialog();
  try {
    TxEditor* Editor = getActive()->getEditor();
    if (Editor != nullptr && !Editor->getSelectedTextIsEmpty()) {
      const String Selected = Editor->getSelectedText();
      String Text = Selected;
      if (!CyURLSyntax::IsAbsoluteURL(Selected)) {
        const String Combined = CyURLSyntax::Combine(Editor->getURL()->getToStr(), Selected);
        if (CyURLSyntax::IsAbsoluteURL(Combined)) Text = Combined;
      }
      _OpenURLDialog->setURL(New<CyURL>(Text));
    }
  } catch (const std::exception&) {
    // A selection that is no URL leaves the box as it was.
  }
  for (;;) {
    if (_OpenURLDialog->ShowModal() != mrOk) return false;
    String Normal;
    if (!NormalizeTypedURL(_OpenURLDialog->getURL(), Normal)) continue;
    String Error;
    Integer Where = -1;
    const bool WasOpen = Find(Normal, Where);
    if (OpenURL(Normal, Error, nullptr)) {
      if (!WasOpen) SayReplacedBytesOfOpened(*this, Normal);
      return true;
    }
    if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
  }
}

bool TxFiles::LoadFromServer(TyModel* ServersModel) {
  // The last active document's place, without its fragment.
  String Folder = LastActiveValue(u"url");
  const std::size_t Hash = Folder.find(u'#');
  if (Hash != String::npos) Folder.resize(Hash);
  if (Folder.empty()) Folder = DocumentsURL();
  _OpenFromFTPOrWebDAVServerDialog =
      GetOpenFromServerDialog(LoadFromServerCaller, ServersModel, OpenFileTitle, Folder, true, nullptr);
  for (;;) {
    if (_OpenFromFTPOrWebDAVServerDialog->ShowModal() != 1) return false;
    // Every failure has shown its message; the dialog comes back.
    if (OpenURLs(_OpenFromFTPOrWebDAVServerDialog->getURLs())) return true;
  }
}

bool TxFiles::OpenFolder(StringView URL) {
  TyFilesToolWindow* Window = ShowFilesToolWindow(true);
  if (Window == nullptr) return false;
  // A folder that cannot be opened is said here and answers false, so a
  // batch of URLs goes on with the next one.
  try {
    Window->ServersComboBox->OpenByPathOrURL(URL);
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbWarning);
    return false;
  }
  return true;
}

bool TxFiles::OpenZip(StringView URL) {
  auto* Window = dynamic_cast<TyArchiveToolWindow*>(ShowArchiveOrSnippetsWindow(ArchiveToolWindowID, true));
  if (Window == nullptr) return false;
  Window->OpenArchive(URL);
  return true;
}

bool TxFiles::LoadTemplate(StringView URL, TyModel* ServersModel, String& Error) {
  if (CyZip::IsZip(URL)) return LoadTemplateZip(URL, ServersModel, Error);
  if (URL.size() >= SchemaTemplateURLEnd.size() &&
      URL.substr(URL.size() - SchemaTemplateURLEnd.size()) == SchemaTemplateURLEnd)
    return LoadTemplateWithSchema(ServersModel, Error);
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) {
    Error = NoEditorWindowMessage;
    return false;
  }
  Ref<IyFiletype> Filetype;
  const bool Loaded = Window->LoadTemplate(-1, URL, nullptr, true, true, TyXMLFormattingOptions(), TyXMLLayoutOptions(),
                                           getEditorPageOptions(), true, Error, Filetype);
  if (Loaded && _OnOpenWithTemplate) _OnOpenWithTemplate(this, Filetype);
  return Loaded;
}

bool TxFiles::LoadTemplateWithParameters(StringView URL, const Ref<IyParameters>& Parameters,
                                         TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout, String& Error) {
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) {
    Error = NoEditorWindowMessage;
    return false;
  }
  Ref<IyFiletype> Filetype;
  const bool Loaded = Window->LoadTemplate(-1, URL, Parameters, true, true, Formatting, Layout, getEditorPageOptions(),
                                           true, Error, Filetype);
  if (Loaded && _OnOpenWithTemplate) _OnOpenWithTemplate(this, Filetype);
  return Loaded;
}

// "New XML File with DTD or Schema": the wizard's template, filled with its
// parameters, opens as a new untitled document.
bool TxFiles::LoadTemplateWithSchema(TyModel* ServersModel, String& Error) {
  _AssignSchemaDialog = GetAssignSchemaDialog(ServersModel);
  // The new document's children are indented as the workbench indents.
  _AssignSchemaDialog->IndentUsingSpaces = getIndentUsingSpaces();
  _AssignSchemaDialog->IndentWidth = getIndentWidth();
  if (_AssignSchemaDialog->ShowModal() != mrOk) return false;
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) {
    Error = NoEditorWindowMessage;
    return false;
  }
  Ref<IyParameters> Parameters;
  {
    CyWaitGuard Wait;
    Parameters = _AssignSchemaDialog->getParameters();
  }
  Ref<IyFiletype> Filetype;
  const bool Loaded =
      Window->LoadTemplate(-1, _AssignSchemaDialog->getTemplateURL()->getToStr(), Parameters, true, true,
                           _AssignSchemaDialog->getXMLFormattingOptions(), _AssignSchemaDialog->getXMLLayoutOptions(),
                           getEditorPageOptions(), true, Error, Filetype);
  if (Loaded && _OnOpenWithTemplate) _OnOpenWithTemplate(this, Filetype);
  return Loaded;
}

bool TxFiles::LoadTemplateZip(StringView URL, TyModel*, String&) {
  constexpr Integer AssertZip = 6216;
  if (!CyZip::IsZip(URL)) RaiseAssertion(u"App/Commands/FilesOpen_y", AssertZip);
  const Ref<IyURL> Template = New<CyURL>(URL);
  const String Ext = DottedExtension(Template);
  String Name = Template->getFileNameExt();
  if (!Ext.empty() && Name.size() > Ext.size()) Name.resize(Name.size() - Ext.size());
  TSaveFileDialog* Dialog =
      GetSaveFileDialog(SaveTemplateCopyTitle, Name + u"|*" + Ext + u"|All Files|*.*", 1, DocumentsPath() + u"/");
  Dialog->DefaultExt.clear();
  Dialog->FileName = u"*" + Ext;
  Dialog->OverwritePrompt = true;
  if (!Dialog->Execute()) return false;
  String Path = Dialog->FileName;
  const String Chosen = Path.substr(FolderOfPath(Path).size());
  if (Chosen.find(u'.') == String::npos && Dialog->FilterIndex == 1) Path += Ext;
  const Ref<IyURL> Copy = New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
  CopyThroughAtomicSave(Template, Copy);
  if (!OpenZip(Copy->getToStr())) return false;
  if (_OnOpenZip) _OnOpenZip(this, Copy->getToStr());
  return true;
}

void TxFiles::CopyThroughAtomicSave(const Ref<IyURL>& From, const Ref<IyURL>& To) {
  // The whole template is read before the target is touched; the target is
  // replaced only by a finished save, so a failed copy leaves what was
  // there.
  const Ref<IyBufferedInputStream> In = FileSystems()->OpenBufferedInputStream(From);
  std::string Bytes(static_cast<size_t>(In->getCount()), '\0');
  Int64 Done = 0;
  while (Done < static_cast<Int64>(Bytes.size())) {
    const Int64 N = In->Read(Bytes.data() + Done, static_cast<Int64>(Bytes.size()) - Done);
    if (N <= 0) break;
    Done += N;
  }
  Bytes.resize(static_cast<size_t>(Done));
  const Ref<IyOutputStream> Out = AtomicFileSaver()->OpenOutputStream(To);
  Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  Query<IyFinishable>(Out)->Finish();
}

bool TxFiles::LoadText(StringView Text) {
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  return Window != nullptr && Window->LoadText(-1, Text, getEditorPageOptions());
}

bool TxFiles::LoadOrReloadBufferedInputStream(StringView BaseURL, bool BaseURLIsReal,
                                              const Ref<IyBufferedInputStream>& BufferedInputStream,
                                              const Ref<IyFiletype>&) {
  String Error;
  Integer Where = -1;
  if (Find(BaseURL, Where)) {
    TPageW* Old = getFiles(Where)->getPage();
    EditorGroups()->HACK1__FOCUS_PG__(Old->getPageControl());
    TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
    if (Window == nullptr) return false;
    const bool Loaded = Window->LoadBufferedInputStream(Old->getPageIndex(), BaseURL, BaseURLIsReal,
                                                        BufferedInputStream, getEditorPageOptions(), Error);
    // The new page took the old one's place; the old one goes with its
    // editor.
    if (Loaded) delete Old;
    return Loaded;
  }
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  return Window != nullptr && Window->LoadBufferedInputStream(-1, BaseURL, BaseURLIsReal, BufferedInputStream,
                                                              getEditorPageOptions(), Error);
}
