#include "App/Window/ToolDialogCommands_y.h"

#include "App/Commands/DialogCommands_y.h"
#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Settings/Settings_y.h"
#include "Sync/ToolsDialogs_y.h"
#include "System/ResourceStrings_y.h"
#include "Windows/Command_xI.h"
#include "Windows/FilesNil_y.h"
#include "Windows/MessageBoxes_y.h"

namespace {

// One document window as an open document.
class TyWindowFile final : public TxFileNil {
 public:
  TyWindowFile(TyDocumentWindow* Window, bool Active) : _Window(Window), _Active(Active) {}
  bool getIsActive() override { return _Active; }
  String getCaptionShortUSER() override { return _Window->Editor().getCaptionShortUSER(); }
  TxEditor* getEditor() override { return &_Window->Editor(); }

 private:
  TyDocumentWindow* _Window;
  bool _Active;
};

// The document windows as the open documents, Active the active one; what
// the dialogs ask of them: the list, the active document, opening a URL.
class TyWindowFiles final : public TxFilesNil {
 public:
  TyWindowFiles(TyDocumentWindows& Windows, TyDocumentWindow* Active) : _Windows(Windows), _Active(Active) {}
  Ref<IxFile> getActive() override { return _Active ? Ref<IxFile>(New<TyWindowFile>(_Active, true)) : FileNil(); }
  Integer getCount() override { return _Windows.getCount(); }
  Ref<IxFile> getFiles(Integer Index) override {
    if (Index < 1 || Index > _Windows.getCount()) return FileNil();
    TyDocumentWindow* W = _Windows.getWindow(Index - 1);
    return New<TyWindowFile>(W, W == _Active);
  }
  bool Find(StringView URL, Integer& Index) override {
    for (Integer I = 0; I < _Windows.getCount(); ++I) {
      TxEditor& E = _Windows.getWindow(I)->Editor();
      if (!E.getIsUntitled() && E.getURL()->getToStr() == URL) {
        Index = I + 1;
        return true;
      }
    }
    return false;
  }
  bool OpenURL(StringView URL, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String& Error) override {
    try {
      const Ref<IyURL> U = New<CyURL>(URL);
      if (TyDocumentWindow* W = _Windows.FindWindow(U)) {
        W->Show();
        return true;
      }
      if (_Windows.Open({U}, ReadEditorDefaults()) > 0) return true;
      Error = FormatText(LoadResText(u"\"%s\" cannot be opened."), {String(URL)});
    } catch (const std::exception& E) {
      Error = ExceptionMessageW(E);
    }
    return false;
  }

 private:
  TyDocumentWindows& _Windows;
  TyDocumentWindow* _Active;
};

// The document windows are the program's open documents: while a command
// runs they stand in for the command object over the editor groups, which
// holds no page in this program; the previous instance comes back after.
class TyWindowFilesScope {
 public:
  TyWindowFilesScope(TyDocumentWindows& Windows, TyDocumentWindow* Active) : _Previous(FilesInstance()) {
    SetFilesInstance(New<TyWindowFiles>(Windows, Active));
  }
  ~TyWindowFilesScope() { SetFilesInstance(_Previous); }
  TyWindowFilesScope(const TyWindowFilesScope&) = delete;
  TyWindowFilesScope& operator=(const TyWindowFilesScope&) = delete;

 private:
  Ref<IxFiles> _Previous;
};

}  // namespace

bool CustomizeXMLCatalogs(TyDocumentWindows& Windows) {
  const TyWindowFilesScope Scope(Windows, Windows.getActiveWindow());
  return RunXMLCatalogsDialog(nullptr, nullptr);
}

bool SetupXSLTransformation(TyDocumentWindows& Windows, TyDocumentWindow* Active) {
  const TyWindowFilesScope Scope(Windows, Active);
  const Ref<IyToolsDialogs> Tools = ToolsDialogsInstance();
  if (!Tools->CanSetupXSLTTransformation()) {
    MessageBoxOK(LoadResText(u"Only a saved XML document can be set up for an XSLT transformation."), tmbInformation);
    return false;
  }
  Tools->SetupXSLTTransformation();
  // "Scenarios.xml" belongs to the project: the project's files are written.
  GetSettings()->SaveAll(true);
  return true;
}

bool OpenSchemaViewer(TyDocumentWindows& Windows, TyDocumentWindow* Active) {
  if (!Active) return false;
  const TyWindowFilesScope Scope(Windows, Active);
  // Asked for by name, the command has no enabled state to keep cheap: a
  // syntax that is not built yet is built now.
  if (ShowSchemaViewer(Active->Editor().getMarkupDocument()->getFiletype(), true)) return true;
  MessageBoxOK(LoadResText(u"The document has no schema to view."), tmbInformation);
  return false;
}
